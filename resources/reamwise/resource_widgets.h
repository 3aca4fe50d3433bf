// Turns the listing printer's resources (menus, accelerators, dialog templates) into Qt
// objects.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "resources/reamwise/accelerators.h"
#include "resources/reamwise/dialog_templates.h"
#include "resources/reamwise/menu.h"

class QAction;
class QDialog;
class QMenuBar;
class QShortcut;
class QWidget;

/// The key sequence of an accelerator.
QKeySequence keySequenceOf(const Accelerator& accelerator);

/// Text of a resource as Qt shows it.
inline QString resourceText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// Fills `bar` with the popups of `menu`; each command item calls `onCommand` with its
/// identifier. Returns the actions by command identifier.
std::map<Command, QAction*> buildMenuBar(QMenuBar* bar, const std::vector<MenuItem>& menu,
                                         const std::function<void(Command)>& onCommand);

/// One shortcut per entry of `table` on `window` (and its children), each calling
/// `onCommand` with the entry's command, in table order.
std::vector<QShortcut*> buildAccelerators(QWidget* window, const std::vector<Accelerator>& table,
                                          const std::function<void(Command)>& onCommand);

/// Dialog units of a dialog's font, in pixels: horizontal and vertical base units.
struct DialogUnits {
    int cx = 0;
    int cy = 0;
    /// Dialog units to pixels: x·cx / 4 and y·cy / 8, rounded to the nearest pixel.
    int x(int units) const;
    int y(int units) const;
};

/// The base units of the font `dialog` shows its controls in.
DialogUnits dialogUnitsOf(const QWidget* dialog);

/// Creates the controls of `templ` in `dialog` at their places, in template (and tab) order,
/// sets the caption and the fixed size, and places the dialog relative to its parent's
/// client area. Labels give their mnemonic to the control after them. Returns the controls
/// with an identifier by that identifier.
std::map<int, QWidget*> buildDialog(QDialog* dialog, const DialogTemplate& templ);
