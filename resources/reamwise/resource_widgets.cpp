/*
 * Turns the resource tables into Qt objects: menu trees into a QMenuBar with one QAction per
 * command item, accelerator tables into window shortcuts, and dialog templates into positioned
 * child widgets. Each menu action and shortcut reports its Command through one onCommand callback,
 * so a command reached by menu or by key goes to the same handler. Dialog geometry is scaled by a
 * DialogUnits value measured from the dialog's font before any control is placed, so that font
 * must be set before buildDialog runs.
 */
#include "resources/reamwise/resource_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "resources/reamwise/program_icon.h"

namespace {

// Function keys and letters run in sequence in both codings, so an offset is enough: VK_F12 (F1 +
// 11) becomes Qt::Key_F12. Codes without a mapping give Qt::Key_unknown.
int keyOf(int virtualKey) {
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
    if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
    switch (virtualKey) {
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_DELETE:
            return Qt::Key_Delete;
        default:
            return Qt::Key_unknown;
    }
}

// Recurses into popups. When a command appears twice, actions keeps the last QAction made for it.
void addItems(QMenu* menu, const std::vector<MenuItem>& items,
              const std::function<void(Command)>& onCommand, std::map<Command, QAction*>& actions) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuItem::Kind::Popup:
                addItems(menu->addMenu(resourceText(item.text)), item.items, onCommand, actions);
                break;
            case MenuItem::Kind::Command: {
                QAction* action = menu->addAction(resourceText(item.text));
                const Command id = item.command;
                QObject::connect(action, &QAction::triggered, menu,
                                 [onCommand, id] { onCommand(id); });
                actions[id] = action;
                break;
            }
        }
    }
}

// Every widget is created with the dialog as its Qt parent, which deletes it with the dialog.
QWidget* makeControl(const ControlTemplate& c, QDialog* dialog) {
    const QString text = resourceText(c.text);
    switch (c.kind) {
        case ControlKind::Label:
            return new QLabel(text, dialog);
        case ControlKind::centredLabel: {
            auto* label = new QLabel(text, dialog);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            return label;
        }
        case ControlKind::Edit:
            return new QLineEdit(text, dialog);
        case ControlKind::CheckBox:
            return new QCheckBox(text, dialog);
        case ControlKind::ComboBox: {
            auto* box = new QComboBox(dialog);
            box->setEditable(true);
            // The field accepts typed text without adding it to the list, so an encoding that is
            // not listed can still be entered.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->addItems(text.split(QLatin1Char('|')));
            return box;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, dialog);
            // Turning auto-default off means only the template's DefaultButton answers Enter, not
            // whichever button has the focus.
            button->setAutoDefault(false);
            button->setDefault(c.kind == ControlKind::DefaultButton);
            return button;
        }
        case ControlKind::Icon: {
            // The pixmap is set later by buildDialog, once the geometry has given the label its
            // size.
            auto* label = new QLabel(dialog);
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
    }
    // Reached only by a value outside the enum; returning a plain widget keeps the result
    // non-null.
    return new QWidget(dialog);
}

}  // namespace

// VK_F12 with kAccelControl | kAccelShift gives Ctrl+Shift+F12.
QKeySequence keySequenceOf(const Accelerator& a) {
    int key = keyOf(a.key);
    if (a.modifiers & kAccelShift) key |= Qt::SHIFT;
    if (a.modifiers & kAccelControl) key |= Qt::CTRL;
    if (a.modifiers & kAccelAlt) key |= Qt::ALT;
    return QKeySequence(key);
}

std::map<Command, QAction*> buildMenuBar(QMenuBar* bar, const std::vector<MenuItem>& menu,
                                         const std::function<void(Command)>& onCommand) {
    std::map<Command, QAction*> actions;
    for (const MenuItem& popup : menu) {
        if (popup.kind != MenuItem::Kind::Popup) continue;
        addItems(bar->addMenu(resourceText(popup.text)), popup.items, onCommand, actions);
    }
    return actions;
}

std::vector<QShortcut*> buildAccelerators(QWidget* window, const std::vector<Accelerator>& table,
                                          const std::function<void(Command)>& onCommand) {
    std::vector<QShortcut*> shortcuts;
    for (const Accelerator& a : table) {
        auto* shortcut = new QShortcut(keySequenceOf(a), window);
        // With WindowShortcut the key works while any widget of the window has focus.
        shortcut->setContext(Qt::WindowShortcut);
        const Command id = a.command;
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [onCommand, id] { onCommand(id); });
        shortcuts.push_back(shortcut);
    }
    return shortcuts;
}

// Rounds units * cx / 4 to the nearest pixel: with cx 4, a width of 215 gives (860 + 2) / 4 = 215.
int DialogUnits::x(int units) const {
    return (units * cx + 2) / 4;
}

// Rounds units * cy / 8 to the nearest pixel: with cy 16, a height of 75 gives (1200 + 4) / 8 =
// 150.
int DialogUnits::y(int units) const {
    return (units * cy + 4) / 8;
}

DialogUnits dialogUnitsOf(const QWidget* dialog) {
    const QFontMetrics metrics(dialog->font());
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // cx is half the average letter width, rounded: a 182-pixel alphabet gives 182 / 26 = 7, then
    // (7 + 1) / 2 = 4. cy is the full line height.
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

std::map<int, QWidget*> buildDialog(QDialog* dialog, const DialogTemplate& templ) {
    dialog->setWindowTitle(resourceText(templ.caption));
    // A modal frame with a caption and no system menu.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const DialogUnits du = dialogUnitsOf(dialog);

    std::map<int, QWidget*> controls;
    QWidget* previous = nullptr;
    // A label whose text has '&' waits here until the next tab-stop control, which becomes its
    // buddy, so Alt plus its letter focuses that control.
    QLabel* pendingBuddy = nullptr;
    for (const ControlTemplate& c : templ.controls) {
        QWidget* w = makeControl(c, dialog);
        w->setGeometry(du.x(c.x), du.y(c.y), du.x(c.width), du.y(c.height));
        if (c.kind == ControlKind::Icon) {
            const int side = std::min(w->width(), w->height());
            static_cast<QLabel*>(w)->setPixmap(
                programIcon(resourceText(c.text).toInt()).pixmap(side, side));
        }
        const bool focusable = (c.style & kTabStop) != 0;
        // Other controls without a tab stop lose focus entirely; labels are left as they are,
        // since Qt gives them no focus by default.
        if (!focusable && c.kind != ControlKind::Label && c.kind != ControlKind::centredLabel)
            w->setFocusPolicy(Qt::NoFocus);
        if (focusable) {
            if (pendingBuddy) pendingBuddy->setBuddy(w);
            pendingBuddy = nullptr;
            // Tab order follows template order, counting tab-stop controls only.
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
        if (c.kind == ControlKind::Label && c.text.find('&') != std::string_view::npos)
            pendingBuddy = static_cast<QLabel*>(w);
        // Controls with id -1 stay out of the map that callers index by id.
        if (c.id >= 0) controls[c.id] = w;
    }
    // The size is fixed from the template: Options is 158 by 161 units.
    dialog->setFixedSize(du.x(templ.width), du.y(templ.height));

    // With a parent, the template's x and y count from the main window's central widget, or from
    // the parent itself, and are turned into screen coordinates. Without a parent, Qt chooses the
    // position.
    if (auto* parent = dialog->parentWidget()) {
        QWidget* client = parent;
        if (auto* frame = qobject_cast<QMainWindow*>(parent); frame && frame->centralWidget())
            client = frame->centralWidget();
        dialog->move(client->mapToGlobal(QPoint(du.x(templ.x), du.y(templ.y))));
    }
    return controls;
}
