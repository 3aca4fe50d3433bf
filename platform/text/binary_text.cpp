/*
 * Reads up to kBinaryProbe bytes from the start of a file and calls it binary when a NUL byte is
 * among them, or unreadable when opening or reading fails.
 */
#include "platform/text/binary_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/file_error.h"
#include "platform/system/files.h"

namespace platform {

TextKind textKind(const std::string& path, std::string& why) {
    struct stat status {};
    int fd = -1;
    try {
        fd = openRegularFile(path, status);
    } catch (const FileError& error) {
        why = error.reason();
        return TextKind::Unreadable;
    }
    char probe[kBinaryProbe];
    size_t have = 0;
    // A read may return fewer bytes than asked, so reads go on until the probe is full or the file
    // ends.
    while (have < sizeof probe) {
        const ssize_t n = ::read(fd, probe + have, sizeof probe - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = errorText(errno);
            ::close(fd);
            return TextKind::Unreadable;
        }
        if (n == 0) break;
        have += size_t(n);
    }
    ::close(fd);
    // Only the bytes read are searched, so an empty file is text.
    return std::memchr(probe, '\0', have) ? TextKind::Binary : TextKind::Text;
}

}  // namespace platform
