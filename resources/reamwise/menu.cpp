/*
 * Builds the main menu as a static tree of MenuItem values, made by three local helpers, one for
 * each item kind, and returns it by name. Keys named after a tab in an item's text are bound
 * through the accelerator tables, not by the menu.
 */
#include "resources/reamwise/menu.h"

#include "resources/reamwise/command_ids.h"

namespace {

// Leaves items empty, because only popups carry children.
MenuItem commandItem(std::string_view text, Command command) {
    return {MenuItem::Kind::Command, text, command, {}};
}

// A separator has no text and a zero command; addItems uses neither for this kind.
MenuItem Separator() {
    return {MenuItem::Kind::Separator, {}, {}, {}};
}

// The children are taken by value and moved into the popup.
MenuItem Popup(std::string_view text, std::vector<MenuItem> items) {
    return {MenuItem::Kind::Popup, text, {}, std::move(items)};
}

}  // namespace

const std::vector<MenuItem>& menuResource(std::string_view name) {
    static const std::vector<MenuItem> kNone;
    // FilesAdded has no item, so it is reached only by being posted.
    static const std::vector<MenuItem> kMainMenu = {
        Popup("&File",
              {
                  commandItem("&Select ...\tIns", Command::Select),
                  commandItem("&Deselect\tDel", Command::Deselect),
                  commandItem("Pre&view\tCtrl+F2", Command::Preview),
                  commandItem("&Print ...\tCtrl+Shift+F12", Command::Print),
                  Separator(),
                  commandItem("E&xit\tAlt+F4", Command::Exit),
              }),
        Popup("&Setup",
              {
                  commandItem("&Options ...", Command::Options),
                  commandItem("&Font ...", Command::Font),
                  commandItem("&Printer ...", Command::PrinterSetup),
              }),
        Popup("&Help",
              {
                  commandItem("&Help Index", Command::HelpIndex),
                  commandItem("H&elp on Help", Command::HelpOnHelp),
                  Separator(),
                  commandItem("&About Reamwise ...\tF1", Command::About),
              }),
    };
    // Any other name gets the shared empty vector, so callers can iterate the result without
    // checking it.
    return name == "MainMenu" ? kMainMenu : kNone;
}
