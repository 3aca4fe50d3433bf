/*
 * Holds a print document in a temporary file and hands it on only once it is complete.
 * NamedFileSink makes that file beside the target and renames it over the target in deliver.
 * StreamSink copies the finished file into the descriptor its subclass's openStream gives: a FIFO,
 * character device or socket (SpecialFileSink) or the standard output. open comes before deliver,
 * and deliver discards the temporary file whether or not it succeeds. isSpecialOutput and
 * outputFileProblem let a caller pick a sink and check a path before a document is drawn.
 */
#include "platform/printing/output_sinks.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace platform {

namespace {

// The folder a path names its file in: "." for a bare name.
std::string folderOf(const std::string& path) {
    // "out.pdf" gives ".", "/out.pdf" gives "/" and "a/b/out.pdf" gives "a/b".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// The pid keeps two processes that print to the same target from taking each other's hidden names;
// callers add a counter and ".part".
std::string NamedFileSink::hiddenStem() const {
    return folderOf(m_target) + "/." + std::string(fileTitle(m_target)) + "." +
           std::to_string(::getpid());
}

bool NamedFileSink::open(std::string_view /*title*/, std::string& tempPath, std::string& error) {
    const std::string folder = folderOf(m_target);
    // A folder at the named path is refused before any temporary file is made.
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
            // Any error other than a taken name ends the search, so `why` reports the error that
            // stopped it; after 1000 clashes it reports the clash.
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
            // A taken name moves on to the next number; any other error, or a clash at number
            // 1000, gives up and discards the temporary file.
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
    // The rename happens within the target's folder; when it fails, the hidden name is removed so
    // that no ".part" file is left behind.
    const bool moved = ::rename(named.c_str(), m_target.c_str()) == 0;
    if (!moved) {
        error = m_path + ": " + errorText(errno);
        ::unlink(named.c_str());
    }
    discard(tempPath);
    // The destination names the path the user gave, not the link target that was replaced.
    if (moved) destination = m_path;
    return moved;
}

bool StreamSink::open(std::string_view /*title*/, std::string& tempPath, std::string& error) {
    return openPrivateTemporary("reamwise-out", tempPath, error);
}

bool StreamSink::deliver(const std::string& tempPath, std::string_view /*title*/, int /*pages*/,
                         std::string& destination, std::string& error) {
    // The unnamed file's own descriptor is read when there is one, else the temporary file is
    // reopened by path; only a descriptor opened here is closed below.
    const int fd =
        unnamedFile() >= 0 ? unnamedFile() : ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    bool sent = fd >= 0;
    if (!sent) error = tempPath + ": " + errorText(errno);
    const int out = sent ? openStream(error) : -1;
    sent = out >= 0;
    const std::string name = shownName({}, tempPath);
    char buffer[64 * 1024];
    // pread reads by offset, so the shared descriptor's file position is never moved.
    for (off_t offset = 0; sent;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) break;
        if (n < 0) {
            error = tempPath + ": " + errorText(errno);
            sent = false;
            break;
        }
        // write may take fewer bytes than asked, so it is repeated until the chunk is written; a
        // failed write breaks only this loop, and the outer loop then stops because `sent` is
        // false.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                error = name + ": " + errorText(errno);
                sent = false;
                break;
            }
            done += w;
        }
        offset += n;
    }
    // A failing close is reported only when every write succeeded; the standard output is never
    // closed, since ownsStream is false for it.
    if (out >= 0 && ownsStream() && ::close(out) != 0 && sent && errno != EINTR) {
        error = name + ": " + errorText(errno);
        sent = false;
    }
    if (fd >= 0 && fd != unnamedFile()) ::close(fd);
    discard(tempPath);
    if (sent) destination = name;
    return sent;
}

int SpecialFileSink::openStream(std::string& error) {
    struct stat st;
    if (::stat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        // A socket cannot be opened; its listener is connected to, as a stream.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // sun_path must hold the path and its terminating NUL, so a path exactly as long as
        // sun_path is refused too.
        if (m_path.size() >= sizeof address.sun_path) {
            error = m_path + ": " + errorText(ENAMETOOLONG);
            if (fd >= 0) ::close(fd);
            return -1;
        }
        std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            error = m_path + ": " + errorText(errno);
            if (fd >= 0) ::close(fd);
            return -1;
        }
        return fd;
    }
    // Never created, truncated or made the controlling terminal: only written into. A FIFO
    // waits here for its reader; a signal ends the wait.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = m_path + ": " + errorText(errno);
        return -1;
    }
    // The descriptor is checked rather than the path, so the check is of the file that was
    // actually opened.
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        // Something else took its place since it was looked at: nothing is written.
        error = m_path + ": " +
                (S_ISREG(st.st_mode) ? std::string("was replaced by a file")
                                     : notRegularReason(st.st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

// The standard output is returned as it is; a failure shows when it is written to.
int StandardOutputSink::openStream(std::string& /*error*/) {
    return STDOUT_FILENO;
}

// stat follows symbolic links, so a link to a FIFO counts as special output.
bool isSpecialOutput(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 &&
           (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode));
}

// A path that does not exist yet gets only the folder check. An existing FIFO, character device or
// socket is accepted without one, since it is written into, not replaced.
std::string outputFileProblem(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return errorText(EISDIR);
        if (S_ISBLK(st.st_mode)) return "is a block device: a document is not written onto one";
        if (!S_ISREG(st.st_mode)) return {};  // written into, never replaced
    }
    const std::string folder = folderOf(path);
    std::string why = folderError(folder);
    if (why.empty() && ::access(folder.c_str(), W_OK) != 0) why = errorText(errno);
    return why.empty() ? why : folder + ": " + why;
}

}  // namespace platform
