/*
 * Defines the About and Options dialog templates as function-local statics and looks them up by
 * identifier. Controls are listed in tab order, and buildDialog makes a label with a mnemonic the
 * buddy of the next tab-stop control. Geometry is in dialog units, which DialogUnits converts to
 * pixels later.
 */
#include "resources/reamwise/dialog_templates.h"

#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/version.h"

// A linear search in template order; with duplicate ids the first one wins.
const ControlTemplate* DialogTemplate::control(int controlId) const {
    for (const ControlTemplate& c : controls)
        if (c.id == controlId) return &c;
    return nullptr;
}

const DialogTemplate* dialogTemplate(int id) {
    // Fields follow DialogTemplate's order: id, caption, font face and points, then x, y, width
    // and height in dialog units.
    static const DialogTemplate kAbout = {
        IDD_ABOUT,
        "About Reamwise",
        "MS Sans Serif",
        8,
        62,
        62,
        215,
        75,
        {
            {-1, ControlKind::centredLabel, "Windows ASCII File Printer", 49, 5, 144, 8, kGroup},
            {IDC_BUILD_LINE, ControlKind::centredLabel, "Build", 49, 23, 144, 8, kGroup},
            {-1, ControlKind::centredLabel, kVersionLine, 49, 36, 144, 8, kGroup},
            {IDOK, ControlKind::DefaultButton, "OK", 105, 53, 32, 14, kGroup | kTabStop},
            {-1, ControlKind::Icon, "2", 15, 8, 16, 16, 0},
        },
    };
    // IDC_AUTO_START comes after the buttons in the list, so Tab reaches it after Cancel even
    // though it sits above them on screen (y 68 against 87). "&Columns per Page" and "&Encoding"
    // become the buddies of the edit and the combo box that follow them.
    static const DialogTemplate kOptions = {
        IDD_OPTIONS,
        "Set Reamwise Options",
        "MS Sans Serif",
        8,
        10,
        27,
        158,
        161,
        {
            {-1, ControlKind::Label, "&Columns per Page", 5, 9, 115, 8, kGroup},
            {IDC_COLUMNS, ControlKind::Edit, "", 121, 7, 32, 12, kTabStop},
            {-1, ControlKind::Label, "&Tab Stop Interval", 5, 23, 115, 8, 0},
            {IDC_TABS, ControlKind::Edit, "", 121, 21, 32, 12, kTabStop},
            {IDC_HEADER, ControlKind::CheckBox, "Print &Heading on Each Page", 5, 37, 115, 10,
             kTabStop},
            {IDC_LINE_NUMBERS, ControlKind::CheckBox, "Print Line &Numbers", 5, 53, 115, 10,
             kTabStop},
            {IDOK, ControlKind::DefaultButton, "Ok", 31, 87, 40, 14, kGroup | kTabStop},
            {IDCANCEL, ControlKind::PushButton, "Cancel", 87, 87, 40, 14, kTabStop},
            {IDC_AUTO_START, ControlKind::CheckBox, "Start Printing Automatically", 5, 68, 115, 10,
             kTabStop},
            {-1, ControlKind::Label, "&Encoding", 5, 108, 50, 8, kGroup},
            {IDC_ENCODING, ControlKind::ComboBox,
             "ascii|auto|utf-8|latin1|cp1252|iso-8859-15|koi8-r|shift_jis|euc-jp|gb18030|big5|"
             "utf-16",
             60, 106, 93, 12, kTabStop},
            {IDC_WRAP, ControlKind::CheckBox, "&Wrap Long Lines", 5, 121, 148, 10, kTabStop},
            {IDC_FORM_FEED, ControlKind::CheckBox, "&Form Feed Starts a New Page", 5, 134, 148, 10,
             kTabStop},
            {IDC_HIGHLIGHT, ControlKind::CheckBox, "Highlight &Source Code", 5, 147, 148, 10,
             kTabStop},
        },
    };
    // The returned pointers address statics, so they stay valid for the whole run.
    switch (id) {
        case IDD_ABOUT:
            return &kAbout;
        case IDD_OPTIONS:
            return &kOptions;
        default:
            return nullptr;
    }
}
