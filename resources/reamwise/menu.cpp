#include "resources/reamwise/menu.h"

#include "resources/reamwise/command_ids.h"

namespace {

MenuItem Command(std::string_view text, int command) {
    return {MenuItem::Kind::Command, text, command, {}};
}

MenuItem Separator() {
    return {MenuItem::Kind::Separator, {}, 0, {}};
}

MenuItem Popup(std::string_view text, std::vector<MenuItem> items) {
    return {MenuItem::Kind::Popup, text, 0, std::move(items)};
}

}  // namespace

const std::vector<MenuItem>& menuResource(std::string_view name) {
    static const std::vector<MenuItem> kNone;
    static const std::vector<MenuItem> kMainMenu = {
        Popup("&File",
              {
                  Command("&Select ...\tIns", IDM_SELECT),
                  Command("&Deselect\tDel", IDM_DESELECT),
                  Command("Pre&view\tCtrl+F2", IDM_PREVIEW),
                  Command("&Print ...\tCtrl+Shift+F12", IDM_PRINT),
                  Separator(),
                  Command("E&xit\tAlt+F4", IDM_EXIT),
              }),
        Popup("&Setup",
              {
                  Command("&Options ...", IDM_OPTIONS),
                  Command("&Font ...", IDM_FONT),
                  Command("&Printer ...", IDM_PRINTER),
              }),
        Popup("&Help",
              {
                  Command("&Help Index", IDM_HELP_INDEX),
                  Command("H&elp on Help", IDM_HELP_ON_HELP),
                  Separator(),
                  Command("&About Reamwise ...\tF1", IDM_ABOUT),
              }),
    };
    return name == "MainMenu" ? kMainMenu : kNone;
}
