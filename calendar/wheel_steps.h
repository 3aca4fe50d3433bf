// Turning mouse-wheel movement into whole navigation steps.
#pragma once

namespace lunard {

/// Wheel movement of one notch, in eighths of a degree (the unit of wheel deltas).
inline constexpr int kWheelNotch = 120;

/// Adds `delta` (eighths of a degree, positive away from the user) to `pending` and returns the
/// whole notches it now holds (positive away from the user), keeping the rest in `pending`.
int takeWheelNotches(int& pending, int delta);

}  // namespace lunard
