#include "platform/printing/output_sinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace platform {

namespace {

// The folder a path names its file in: "." for a bare name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string NamedFileSink::hiddenStem() const {
    return folderOf(m_path) + "/." + std::string(fileTitle(m_path)) + "." +
           std::to_string(::getpid());
}

bool NamedFileSink::open(std::string_view /*title*/, std::string& tempPath, std::string& error) {
    const std::string folder = folderOf(m_path);
    if (isDirectory(m_path)) {
        error = m_path + ": " + errorText(EISDIR);
        return false;
    }
    // The mode follows the umask, as for any file the user makes.
    return openTemporary(folder, 0666, tempPath, error, [&](std::string& path, std::string& why) {
        const std::string stem = hiddenStem();
        for (int n = 0; n < 1000; ++n) {
            std::string name = stem + "." + std::to_string(n) + ".part";
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                path = name;
                return true;
            }
            if (errno != EEXIST) break;
        }
        why = folder + ": " + errorText(errno);
        return false;
    });
}

bool NamedFileSink::deliver(const std::string& tempPath, std::string_view /*title*/, int /*pages*/,
                            std::string& destination, std::string& error) {
    std::string named = tempPath;
    if (unnamedFile() >= 0) {
        // The unnamed file gets a hidden name beside the target first, then takes the
        // target's place in one step, so that a reader sees the old file or the new one.
        const std::string stem = hiddenStem();
        for (int n = 0;; ++n) {
            named = stem + "." + std::to_string(n) + ".part";
            if (::linkat(AT_FDCWD, tempPath.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) ==
                0)
                break;
            if (errno != EEXIST || n == 1000) {
                error = m_path + ": " + errorText(errno);
                discard(tempPath);
                return false;
            }
        }
    }
    const bool moved = ::rename(named.c_str(), m_path.c_str()) == 0;
    if (!moved) {
        error = m_path + ": " + errorText(errno);
        ::unlink(named.c_str());
    }
    discard(tempPath);
    if (moved) destination = m_path;
    return moved;
}

bool StandardOutputSink::open(std::string_view /*title*/, std::string& tempPath,
                              std::string& error) {
    return openPrivateTemporary("reamwise-out", tempPath, error);
}

bool StandardOutputSink::deliver(const std::string& tempPath, std::string_view /*title*/,
                                 int /*pages*/, std::string& destination, std::string& error) {
    const int fd =
        unnamedFile() >= 0 ? unnamedFile() : ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    bool sent = fd >= 0;
    if (!sent) error = tempPath + ": " + errorText(errno);
    char buffer[64 * 1024];
    for (off_t offset = 0; sent;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) break;
        if (n < 0) {
            error = tempPath + ": " + errorText(errno);
            sent = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(STDOUT_FILENO, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                error = "standard output: " + errorText(errno);
                sent = false;
                break;
            }
            done += w;
        }
        offset += n;
    }
    if (fd >= 0 && fd != unnamedFile()) ::close(fd);
    discard(tempPath);
    if (sent) destination = "standard output";
    return sent;
}

std::string outputFileProblem(const std::string& path) {
    if (isDirectory(path)) return errorText(EISDIR);
    const std::string folder = folderOf(path);
    std::string why = folderError(folder);
    if (why.empty() && ::access(folder.c_str(), W_OK) != 0) why = errorText(errno);
    return why.empty() ? why : folder + ": " + why;
}

}  // namespace platform
