// Sizing a new window so that it fits its screen, whatever the scale factor.
#pragma once

class QWidget;

/// Cuts `window`'s size so that it fits the free area of its screen (its parent's, when it
/// has one), its frame counted as the parent's frame when the parent is shown. A window
/// smaller than the screen keeps its size.
void fitNewWindowToScreen(QWidget& window);
