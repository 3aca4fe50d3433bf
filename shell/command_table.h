#pragma once

#include <string_view>
#include <vector>

#include "resources/reamwise/command_ids.h"

/// The command handlers of the listing printer's main frame.
class ListingCommands {
  public:
    virtual ~ListingCommands() = default;
    /// Help Index and Help on Help: `command` (Command::HelpIndex or Command::HelpOnHelp) is passed
    /// on to the help engine as it is.
    virtual void onHelpCommand(int command) = 0;
    virtual void onAbout() = 0;
    virtual void onFilesAdded() = 0;
    virtual void onDeselect() = 0;
    /// Exit, and the window's close request.
    virtual void onCloseFrame() = 0;
    virtual void onFont() = 0;
    virtual void onOptions() = 0;
    virtual void onPrinterSetup() = 0;
    virtual void onPrint() = 0;
    /// Shows the selected file, or the first queued one, in the preview window.
    virtual void showPreview() = 0;
    virtual void onSelectFiles() = 0;
};

/// What the menu initialisation does with a command's item while a print run is active.
enum class Greying {
    Untouched,      ///< the item is never changed (the help items)
    Available,      ///< enabled, printing or not
    WhilePrinting,  ///< greyed while printing, enabled otherwise
    Private,        ///< no menu item: a command the frame posts to itself
};

/// One row of the command table.
struct CommandEntry {
    Command id;
    std::string_view handler;  ///< the handler's name, for diagnostics
    void (*call)(ListingCommands& commands, Command id);
    Greying greying;
};

/// The command table, in the order it is searched.
const std::vector<CommandEntry>& commandTable();

/// The table's row for `id`, or null.
const CommandEntry* findCommand(Command id);

/// True when the command's item is greyed while `printing`.
bool isGreyed(const CommandEntry& entry, bool printing);

enum class DispatchResult {
    Handled,
    Greyed,   ///< refused: the command is not available while printing
    Unknown,  ///< no row for the identifier
};

/// Routes command `id` to its handler unless it is greyed while `printing`, which delivers no
/// command, as for a greyed menu item or its accelerator.
DispatchResult dispatchCommand(ListingCommands& commands, Command id, bool printing);

/// The enabled state of one menu item after menu initialisation.
struct MenuItemState {
    Command id;
    bool enabled;
    bool operator==(const MenuItemState&) const = default;
};

/// What the menu initialisation sets while `printing` (or not): every command with a menu
/// item that it touches, in table order. The help items are not among them.
std::vector<MenuItemState> menuInitStates(bool printing);
