#pragma once

/// Command identifiers of the listing printer: menu items, accelerators and the private
/// command the frame posts to itself. HelpIndex and HelpOnHelp equal the help engine's
/// kHelpIndex and kHelpHelpOnHelp, so the frame passes them on as they are.
enum class Command : int {
    HelpIndex = 3,
    HelpOnHelp = 4,
    Exit = 1000,
    About = 1001,
    Print = 1003,
    Select = 1004,
    PrinterSetup = 1005,
    Font = 1006,
    Options = 1007,
    FilesAdded = 1008,  ///< private: posted after every addition to the queue
    Deselect = 1009,
    Preview = 1010,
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
    IDC_ENCODING = 206,
    IDC_WRAP = 207,
    IDC_FORM_FEED = 208,
    IDC_HIGHLIGHT = 209,
};

/// Dialog template identifiers.
constexpr int IDD_ABOUT = 100;
constexpr int IDD_OPTIONS = 200;

/// The main window's icon.
constexpr int IDI_MAIN = 2;
