#include "shell/command_table.h"

#include "resources/reamwise/command_ids.h"

const std::vector<CommandEntry>& CommandTable() {
    using C = ListingCommands;
    static const std::vector<CommandEntry> kTable = {
        {IDM_HELP_INDEX, "OnHelpCommand", [](C& c, int id) { c.OnHelpCommand(id); },
         Greying::Untouched},
        {IDM_HELP_ON_HELP, "OnHelpCommand", [](C& c, int id) { c.OnHelpCommand(id); },
         Greying::Untouched},
        {IDM_ABOUT, "OnAbout", [](C& c, int) { c.OnAbout(); }, Greying::Available},
        {IDM_FILES_ADDED, "OnFilesAdded", [](C& c, int) { c.OnFilesAdded(); }, Greying::Private},
        {IDM_DESELECT, "DeselectFile", [](C& c, int) { c.OnDeselect(); }, Greying::Available},
        {IDM_EXIT, "OnCloseFrame", [](C& c, int) { c.OnCloseFrame(); }, Greying::WhilePrinting},
        {IDM_FONT, "OnFont", [](C& c, int) { c.OnFont(); }, Greying::WhilePrinting},
        {IDM_OPTIONS, "OnOptions", [](C& c, int) { c.OnOptions(); }, Greying::WhilePrinting},
        {IDM_PRINTER, "OnPrinterSetup", [](C& c, int) { c.OnPrinterSetup(); },
         Greying::WhilePrinting},
        {IDM_PRINT, "OnPrint", [](C& c, int) { c.OnPrint(); }, Greying::WhilePrinting},
        {IDM_SELECT, "OnSelectFiles", [](C& c, int) { c.OnSelectFiles(); }, Greying::Available},
        {IDM_PREVIEW, "showPreview", [](C& c, int) { c.showPreview(); }, Greying::WhilePrinting},
    };
    return kTable;
}

const CommandEntry* FindCommand(int id) {
    for (const CommandEntry& entry : CommandTable())
        if (entry.id == id) return &entry;
    return nullptr;
}

bool IsGreyed(const CommandEntry& entry, bool printing) {
    return printing && entry.greying == Greying::WhilePrinting;
}

DispatchResult DispatchCommand(ListingCommands& commands, int id, bool printing) {
    const CommandEntry* entry = FindCommand(id);
    if (!entry) return DispatchResult::Unknown;
    if (IsGreyed(*entry, printing)) return DispatchResult::Greyed;
    entry->call(commands, id);
    return DispatchResult::Handled;
}

std::vector<MenuItemState> MenuInitStates(bool printing) {
    std::vector<MenuItemState> states;
    for (const CommandEntry& entry : CommandTable())
        if (entry.greying == Greying::Available || entry.greying == Greying::WhilePrinting)
            states.push_back({entry.id, !IsGreyed(entry, printing)});
    return states;
}
