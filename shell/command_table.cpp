/*
 * Holds one static table that maps each command identifier to a ListingCommands handler, a handler
 * name and a greying rule, and derives dispatch and menu states from it. findCommand searches the
 * rows in order. dispatchCommand refuses a greyed command before any handler runs. menuInitStates
 * lists only the rows whose items the menu initialisation touches. Whether a row is greyed depends
 * only on its rule and on whether a print run is active.
 */
#include "shell/command_table.h"

#include "resources/reamwise/command_ids.h"

const std::vector<CommandEntry>& commandTable() {
    using C = ListingCommands;
    // A function-local static built on the first call, so the row pointers that findCommand
    // returns stay valid for the rest of the program. The two help rows pass their own identifier
    // on as the help command number.
    static const std::vector<CommandEntry> kTable = {
        {Command::HelpIndex, "onHelpCommand",
         [](C& c, Command id) { c.onHelpCommand(static_cast<int>(id)); }, Greying::Untouched},
        {Command::HelpOnHelp, "onHelpCommand",
         [](C& c, Command id) { c.onHelpCommand(static_cast<int>(id)); }, Greying::Untouched},
        {Command::About, "onAbout", [](C& c, Command) { c.onAbout(); }, Greying::Available},
        {Command::FilesAdded, "onFilesAdded", [](C& c, Command) { c.onFilesAdded(); },
         Greying::Private},
        {Command::Deselect, "onDeselect", [](C& c, Command) { c.onDeselect(); },
         Greying::Available},
        {Command::Exit, "onCloseFrame", [](C& c, Command) { c.onCloseFrame(); },
         Greying::WhilePrinting},
        {Command::Font, "onFont", [](C& c, Command) { c.onFont(); }, Greying::WhilePrinting},
        {Command::Options, "onOptions", [](C& c, Command) { c.onOptions(); },
         Greying::WhilePrinting},
        {Command::PrinterSetup, "onPrinterSetup", [](C& c, Command) { c.onPrinterSetup(); },
         Greying::WhilePrinting},
        {Command::Print, "onPrint", [](C& c, Command) { c.onPrint(); }, Greying::WhilePrinting},
        {Command::Select, "onSelectFiles", [](C& c, Command) { c.onSelectFiles(); },
         Greying::Available},
        {Command::Preview, "showPreview", [](C& c, Command) { c.showPreview(); },
         Greying::WhilePrinting},
    };
    return kTable;
}

const CommandEntry* findCommand(Command id) {
    // A linear search: if an identifier appeared twice, the first row would win.
    for (const CommandEntry& entry : commandTable())
        if (entry.id == id) return &entry;
    return nullptr;
}

bool isGreyed(const CommandEntry& entry, bool printing) {
    // Only WhilePrinting rows can be greyed, and only during a run; Untouched, Available and
    // Private rows never are.
    return printing && entry.greying == Greying::WhilePrinting;
}

DispatchResult dispatchCommand(ListingCommands& commands, Command id, bool printing) {
    const CommandEntry* entry = findCommand(id);
    if (!entry) return DispatchResult::Unknown;
    // Example: Command::Print during a run returns Greyed and onPrint is not called;
    // Command::About during a run is Handled.
    if (isGreyed(*entry, printing)) return DispatchResult::Greyed;
    entry->call(commands, id);
    return DispatchResult::Handled;
}

std::vector<MenuItemState> menuInitStates(bool printing) {
    std::vector<MenuItemState> states;
    // Untouched (help) and Private (FilesAdded) rows are skipped, so their items, if any, keep
    // whatever state they had.
    for (const CommandEntry& entry : commandTable())
        if (entry.greying == Greying::Available || entry.greying == Greying::WhilePrinting)
            states.push_back({entry.id, !isGreyed(entry, printing)});
    return states;
}
