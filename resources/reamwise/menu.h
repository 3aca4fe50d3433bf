#pragma once

#include <string_view>
#include <vector>

#include "resources/reamwise/command_ids.h"

/// One item of a menu resource: a command, a separator, or a popup with items of its own.
/// Texts mark the mnemonic with "&" and carry the accelerator's name after a tab.
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    std::string_view text;
    Command command{};
    std::vector<MenuItem> items;  ///< a popup's items
};

/// The menu resource called `name` ("MainMenu"): its popups in order; empty when the program
/// has no menu of that name.
const std::vector<MenuItem>& menuResource(std::string_view name);
