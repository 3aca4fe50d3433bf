#include "calendar/wheel_steps.h"

namespace lunard {

int takeWheelNotches(int& pending, int delta) {
    // A turn in the other direction drops what was left of the previous one, so that a
    // touchpad's small deltas never leave a step half taken the wrong way.
    if ((pending > 0 && delta < 0) || (pending < 0 && delta > 0)) pending = 0;
    const long long total = static_cast<long long>(pending) + delta;  // no overflow at the ends
    const long long notches = total / kWheelNotch;  // rounds toward zero in both directions
    pending = static_cast<int>(total - notches * kWheelNotch);
    return static_cast<int>(notches);
}

}  // namespace lunard
