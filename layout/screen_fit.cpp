#include "layout/screen_fit.h"

#include <QScreen>
#include <QWidget>

#include "layout/window_position.h"

void fitNewWindowToScreen(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    const QScreen* screen = parent ? parent->screen() : window.screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    // The window's own frame is not known before it is shown; a shown parent's is the same.
    QSize frame(0, 0);
    if (parent && parent->isVisible()) frame = parent->frameGeometry().size() - parent->size();
    const layout::WindowSize fitted =
        layout::fitNewWindow({window.width(), window.height()}, {free.width(), free.height()},
                             {frame.width(), frame.height()});
    window.resize(fitted.width, fitted.height);
}
