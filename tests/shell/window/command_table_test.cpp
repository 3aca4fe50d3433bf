/*
 * Checks the table that routes a command identifier to a ListingCommands handler. dispatchCommand
 * gets the handler object, the identifier and whether a print is running. It answers Handled,
 * Greyed when the command is disabled during a print, or Unknown, and a strict mock fails on any
 * handler call the test did not expect. menuInitStates gives each menu item's enabled state for
 * idle and printing, and the menu resource is checked against the table's rows.
 */
#include "shell/command_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/menu.h"

namespace {

// Every handler is mocked, so a strict mock can prove that one dispatch calls exactly one of them.
class MockCommands : public ListingCommands {
  public:
    MOCK_METHOD(void, onHelpCommand, (int), (override));
    MOCK_METHOD(void, onAbout, (), (override));
    MOCK_METHOD(void, onFilesAdded, (), (override));
    MOCK_METHOD(void, onDeselect, (), (override));
    MOCK_METHOD(void, onCloseFrame, (), (override));
    MOCK_METHOD(void, onFont, (), (override));
    MOCK_METHOD(void, onOptions, (), (override));
    MOCK_METHOD(void, onPrinterSetup, (), (override));
    MOCK_METHOD(void, onPrint, (), (override));
    MOCK_METHOD(void, onSelectFiles, (), (override));
    MOCK_METHOD(void, showPreview, (), (override));
};

// Expects one call on the handler for id and none on any other. Times takes the comparison, which
// converts to 1 for the matching handler and 0 for the rest.
void expectOnly(MockCommands& c, Command id) {
    using testing::_;
    // The help items share one handler, which tells them apart by the identifier alone.
    if (id == Command::HelpIndex || id == Command::HelpOnHelp)
        EXPECT_CALL(c, onHelpCommand(static_cast<int>(id)));
    else
        EXPECT_CALL(c, onHelpCommand(_)).Times(0);
    EXPECT_CALL(c, onAbout()).Times(id == Command::About);
    EXPECT_CALL(c, onFilesAdded()).Times(id == Command::FilesAdded);
    EXPECT_CALL(c, onDeselect()).Times(id == Command::Deselect);
    EXPECT_CALL(c, onCloseFrame()).Times(id == Command::Exit);
    EXPECT_CALL(c, onFont()).Times(id == Command::Font);
    EXPECT_CALL(c, onOptions()).Times(id == Command::Options);
    EXPECT_CALL(c, onPrinterSetup()).Times(id == Command::PrinterSetup);
    EXPECT_CALL(c, onPrint()).Times(id == Command::Print);
    EXPECT_CALL(c, onSelectFiles()).Times(id == Command::Select);
    EXPECT_CALL(c, showPreview()).Times(id == Command::Preview);
}

// The twelve identifiers that the table handles, the help items included.
const Command kEveryCommand[] = {Command::HelpIndex,    Command::HelpOnHelp, Command::Exit,
                                 Command::About,        Command::Print,      Command::Select,
                                 Command::PrinterSetup, Command::Font,       Command::Options,
                                 Command::FilesAdded,   Command::Deselect,   Command::Preview};

}  // namespace

TEST(CommandTable, every_identifier_reaches_its_own_handler_and_no_other) {
    for (Command id : kEveryCommand) {
        SCOPED_TRACE(static_cast<int>(id));
        testing::StrictMock<MockCommands> commands;
        expectOnly(commands, id);
        EXPECT_EQ(dispatchCommand(commands, id, false), DispatchResult::Handled);
    }
    testing::StrictMock<MockCommands> none;
    // Identifiers without a row answer Unknown and call nothing. Identifier 0 is still Unknown
    // while printing, not Greyed.
    EXPECT_EQ(dispatchCommand(none, static_cast<Command>(1011), false), DispatchResult::Unknown);
    EXPECT_EQ(dispatchCommand(none, static_cast<Command>(1002), false), DispatchResult::Unknown);
    EXPECT_EQ(dispatchCommand(none, static_cast<Command>(0), true), DispatchResult::Unknown);
}

// No expectation is set for a greyed command, so the strict mock fails if dispatching it during a
// print calls any handler.
TEST(CommandTable, while_printing_exit_print_preview_printer_font_and_options_deliver_nothing) {
    for (Command id : kEveryCommand) {
        SCOPED_TRACE(static_cast<int>(id));
        const bool greyed = id == Command::Exit || id == Command::Print ||
                            id == Command::PrinterSetup || id == Command::Font ||
                            id == Command::Options || id == Command::Preview;
        testing::StrictMock<MockCommands> commands;
        if (!greyed) expectOnly(commands, id);
        EXPECT_EQ(dispatchCommand(commands, id, true),
                  greyed ? DispatchResult::Greyed : DispatchResult::Handled);
    }
}

// During a print, the menu disables the same six commands that dispatch refuses. About, Deselect
// and Select stay enabled, and the help items get no state at all.
TEST(CommandTable, menu_initialisation_touches_every_menu_command_but_the_help_items) {
    const std::vector<MenuItemState> idle = {
        {Command::About, true}, {Command::Deselect, true}, {Command::Exit, true},
        {Command::Font, true},  {Command::Options, true},  {Command::PrinterSetup, true},
        {Command::Print, true}, {Command::Select, true},   {Command::Preview, true}};
    const std::vector<MenuItemState> printing = {
        {Command::About, true},  {Command::Deselect, true}, {Command::Exit, false},
        {Command::Font, false},  {Command::Options, false}, {Command::PrinterSetup, false},
        {Command::Print, false}, {Command::Select, true},   {Command::Preview, false}};
    EXPECT_EQ(menuInitStates(false), idle);
    EXPECT_EQ(menuInitStates(true), printing);
}

// Commands are gathered from the command items of every popup in the main menu. The table has
// exactly one row more than these, and FilesAdded fills it: it is private and has no menu item.
TEST(CommandTable, every_menu_command_has_a_row_and_private_commands_have_no_item) {
    std::vector<Command> inMenu;
    for (const MenuItem& popup : menuResource("MainMenu"))
        for (const MenuItem& item : popup.items)
            if (item.kind == MenuItem::Kind::Command) inMenu.push_back(item.command);
    for (Command id : inMenu) {
        SCOPED_TRACE(static_cast<int>(id));
        ASSERT_NE(findCommand(id), nullptr);
        EXPECT_NE(findCommand(id)->greying, Greying::Private);
    }
    EXPECT_EQ(inMenu.size() + 1, commandTable().size());
    EXPECT_EQ(findCommand(static_cast<Command>(1002)),
              nullptr);  // the arguments are queued at start-up, not posted
    EXPECT_EQ(findCommand(Command::FilesAdded)->greying, Greying::Private);
}
