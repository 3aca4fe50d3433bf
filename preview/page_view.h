// The sheet the preview window shows: one drawn page on a grey desk.
#pragma once

#include <QImage>
#include <QWidget>

/// Shows one page image with a border and a shadow, centred on a grey background with a
/// margin around it; shows nothing but the background while it has no image.
class PageView : public QWidget {
  public:
    /// The room left around the page, in pixels.
    static constexpr int kMargin = 12;

    explicit PageView(QWidget* parent = nullptr);

    /// Shows `image` (a null image shows none) and takes its size plus the margin.
    void setImage(QImage image);
    const QImage& image() const { return m_image; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
};
