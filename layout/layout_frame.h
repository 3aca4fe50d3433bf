// The frame-window base of the listing printer: places its children by edge attachments
// (layout_table.h) and keeps its own window rectangle in the profile.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <string>
#include <vector>

#include "layout/layout_table.h"
#include "layout/window_position.h"
#include "platform/system/profile.h"

class LayoutFrame : public QMainWindow {
  public:
    /// A frame that expects `expectedChildren` children. The dialog base units are read once,
    /// from the application's font.
    explicit LayoutFrame(int expectedChildren, QWidget* parent = nullptr);
    /// Deletes the children from the last added down to the first.
    ~LayoutFrame() override;

    /// Names where the window rectangle is kept (`key` of `section` in `profile`, which must
    /// outlive the frame) and applies the stored rectangle.
    void setPositionProfile(platform::Profile& profile, std::string section, std::string key);

    /// Takes ownership of `child`, puts it into the client area and places it by `attachments` at
    /// once. Returns its entry's index.
    int addChild(QWidget* child, const layout::LayoutSpec& attachments);

    /// The window rectangle as it is stored: the frame's position and the window's size.
    layout::WindowRect windowRect() const;

    /// Writes the window rectangle now (nothing while minimised or without a profile).
    void savePosition();
    /// Applies the stored rectangle when it parses and lies at least partly on a screen,
    /// fitted to that screen's free area and to the frame's minimum size. Returns whether it
    /// was applied.
    bool restorePosition();

    /// The smallest size a stored rectangle is shown at, in pixels: the menu bar on one line
    /// over a few lines of text.
    layout::WindowSize minimumWindowSize() const;

    /// The widget the children live in; entry 0 of the layout is its rectangle.
    QWidget* clientArea() const { return m_client; }
    const layout::LayoutTable& layoutTable() const { return m_table; }
    QWidget* child(int index) const { return m_children[size_t(index)]; }

    /// How long moves and size changes are gathered before the rectangle is written, in ms.
    static constexpr int kSaveDelayMs = 250;

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// The screens a stored rectangle may be shown on, in the coordinates it uses.
    virtual std::vector<layout::WindowRect> screenRects() const;
    /// The free areas (without panels) of the same screens, in the same order.
    virtual std::vector<layout::WindowRect> availableScreenRects() const;

  private:
    void layOut();
    void scheduleSave();

    layout::LayoutTable m_table;
    std::vector<QWidget*> m_children;  ///< by entry; entry 0 is the frame itself
    QWidget* m_client;
    platform::Profile* m_profile = nullptr;
    std::string m_section;
    std::string m_key;
    std::string m_lastSaved;
    QTimer m_saveTimer;
};
