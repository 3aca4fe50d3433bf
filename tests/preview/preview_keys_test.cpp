/*
 * Tests the preview's input mapping: a table of key and modifier pairs with the action each gives,
 * a check that previewKeyTable has no key and modifier pair twice, and a check that the wheel
 * zooms only with Control alone held and a non-zero delta.
 */
#include "preview/preview_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

TEST(PreviewKeys, each_key_does_what_the_window_promises) {
    using K = PreviewKey;
    using A = PreviewAction;
    const struct {
        K key;
        unsigned modifiers;
        A action;
    } cases[] = {
        {K::PageDown, 0, A::NextPage},
        {K::PageUp, 0, A::PreviousPage},
        {K::Home, 0, A::FirstPage},
        {K::End, 0, A::LastPage},
        {K::End, kPreviewControl, A::LastPage},
        {K::Plus, 0, A::ZoomIn},
        {K::Equal, kPreviewControl, A::ZoomIn},
        {K::Minus, 0, A::ZoomOut},
        {K::Minus, kPreviewControl, A::ZoomOut},
        {K::Digit0, 0, A::FitPage},
        {K::Digit1, kPreviewControl, A::ActualSize},
        {K::Digit2, 0, A::FitWidth},
        {K::P, kPreviewControl, A::Print},
        {K::Escape, 0, A::Close},
        // Not bound: a plain P is the Print button's mnemonic with Alt, Esc with Shift.
        {K::P, 0, A::None},
        {K::Escape, kPreviewShift, A::None},
        {K::PageDown, kPreviewAlt, A::None},
    };
    // On failure the key is printed as its integer value together with the modifier bits.
    for (const auto& c : cases)
        EXPECT_EQ(previewActionForKey(c.key, c.modifiers), c.action)
            << int(c.key) << " with " << c.modifiers;
}

TEST(PreviewKeys, no_key_is_bound_twice) {
    // The set is keyed on key and modifiers together; insert's second is false when that pair has
    // already been seen.
    std::set<std::pair<PreviewKey, unsigned>> seen;
    for (const PreviewKeyBinding& row : previewKeyTable())
        EXPECT_TRUE(seen.insert({row.key, row.modifiers}).second) << int(row.key);
}

TEST(PreviewKeys, the_wheel_zooms_only_with_control_held) {
    // A positive delta zooms in and a negative one zooms out.
    EXPECT_EQ(previewActionForWheel(120, kPreviewControl), PreviewAction::ZoomIn);
    EXPECT_EQ(previewActionForWheel(-120, kPreviewControl), PreviewAction::ZoomOut);
    EXPECT_EQ(previewActionForWheel(120, 0), PreviewAction::None);
    // Control with Shift gives no action, so the modifiers must be exactly Control.
    EXPECT_EQ(previewActionForWheel(120, kPreviewControl | kPreviewShift), PreviewAction::None);
    // A zero delta gives no action even with Control held.
    EXPECT_EQ(previewActionForWheel(0, kPreviewControl), PreviewAction::None);
}

}  // namespace
