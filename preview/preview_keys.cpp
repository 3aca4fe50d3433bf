/*
 * Maps preview keys and wheel turns to actions through one table. previewActionForKey scans the
 * table for an exact match of key and modifiers, and the window walks the same table to create its
 * shortcuts. Because the match is exact, an extra modifier such as Shift+PageUp finds no row.
 */
#include "preview/preview_keys.h"

const std::vector<PreviewKeyBinding>& previewKeyTable() {
    using K = PreviewKey;
    using A = PreviewAction;
    // Built on the first call and shared after that. Home, End, the zoom keys and the fit keys
    // appear both plain and with Ctrl, so either works; Print exists only with Ctrl, and Close
    // only plain.
    static const std::vector<PreviewKeyBinding> kTable = {
        {K::PageUp, 0, A::PreviousPage},   {K::PageDown, 0, A::NextPage},
        {K::Home, 0, A::FirstPage},        {K::Home, kPreviewControl, A::FirstPage},
        {K::End, 0, A::LastPage},          {K::End, kPreviewControl, A::LastPage},
        {K::Plus, 0, A::ZoomIn},           {K::Plus, kPreviewControl, A::ZoomIn},
        {K::Equal, 0, A::ZoomIn},          {K::Equal, kPreviewControl, A::ZoomIn},
        {K::Minus, 0, A::ZoomOut},         {K::Minus, kPreviewControl, A::ZoomOut},
        {K::Digit0, 0, A::FitPage},        {K::Digit0, kPreviewControl, A::FitPage},
        {K::Digit1, 0, A::ActualSize},     {K::Digit1, kPreviewControl, A::ActualSize},
        {K::Digit2, 0, A::FitWidth},       {K::Digit2, kPreviewControl, A::FitWidth},
        {K::P, kPreviewControl, A::Print}, {K::Escape, 0, A::Close},
    };
    return kTable;
}

PreviewAction previewActionForKey(PreviewKey key, unsigned modifiers) {
    for (const PreviewKeyBinding& row : previewKeyTable())
        if (row.key == key && row.modifiers == modifiers) return row.action;
    return PreviewAction::None;
}

PreviewAction previewActionForWheel(int steps, unsigned modifiers) {
    // Only Ctrl on its own zooms, and Ctrl+Shift gives None. For example, steps 120 gives ZoomIn
    // and -120 gives ZoomOut.
    if (modifiers != kPreviewControl || steps == 0) return PreviewAction::None;
    return steps > 0 ? PreviewAction::ZoomIn : PreviewAction::ZoomOut;
}
