#include "shell/command_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/menu.h"

namespace {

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

void expectOnly(MockCommands& c, int id) {
    using testing::_;
    // The help items share one handler, which tells them apart by the identifier alone.
    if (id == IDM_HELP_INDEX || id == IDM_HELP_ON_HELP)
        EXPECT_CALL(c, onHelpCommand(id));
    else
        EXPECT_CALL(c, onHelpCommand(_)).Times(0);
    EXPECT_CALL(c, onAbout()).Times(id == IDM_ABOUT);
    EXPECT_CALL(c, onFilesAdded()).Times(id == IDM_FILES_ADDED);
    EXPECT_CALL(c, onDeselect()).Times(id == IDM_DESELECT);
    EXPECT_CALL(c, onCloseFrame()).Times(id == IDM_EXIT);
    EXPECT_CALL(c, onFont()).Times(id == IDM_FONT);
    EXPECT_CALL(c, onOptions()).Times(id == IDM_OPTIONS);
    EXPECT_CALL(c, onPrinterSetup()).Times(id == IDM_PRINTER);
    EXPECT_CALL(c, onPrint()).Times(id == IDM_PRINT);
    EXPECT_CALL(c, onSelectFiles()).Times(id == IDM_SELECT);
    EXPECT_CALL(c, showPreview()).Times(id == IDM_PREVIEW);
}

const int kEveryCommand[] = {IDM_HELP_INDEX, IDM_HELP_ON_HELP, IDM_EXIT,     IDM_ABOUT,
                             IDM_PRINT,      IDM_SELECT,       IDM_PRINTER,  IDM_FONT,
                             IDM_OPTIONS,    IDM_FILES_ADDED,  IDM_DESELECT, IDM_PREVIEW};

}  // namespace

TEST(CommandTable, every_identifier_reaches_its_own_handler_and_no_other) {
    for (int id : kEveryCommand) {
        SCOPED_TRACE(id);
        testing::StrictMock<MockCommands> commands;
        expectOnly(commands, id);
        EXPECT_EQ(dispatchCommand(commands, id, false), DispatchResult::Handled);
    }
    testing::StrictMock<MockCommands> none;
    EXPECT_EQ(dispatchCommand(none, 1011, false), DispatchResult::Unknown);
    EXPECT_EQ(dispatchCommand(none, 1002, false), DispatchResult::Unknown);
    EXPECT_EQ(dispatchCommand(none, 0, true), DispatchResult::Unknown);
}

TEST(CommandTable, while_printing_exit_print_preview_printer_font_and_options_deliver_nothing) {
    for (int id : kEveryCommand) {
        SCOPED_TRACE(id);
        const bool greyed = id == IDM_EXIT || id == IDM_PRINT || id == IDM_PRINTER ||
                            id == IDM_FONT || id == IDM_OPTIONS || id == IDM_PREVIEW;
        testing::StrictMock<MockCommands> commands;
        if (!greyed) expectOnly(commands, id);
        EXPECT_EQ(dispatchCommand(commands, id, true),
                  greyed ? DispatchResult::Greyed : DispatchResult::Handled);
    }
}

TEST(CommandTable, menu_initialisation_touches_every_menu_command_but_the_help_items) {
    const std::vector<MenuItemState> idle = {
        {IDM_ABOUT, true}, {IDM_DESELECT, true}, {IDM_EXIT, true},
        {IDM_FONT, true},  {IDM_OPTIONS, true},  {IDM_PRINTER, true},
        {IDM_PRINT, true}, {IDM_SELECT, true},   {IDM_PREVIEW, true}};
    const std::vector<MenuItemState> printing = {
        {IDM_ABOUT, true},  {IDM_DESELECT, true}, {IDM_EXIT, false},
        {IDM_FONT, false},  {IDM_OPTIONS, false}, {IDM_PRINTER, false},
        {IDM_PRINT, false}, {IDM_SELECT, true},   {IDM_PREVIEW, false}};
    EXPECT_EQ(menuInitStates(false), idle);
    EXPECT_EQ(menuInitStates(true), printing);
}

TEST(CommandTable, every_menu_command_has_a_row_and_private_commands_have_no_item) {
    std::vector<int> inMenu;
    for (const MenuItem& popup : menuResource("MainMenu"))
        for (const MenuItem& item : popup.items)
            if (item.kind == MenuItem::Kind::Command) inMenu.push_back(item.command);
    for (int id : inMenu) {
        SCOPED_TRACE(id);
        ASSERT_NE(findCommand(id), nullptr);
        EXPECT_NE(findCommand(id)->greying, Greying::Private);
    }
    EXPECT_EQ(inMenu.size() + 1, commandTable().size());
    EXPECT_EQ(findCommand(1002), nullptr);  // the arguments are queued at start-up, not posted
    EXPECT_EQ(findCommand(IDM_FILES_ADDED)->greying, Greying::Private);
}
