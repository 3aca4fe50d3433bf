// The message box and the beep.
#pragma once

#include <QString>

class QWidget;

namespace platform {

/// The stop sound, as for refused input.
constexpr unsigned kBeepStop = 0x0010;

/// Sounds the beep of `type`.
void beep(unsigned type);

/// Shows `text` in a modal warning box over `parent`, captioned `caption`.
void showWarning(QWidget* parent, const QString& caption, const QString& text);

}  // namespace platform
