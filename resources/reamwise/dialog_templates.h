#pragma once

#include <string_view>
#include <vector>

/// Kinds of dialog controls the templates use.
enum class ControlKind {
    Label,         ///< static text, left-aligned
    centredLabel,  ///< static text, centred
    Edit,          ///< single-line edit, bordered, scrolling horizontally
    CheckBox,      ///< automatic check box
    ComboBox,      ///< drop-down list whose edit field takes any text; `text` holds the
                   ///< choices, separated by '|'
    PushButton,
    DefaultButton,
    Icon,  ///< the icon resource whose identifier `text` holds in decimal (IDI_MAIN: "2")
};

/// Style bits of a control.
constexpr unsigned kGroup = 0x1;    ///< starts a group
constexpr unsigned kTabStop = 0x2;  ///< reached with the Tab key

/// One control of a dialog template; geometry in dialog units.
struct ControlTemplate {
    int id;  ///< -1 for controls without an identifier
    ControlKind kind;
    std::string_view text;
    int x, y, width, height;
    unsigned style = 0;
};

/// A dialog template: caption, font, position and size in dialog units, and the controls in
/// template order, which is also the tab order.
struct DialogTemplate {
    int id;
    std::string_view caption;
    std::string_view fontFace;
    int fontPoints;
    int x, y, width, height;
    std::vector<ControlTemplate> controls;

    /// The control with identifier `controlId`, or null.
    const ControlTemplate* control(int controlId) const;
};

/// The dialog template numbered `id` (IDD_ABOUT or IDD_OPTIONS); null when there is none.
const DialogTemplate* dialogTemplate(int id);
