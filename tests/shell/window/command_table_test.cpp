#include "shell/command_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/menu.h"

namespace {

class MockCommands : public ListingCommands {
  public:
    MOCK_METHOD(void, OnHelpCommand, (int), (override));
    MOCK_METHOD(void, OnAbout, (), (override));
    MOCK_METHOD(void, OnFilesAdded, (), (override));
    MOCK_METHOD(void, OnDeselect, (), (override));
    MOCK_METHOD(void, OnCloseFrame, (), (override));
    MOCK_METHOD(void, OnFont, (), (override));
    MOCK_METHOD(void, OnOptions, (), (override));
    MOCK_METHOD(void, OnPrinterSetup, (), (override));
    MOCK_METHOD(void, OnPrint, (), (override));
    MOCK_METHOD(void, OnSelectFiles, (), (override));
    MOCK_METHOD(void, showPreview, (), (override));
};

void ExpectOnly(MockCommands& c, int id) {
    using testing::_;
    // The help items share one handler, which tells them apart by the identifier alone.
    if (id == IDM_HELP_INDEX || id == IDM_HELP_ON_HELP)
        EXPECT_CALL(c, OnHelpCommand(id));
    else
        EXPECT_CALL(c, OnHelpCommand(_)).Times(0);
    EXPECT_CALL(c, OnAbout()).Times(id == IDM_ABOUT);
    EXPECT_CALL(c, OnFilesAdded()).Times(id == IDM_FILES_ADDED);
    EXPECT_CALL(c, OnDeselect()).Times(id == IDM_DESELECT);
    EXPECT_CALL(c, OnCloseFrame()).Times(id == IDM_EXIT);
    EXPECT_CALL(c, OnFont()).Times(id == IDM_FONT);
    EXPECT_CALL(c, OnOptions()).Times(id == IDM_OPTIONS);
    EXPECT_CALL(c, OnPrinterSetup()).Times(id == IDM_PRINTER);
    EXPECT_CALL(c, OnPrint()).Times(id == IDM_PRINT);
    EXPECT_CALL(c, OnSelectFiles()).Times(id == IDM_SELECT);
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
        ExpectOnly(commands, id);
        EXPECT_EQ(DispatchCommand(commands, id, false), DispatchResult::Handled);
    }
    testing::StrictMock<MockCommands> none;
    EXPECT_EQ(DispatchCommand(none, 1011, false), DispatchResult::Unknown);
    EXPECT_EQ(DispatchCommand(none, 1002, false), DispatchResult::Unknown);
    EXPECT_EQ(DispatchCommand(none, 0, true), DispatchResult::Unknown);
}

TEST(CommandTable, while_printing_exit_print_preview_printer_font_and_options_deliver_nothing) {
    for (int id : kEveryCommand) {
        SCOPED_TRACE(id);
        const bool greyed = id == IDM_EXIT || id == IDM_PRINT || id == IDM_PRINTER ||
                            id == IDM_FONT || id == IDM_OPTIONS || id == IDM_PREVIEW;
        testing::StrictMock<MockCommands> commands;
        if (!greyed) ExpectOnly(commands, id);
        EXPECT_EQ(DispatchCommand(commands, id, true),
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
    EXPECT_EQ(MenuInitStates(false), idle);
    EXPECT_EQ(MenuInitStates(true), printing);
}

TEST(CommandTable, every_menu_command_has_a_row_and_private_commands_have_no_item) {
    std::vector<int> inMenu;
    for (const MenuItem& popup : LoadMenu("MainMenu"))
        for (const MenuItem& item : popup.items)
            if (item.kind == MenuItem::Kind::Command) inMenu.push_back(item.command);
    for (int id : inMenu) {
        SCOPED_TRACE(id);
        ASSERT_NE(FindCommand(id), nullptr);
        EXPECT_NE(FindCommand(id)->greying, Greying::Private);
    }
    EXPECT_EQ(inMenu.size() + 1, CommandTable().size());
    EXPECT_EQ(FindCommand(1002), nullptr);  // the arguments are queued at start-up, not posted
    EXPECT_EQ(FindCommand(IDM_FILES_ADDED)->greying, Greying::Private);
}
