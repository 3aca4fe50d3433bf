// The status strip along the bottom of the listing printer's window: a family of three
// panes. PaneWnd draws the flat three-dimensional border, StatusPane one line of text on the
// button face, ProgressPane the same text over a bar that shows a done/total fraction.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "layout/pane_geometry.h"

class PaneWnd : public QWidget {
  public:
    /// Border widths, in pixels.
    static constexpr int kBorderX = 1;
    static constexpr int kBorderY = 1;

    explicit PaneWnd(QWidget* parent = nullptr);

    /// Puts the pane into `parent` at `rect` (the parent's client coordinates). False when
    /// there is no parent to create it in.
    virtual bool createPane(QWidget* parent, const QRect& rect);

    /// The client area: the pane less its border.
    QRect clientRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    /// Paints the client area, `client` in the pane's coordinates.
    virtual void paintClient(QPainter& painter, const QRect& client);

  private:
    void paintBorder(QPainter& painter);
};

class StatusPane : public PaneWnd {
  public:
    /// The cell height of the pane's font, in pixels.
    static constexpr int kFontHeight = 13;
    /// Where the text starts in the client area, in pixels.
    static constexpr int kTextX = 8;

    explicit StatusPane(QWidget* parent = nullptr);

    /// Creates the pane, makes its font and gives it its natural height.
    bool createPane(QWidget* parent, const QRect& rect) override;

    const QString& text() const { return m_text; }
    /// Stores the text; the caller repaints.
    void setText(const QString& text) { m_text = text; }

  protected:
    void paintClient(QPainter& painter, const QRect& client) override;

    QString m_text;
    QFont m_font;
};

class ProgressPane : public StatusPane {
  public:
    explicit ProgressPane(QWidget* parent = nullptr);

    bool createPane(QWidget* parent, const QRect& rect) override;

    /// Stores the fraction; repaints when the bar's end moves.
    void setFraction(std::uint32_t done, std::uint32_t total);
    /// The fraction as stored (normalised by the last paint).
    layout::Fraction fraction() const { return m_fraction; }
    /// Where the bar ends in the client area at the current size, in pixels.
    int splitX() const;

  protected:
    void paintClient(QPainter& painter, const QRect& client) override;

  private:
    layout::Fraction m_fraction;  ///< m_done, m_total
};
