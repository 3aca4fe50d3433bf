/*
 * Holds the program's two accelerator tables as static vectors and returns one by name. Any other
 * name gets a reference to a shared empty table.
 */
#include "resources/reamwise/accelerators.h"

#include "resources/reamwise/command_ids.h"

const std::vector<Accelerator>& acceleratorResource(std::string_view name) {
    static const std::vector<Accelerator> kNone;
    // Several keys can give one command: Select has three here and Print has two, while the menu
    // text names only one key for each.
    static const std::vector<Accelerator> kMainAccelTable = {
        {VK_F1, 0, Command::About},
        {VK_F4, kAccelAlt, Command::Exit},
        {VK_F2, kAccelControl | kAccelAlt | kAccelShift, Command::Print},
        {VK_F12, kAccelControl | kAccelShift, Command::Print},
        {VK_INSERT, 0, Command::Select},
        {VK_F2, kAccelControl | kAccelAlt, Command::Select},
        {VK_F12, kAccelControl, Command::Select},
        {VK_DELETE, 0, Command::Deselect},
        {VK_F2, kAccelControl, Command::Preview},
    };
    static const std::vector<Accelerator> kDesktopAccelTable = {
        {VK_O, kAccelControl, Command::Select},
        {VK_P, kAccelControl, Command::Print},
        {VK_Q, kAccelControl, Command::Exit},
    };
    if (name == "MainAccelTable") return kMainAccelTable;
    return name == "DesktopAccelTable" ? kDesktopAccelTable : kNone;
}
