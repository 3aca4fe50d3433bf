// A message pump for tests of the listing engine, asked between two printed lines: it counts
// the calls, runs a hook with that count (acting as a message would: add files, read the
// status), and answers Cancel or throws at the call it is told to.
#pragma once

#include <functional>
#include <stdexcept>

#include "listing/listing_context.h"

struct ScriptedPump {
    int pumps = 0;         ///< calls so far, which is the lines printed so far
    int cancelAtPump = 0;  ///< answers Cancel, as for ESC, at this call; 0 never
    int throwAtPump = 0;   ///< throws, as a failing message handler, at this call; 0 never
    PumpResult answer = PumpResult::Continue;  ///< the answer at every other call
    std::function<void(int pump)> onPump;      ///< runs first at every call

    PumpResult operator()() {
        ++pumps;
        if (onPump) onPump(pumps);
        if (pumps == throwAtPump) throw std::runtime_error("a message handler failed");
        if (pumps == cancelAtPump) return PumpResult::Cancel;
        return answer;
    }
};
