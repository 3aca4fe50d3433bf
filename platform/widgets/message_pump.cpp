/*
 * Keeps a print run responsive between lines. While a PrintKeyFilter lives, it records ESC as a
 * cancel and swallows typed characters. pumpMessages handles the waiting events once and then
 * reports shutdown, a cancel taken from the filter, or that the run goes on.
 */
#include "platform/widgets/message_pump.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform {

PrintKeyFilter::PrintKeyFilter() {
    QCoreApplication::instance()->installEventFilter(this);
}

PrintKeyFilter::~PrintKeyFilter() {
    // The application may already be gone when the filter is destroyed, so removal is skipped
    // then.
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool PrintKeyFilter::takeCancel() {
    const bool cancel = m_cancel;
    m_cancel = false;
    return cancel;
}

bool PrintKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    // A modal dialog or an open menu has ESC (and typing) for itself, as in its own loop.
    if (!watched->isWidgetType() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // ESC is swallowed on both press and release, but only the press sets the cancel.
    if (key->key() == Qt::Key_Escape) {
        if (event->type() == QEvent::KeyPress) m_cancel = true;
        return true;
    }
    // A printable key with Ctrl, Alt or Meta is a command and passes through, as do keys without
    // printable text.
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = key->text();
    const bool character =
        !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & commandKeys);
    return character;
}

PumpOutcome pumpMessages(PrintKeyFilter& filter) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Shutdown is checked first, so Quit wins and a pending cancel stays set.
    if (QCoreApplication::closingDown()) return PumpOutcome::Quit;
    return filter.takeCancel() ? PumpOutcome::Cancel : PumpOutcome::Continue;
}

}  // namespace platform
