// The keys of the preview window and what each does.
#pragma once

#include <vector>

/// The keys the preview window answers to.
enum class PreviewKey {
    PageUp,
    PageDown,
    Home,
    End,
    Plus,   ///< "+" on the main keyboard or the keypad
    Equal,  ///< "=", the unshifted "+" key of many keyboards
    Minus,
    Digit0,
    Digit1,
    Digit2,
    P,
    Escape,
};

/// Modifier bits that go with a key or the wheel.
constexpr unsigned kPreviewControl = 0x1;
constexpr unsigned kPreviewShift = 0x2;
constexpr unsigned kPreviewAlt = 0x4;

/// What the preview does for a key, a button or the wheel.
enum class PreviewAction {
    None,
    PreviousPage,
    NextPage,
    FirstPage,
    LastPage,
    ZoomIn,
    ZoomOut,
    FitPage,
    FitWidth,
    ActualSize,  ///< 100%: the page at its size on paper
    Print,
    Close,
};

/// One row of the key table.
struct PreviewKeyBinding {
    PreviewKey key;
    unsigned modifiers;
    PreviewAction action;
};

/// The preview window's keys, in table order.
const std::vector<PreviewKeyBinding>& previewKeyTable();

/// The action of `key` pressed with `modifiers`; None when the table has no such row.
PreviewAction previewActionForKey(PreviewKey key, unsigned modifiers);

/// The action of turning the wheel by `steps` (positive away from the user) with `modifiers`:
/// zoom with Ctrl held, None otherwise (the wheel then scrolls).
PreviewAction previewActionForWheel(int steps, unsigned modifiers);
