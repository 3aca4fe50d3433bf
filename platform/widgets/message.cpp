/*
 * Passes the beep and the warning box straight to Qt; the beep's type is ignored.
 */
#include "platform/widgets/message.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void beep(unsigned) {
    QApplication::beep();
}

void showWarning(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text);
}

}  // namespace platform
