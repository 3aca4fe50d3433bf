#include "shell/command_table.h"

#include "resources/reamwise/command_ids.h"

const std::vector<CommandEntry>& commandTable() {
    using C = ListingCommands;
    static const std::vector<CommandEntry> kTable = {
        {IDM_HELP_INDEX, "onHelpCommand", [](C& c, int id) { c.onHelpCommand(id); },
         Greying::Untouched},
        {IDM_HELP_ON_HELP, "onHelpCommand", [](C& c, int id) { c.onHelpCommand(id); },
         Greying::Untouched},
        {IDM_ABOUT, "onAbout", [](C& c, int) { c.onAbout(); }, Greying::Available},
        {IDM_FILES_ADDED, "onFilesAdded", [](C& c, int) { c.onFilesAdded(); }, Greying::Private},
        {IDM_DESELECT, "onDeselect", [](C& c, int) { c.onDeselect(); }, Greying::Available},
        {IDM_EXIT, "onCloseFrame", [](C& c, int) { c.onCloseFrame(); }, Greying::WhilePrinting},
        {IDM_FONT, "onFont", [](C& c, int) { c.onFont(); }, Greying::WhilePrinting},
        {IDM_OPTIONS, "onOptions", [](C& c, int) { c.onOptions(); }, Greying::WhilePrinting},
        {IDM_PRINTER, "onPrinterSetup", [](C& c, int) { c.onPrinterSetup(); },
         Greying::WhilePrinting},
        {IDM_PRINT, "onPrint", [](C& c, int) { c.onPrint(); }, Greying::WhilePrinting},
        {IDM_SELECT, "onSelectFiles", [](C& c, int) { c.onSelectFiles(); }, Greying::Available},
        {IDM_PREVIEW, "showPreview", [](C& c, int) { c.showPreview(); }, Greying::WhilePrinting},
    };
    return kTable;
}

const CommandEntry* findCommand(int id) {
    for (const CommandEntry& entry : commandTable())
        if (entry.id == id) return &entry;
    return nullptr;
}

bool isGreyed(const CommandEntry& entry, bool printing) {
    return printing && entry.greying == Greying::WhilePrinting;
}

DispatchResult dispatchCommand(ListingCommands& commands, int id, bool printing) {
    const CommandEntry* entry = findCommand(id);
    if (!entry) return DispatchResult::Unknown;
    if (isGreyed(*entry, printing)) return DispatchResult::Greyed;
    entry->call(commands, id);
    return DispatchResult::Handled;
}

std::vector<MenuItemState> menuInitStates(bool printing) {
    std::vector<MenuItemState> states;
    for (const CommandEntry& entry : commandTable())
        if (entry.greying == Greying::Available || entry.greying == Greying::WhilePrinting)
            states.push_back({entry.id, !isGreyed(entry, printing)});
    return states;
}
