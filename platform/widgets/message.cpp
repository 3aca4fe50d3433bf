#include "platform/widgets/message.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void MessageBeep(unsigned) {
    QApplication::beep();
}

void ShowWarning(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text);
}

}  // namespace platform
