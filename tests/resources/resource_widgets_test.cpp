/*
 * Checks that the program's built-in resources become Qt objects. buildMenuBar fills a menu bar
 * from a menu resource and returns its command actions, and buildAccelerators makes a QShortcut
 * per accelerator entry. buildDialog sizes a dialog and places its controls from a template in
 * dialog units, and programIcon returns built-in icons. Each builder takes a callback that
 * receives the Command of whatever was triggered.
 */
#include "resources/reamwise/resource_widgets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/program_icon.h"

TEST(ResourceWidgets, the_main_menu_has_its_popups_items_and_commands_in_order) {
    QMainWindow window;
    std::vector<Command> triggered;
    // The result pairs each command with its action; popups and separators are not in it.
    const auto actions = buildMenuBar(window.menuBar(), menuResource("MainMenu"),
                                      [&](Command id) { triggered.push_back(id); });

    QStringList popups;
    for (QAction* a : window.menuBar()->actions()) popups << a->text();
    EXPECT_EQ(popups, (QStringList{"&File", "&Setup", "&Help"}));

    QStringList file;
    // Separators read as "-" so the list shows the menu's layout; each item's text carries its key
    // after a tab.
    for (QAction* a : window.menuBar()->actions().front()->menu()->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file, (QStringList{"&Select ...\tIns", "&Deselect\tDel", "Pre&view\tCtrl+F2",
                                 "&Print ...\tCtrl+Shift+F12", "-", "E&xit\tAlt+F4"}));

    EXPECT_EQ(actions.size(), 11u);
    for (const auto& [id, action] : actions) {
        EXPECT_TRUE(action->isEnabled()) << static_cast<int>(id);
        // Triggering each action must reach the callback with its own command; the expected order
        // is that of the returned container, not of the menu.
        action->trigger();
    }
    EXPECT_EQ(triggered, (std::vector<Command>{
                             Command::HelpIndex, Command::HelpOnHelp, Command::Exit, Command::About,
                             Command::Print, Command::Select, Command::PrinterSetup, Command::Font,
                             Command::Options, Command::Deselect, Command::Preview}));
}

TEST(ResourceWidgets, every_accelerator_becomes_a_shortcut_for_its_command) {
    QMainWindow window;
    std::vector<Command> triggered;
    const auto shortcuts = buildAccelerators(&window, acceleratorResource("MainAccelTable"),
                                             [&](Command id) { triggered.push_back(id); });
    QStringList keys;
    for (QShortcut* s : shortcuts) {
        // Several keys lead to one command: two to Print and three to Select.
        keys << s->key().toString();
        emit s->activated();
    }
    EXPECT_EQ(keys, (QStringList{"F1", "Alt+F4", "Ctrl+Alt+Shift+F2", "Ctrl+Shift+F12", "Ins",
                                 "Ctrl+Alt+F2", "Ctrl+F12", "Del", "Ctrl+F2"}));
    EXPECT_EQ(triggered,
              (std::vector<Command>{Command::About, Command::Exit, Command::Print, Command::Print,
                                    Command::Select, Command::Select, Command::Select,
                                    Command::Deselect, Command::Preview}));

    // The desktop's keys take none of the main table's.
    triggered.clear();
    keys.clear();
    // The second table is built on the same window as the first.
    for (QShortcut* s : buildAccelerators(&window, acceleratorResource("DesktopAccelTable"),
                                          [&](Command id) { triggered.push_back(id); })) {
        keys << s->key().toString();
        emit s->activated();
    }
    EXPECT_EQ(keys, (QStringList{"Ctrl+O", "Ctrl+P", "Ctrl+Q"}));
    EXPECT_EQ(triggered, (std::vector<Command>{Command::Select, Command::Print, Command::Exit}));
}

TEST(ResourceWidgets, a_dialog_template_places_its_controls_in_dialog_units) {
    QDialog dialog;
    const auto controls = buildDialog(&dialog, *dialogTemplate(IDD_ABOUT));
    const DialogUnits du = dialogUnitsOf(&dialog);
    // Guards against a zero unit, which would turn every x position and width below into 0.
    ASSERT_GT(du.cx, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Reamwise"));
    // The template's 215 × 75 units, converted by the units measured on this dialog.
    EXPECT_EQ(dialog.size(), QSize(du.x(215), du.y(75)));
    QWidget* ok = controls.at(IDOK);
    EXPECT_EQ(ok->geometry(), QRect(du.x(105), du.y(53), du.x(32), du.y(14)));
    // The OK control is built as a QPushButton marked default, so the cast holds.
    EXPECT_TRUE(static_cast<QPushButton*>(ok)->isDefault());
    // The returned controls are keyed by control id; the build line must be among them.
    EXPECT_EQ(controls.count(IDC_BUILD_LINE), 1u);
}

TEST(ResourceWidgets, dialog_units_scale_by_a_quarter_and_an_eighth_rounded) {
    // x(n) is n × cx / 4 rounded and y(n) is n × cy / 8 rounded: x(4) = 28 / 4 = 7, y(8) = 120 / 8
    // = 15, y(12) = 180 / 8 = 22.5.
    const DialogUnits du{7, 15};
    EXPECT_EQ(du.x(4), 7);
    EXPECT_EQ(du.x(3), 5);  // 5.25
    EXPECT_EQ(du.x(2), 4);  // 3.5 rounds up
    EXPECT_EQ(du.y(8), 15);
    EXPECT_EQ(du.y(12), 23);  // 22.5 rounds up
}

// The icons are built into the program: the main icon draws in every size, and the About box's
// icon control shows it.
TEST(ResourceWidgets, the_main_icon_is_built_in_and_the_about_box_shows_it) {
    const QIcon icon = programIcon(IDI_MAIN);
    for (int size : {16, 32, 48, 256}) {
        // Each size from 16 up to 256 must come back at exactly that width.
        const QPixmap pixmap = icon.pixmap(size, size);
        ASSERT_FALSE(pixmap.isNull()) << size;
        EXPECT_EQ(pixmap.width(), size);
    }
    // An id with no built-in icon gives a null icon rather than a fallback.
    EXPECT_TRUE(programIcon(IDI_MAIN + 1).isNull());

    QDialog dialog;
    buildDialog(&dialog, *dialogTemplate(IDD_ABOUT));
    int icons = 0;
    // Exactly one label carries a pixmap: the template's icon control.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->pixmap().isNull()) ++icons;
    EXPECT_EQ(icons, 1);
}
