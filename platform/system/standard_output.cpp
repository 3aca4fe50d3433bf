/*
 * Writes a program's answer straight to descriptor 1 after flushing stdio, and fills any standard
 * descriptor missing at start with /dev/null, remembering a missing output so the substitute is
 * not taken for a real one.
 */
#include "platform/system/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/system/files.h"

namespace platform {

bool writeStandardOutput(std::string_view program, std::string_view text) {
    // Anything stdio holds goes first, so the text keeps its place after it.
    int code = std::fflush(stdout) == 0 ? 0 : errno;
    const char* p = text.data();
    size_t left = text.size();
    while (code == 0 && left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            // An interrupted write is retried; any other error ends the loop through code.
            if (errno != EINTR) code = errno;
            continue;
        }
        p += n;
        left -= size_t(n);
    }
    if (code == 0) return true;
    std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n", int(program.size()),
                 program.data(), errorText(code).c_str());
    return false;
}

namespace {

bool g_standardOutputClosed = false;  // when the program started

}  // namespace

void reserveStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only a descriptor that fcntl reports as EBADF is treated as missing.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) g_standardOutputClosed = true;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // open returns the lowest free number, which is fd itself when the lower streams are in
        // place; only otherwise is it moved with dup2.
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

bool standardOutputIsOpen() {
    return !g_standardOutputClosed && ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

}  // namespace platform
