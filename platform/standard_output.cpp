/*
 * Flushes stdio, then writes the whole text to descriptor 1, retrying short and interrupted
 * writes; the first error ends it and is reported on stderr.
 */
#include "platform/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/files.h"

namespace platform {

bool writeStandardOutput(std::string_view program, std::string_view text) {
    // Anything stdio holds goes first, so the text keeps its place after it.
    int code = std::fflush(stdout) == 0 ? 0 : errno;
    const char* p = text.data();
    size_t left = text.size();
    while (code == 0 && left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            // An interrupted write is tried again; any other error sets `code`, which ends the
            // loop.
            if (errno != EINTR) code = errno;
            continue;
        }
        p += n;
        // After a short write, the rest is written next.
        left -= size_t(n);
    }
    if (code == 0) return true;
    std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n", int(program.size()),
                 program.data(), errorText(code).c_str());
    return false;
}

}  // namespace platform
