#pragma once

#include <unistd.h>

/// Ends the test program with SIGALRM when the scope is not left within `seconds`: a call
/// that hangs (an open on a FIFO, a read that never returns) fails the test instead of
/// hanging the suite.
class Deadline {
  public:
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};
