#include "platform/system/standard_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/system/files.h"

namespace platform {

bool standardInputHasData() {
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode);
}

StandardInputFile::~StandardInputFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool StandardInputFile::read(const std::function<bool()>& cancelled, std::string& error) {
    // The listing is dated when the run started, not when the input ended.
    struct timespec started;
    ::clock_gettime(CLOCK_REALTIME, &started);
    // A device other than a terminal (/dev/zero, a disk) holds no text to list: it is
    // refused before anything is read, as a device named as a file is.
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) &&
        !::isatty(STDIN_FILENO)) {
        error = notRegularReason(st.st_mode);
        return false;
    }
    const std::string folder = temporaryFolder();
    std::string path;
    int fd = openUnnamedFile(folder, 0600, path, error);
    if (fd < 0 && error.empty()) {
        // A file system without unnamed files: a named one, gone from the folder at once.
        std::string pattern = folder + "/reamwise-stdin-XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::unlink(pattern.c_str());
            path = "/proc/self/fd/" + std::to_string(fd);
            if (::access(path.c_str(), R_OK) != 0) {
                ::close(fd);
                fd = -1;
                errno = ENOENT;
            }
        }
        if (fd < 0) error = folder + ": " + errorText(errno);
    }
    if (fd < 0) return false;

    char buffer[64 * 1024];
    for (std::uint64_t kept = 0;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) break;
        if (n > 0 && (kept += std::uint64_t(n)) > kMaxStandardInputBytes) {
            error = "holds more than " + std::to_string(kMaxStandardInputBytes >> 20) +
                    " MiB, more than is printed from it; save it to a file and print that";
            ::close(fd);
            return false;
        }
        if (n < 0 && errno == EINTR) {
            if (cancelled && cancelled()) {
                error = "cancelled";
                ::close(fd);
                return false;
            }
            continue;
        }
        if (n < 0) {
            error = "standard input: " + errorText(errno);
            ::close(fd);
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                error = folder + ": " + errorText(errno);
                ::close(fd);
                return false;
            }
            done += w;
        }
    }
    const struct timespec times[2] = {started, started};
    ::futimens(fd, times);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
    m_path = path;
    return true;
}

}  // namespace platform
