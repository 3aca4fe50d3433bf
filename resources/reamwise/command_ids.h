#pragma once

/// Command identifiers of the listing printer: menu items, accelerators and the private
/// command the frame posts to itself. IDM_HELP_INDEX and IDM_HELP_ON_HELP equal the help
/// engine's kHelpIndex and kHelpHelpOnHelp, so the frame passes them on as they are.
enum CommandId : int {
    IDM_HELP_INDEX = 3,
    IDM_HELP_ON_HELP = 4,
    IDM_EXIT = 1000,
    IDM_ABOUT = 1001,
    IDM_PRINT = 1003,
    IDM_SELECT = 1004,
    IDM_PRINTER = 1005,
    IDM_FONT = 1006,
    IDM_OPTIONS = 1007,
    IDM_FILES_ADDED = 1008,  ///< private: posted after every addition to the queue
    IDM_DESELECT = 1009,
    IDM_PREVIEW = 1010,
};

/// Control identifiers of the dialog templates.
enum ControlId : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDC_BUILD_LINE = 101,
    IDC_HEADER = 201,
    IDC_COLUMNS = 202,
    IDC_TABS = 203,
    IDC_LINE_NUMBERS = 204,
    IDC_AUTO_START = 205,
};

/// Dialog template identifiers.
constexpr int IDD_ABOUT = 100;
constexpr int IDD_OPTIONS = 200;

/// The main window's icon.
constexpr int IDI_MAIN = 2;
