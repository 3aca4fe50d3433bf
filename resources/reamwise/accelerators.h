#pragma once

#include <string_view>
#include <vector>

#include "resources/reamwise/command_ids.h"

/// Virtual key codes used by the accelerator tables.
enum VirtualKey : int {
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F4 = 0x73,
    VK_F12 = 0x7B,
    VK_O = 0x4F,  ///< letter keys are their capital's character code
    VK_P = 0x50,
    VK_Q = 0x51,
};

/// Modifier bits of an accelerator.
constexpr unsigned kAccelShift = 0x04;
constexpr unsigned kAccelControl = 0x08;
constexpr unsigned kAccelAlt = 0x10;

/// One accelerator: a virtual key with modifiers that gives a command.
struct Accelerator {
    int key;
    unsigned modifiers;
    Command command;
};

/// The accelerator table called `name`, in table order; empty when the program has no table
/// of that name. "MainAccelTable" is the main window's own; "DesktopAccelTable" adds the keys
/// desktop programs share (Ctrl+O, Ctrl+P, Ctrl+Q), none of which the main table uses.
const std::vector<Accelerator>& acceleratorResource(std::string_view name);
