#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system/file_error.h"

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder) {
    if (folder.empty() || isDirectory(folder)) return true;
    if (!makeFolders(folderOf(folder))) return false;
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

std::string notRegularReason(mode_t mode) {
    if (S_ISREG(mode) || S_ISDIR(mode)) return {};
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode)) return "is a character device, not a regular file";
    if (S_ISBLK(mode)) return "is a block device, not a regular file";
    return "is not a regular file";
}

namespace {

// Why a file with status `st` (when `code` is 0), or one whose status could not be read
// (errno `code`), is no regular file to read; nothing when it is one.
std::optional<FileError> fault(const std::string& path, int code, const struct stat& st) {
    if (code != 0) return FileError(path, code, errorText(code));
    if (S_ISDIR(st.st_mode)) return FileError(path, EISDIR, errorText(EISDIR));
    if (!S_ISREG(st.st_mode)) return FileError(path, 0, notRegularReason(st.st_mode));
    return std::nullopt;
}

std::optional<FileError> faultAt(const std::string& path, struct stat& st) {
    return fault(path, ::stat(path.c_str(), &st) == 0 ? 0 : errno, st);
}

}  // namespace

FileIdentity identityOf(const struct stat& status) {
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}

std::string whyNotRegularFile(const std::string& path, FileIdentity* identity) {
    struct stat st;
    if (auto why = faultAt(path, st)) return why->reason();
    if (identity) *identity = identityOf(st);
    return {};
}

int openRegularFile(const std::string& path, struct stat& status) {
    // Look before opening: opening a FIFO waits for a writer, and opening a device may act.
    if (auto why = faultAt(path, status)) throw *why;
    // Something else may be put in its place meanwhile: the opening still never waits, and
    // what was opened is checked again.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        throw FileError(path, code, errorText(code));
    }
    if (auto why = fault(path, ::fstat(fd, &status) == 0 ? 0 : errno, status)) {
        ::close(fd);
        throw *why;
    }
    // Reads of a regular file do not wait anyway; they are made blocking as usual. Of the
    // flags F_SETFL sets, the file was opened with O_NONBLOCK alone.
    (void)::fcntl(fd, F_SETFL, 0);
    return fd;
}

std::string tooLargeReason(std::uint64_t maxBytes) {
    if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0)
        return "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return "is larger than " + std::to_string((maxBytes + 1023) >> 10) + " KiB";
}

void readRegularFile(const std::string& path, std::string& text, std::uint64_t maxBytes) {
    struct stat st;
    Fd f(openRegularFile(path, st));
    text.clear();
    auto tooLarge = [&] { return FileError(path, EFBIG, tooLargeReason(maxBytes)); };
    if (std::uint64_t(st.st_size) > maxBytes) throw tooLarge();
    text.reserve(size_t(st.st_size));
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            throw FileError(path, code, errorText(code));
        }
        if (n == 0) return;
        // A file that grows while it is read stops at the limit too.
        if (text.size() + size_t(n) > maxBytes) {
            text.clear();
            throw tooLarge();
        }
        text.append(buf, size_t(n));
    }
}

bool readWholeFile(const std::string& path, std::string& text) {
    try {
        readRegularFile(path, text);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// Opens (creating it when missing) the lock file of a settings file: never through a link in
// its place, and never anything but a regular file.
int openLockFile(const std::string& lockPath, std::string& error) {
    struct stat st;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno;
        error = lockPath + ": " +
                (code == ELOOP && ::lstat(lockPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
                     ? std::string("is a symbolic link, not a lock file")
                     : errorText(code));
        return -1;
    }
    if (auto why = fault(lockPath, ::fstat(fd, &st) == 0 ? 0 : errno, st)) {
        error = why->what();
        ::close(fd);
        return -1;
    }
    return fd;
}

// Creates the temporary file `temp` for writing, exclusively, so that nothing already there
// (a file left by a writer that was killed, or a link planted there) is ever written through:
// what is there is removed (a link itself, not what it points to) and the name made anew.
int createTemporary(const std::string& temp, mode_t mode) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::optional<std::string> linkTarget(const std::string& path, std::string& error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        std::string target = real;
        free(real);
        return target;
    }
    // A link to a file not made yet: follow the links by hand to the name they end at.
    std::string target = path;
    for (int links = 0;; ++links) {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0) break;  // not a link (or nothing there): the file to write
        if (links == 40) {
            error = path + ": " + errorText(ELOOP);
            return std::nullopt;
        }
        const std::string link(buf, size_t(n));
        const size_t slash = target.rfind('/');
        target = (!link.empty() && link.front() == '/') || slash == std::string::npos
                     ? link
                     : target.substr(0, slash + 1) + link;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) {
        error = target + ": " + errorText(errno);
        return std::nullopt;
    }
    std::string resolved = std::string(real) + "/" + target.substr(slash + 1);
    free(real);
    return resolved;
}

namespace {

// Rewrites the open file `fd` with `data` where it is: the same file, so its other names
// (hard links) see the change. Not atomic: used only where replacing would split the links.
bool rewriteInPlace(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    off_t offset = 0;
    while (left > 0) {
        ssize_t n = ::pwrite(fd, p, left, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
        offset += n;
    }
    return ::ftruncate(fd, off_t(data.size())) == 0 && ::fsync(fd) == 0;
}

}  // namespace

bool updateFileAtomically(const std::string& path,
                          const std::function<std::string(const std::string&)>& change,
                          std::string& error, std::uint64_t maxBytes) {
    auto fail = [&](const std::string& what) {
        error = what + ": " + errorText(errno);
        return false;
    };
    if (!makeFolders(folderOf(path))) return fail(folderOf(path));

    // The lock file stays between writes: it is what every writer locks, so it is never
    // removed while another writer may be waiting for it. It is kept beside the name the
    // writers use, even when that name is a link to a file elsewhere.
    Fd lock(openLockFile(path + ".lock", error));
    if (lock.fd < 0) return false;
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR) return fail(path + ".lock");

    const std::optional<std::string> resolved = linkTarget(path, error);
    if (!resolved) return false;
    const std::string& target = *resolved;
    const std::string folder = folderOf(target);

    std::string old;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        try {
            readRegularFile(target, old, maxBytes);
        } catch (const FileError& e) {
            error = e.code() == EFBIG ? path + ": " + e.reason() + "; it is left as it is"
                                      : std::string(e.what());
            return false;
        }
    }
    const std::string updated = change(old);

    if (exists && st.st_nlink > 1) {
        // Other names of the file must keep seeing it: written where it is.
        Fd out(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat now;
        if (out.fd < 0) return fail(target);
        if (::fstat(out.fd, &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
            error = target + ": changed while it was read; it is left as it is";
            return false;
        }
        if (!rewriteInPlace(out.fd, updated)) return fail(target);
        error.clear();
        return true;
    }

    // One temporary name per file: writers are serialised by the lock, so a temporary file
    // left by a writer that was killed is simply replaced by the next one.
    size_t slash = target.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                       "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    {
        Fd out(createTemporary(temp, exists ? (st.st_mode & 07777) : 0644));
        if (out.fd < 0) return fail(temp);
        struct stat made;
        // The file keeps its owner: when that cannot be, it is not replaced at all. Its group
        // is kept where the writer may give it.
        if (exists && ::fstat(out.fd, &made) == 0) {
            if (made.st_uid != st.st_uid && ::fchown(out.fd, st.st_uid, st.st_gid) != 0) {
                const int code = errno;
                ::unlink(temp.c_str());
                error = target + ": its owner could not be kept (" + errorText(code) +
                        "); it is left as it is";
                return false;
            }
            if (made.st_gid != st.st_gid) (void)::fchown(out.fd, uid_t(-1), st.st_gid);
        }
        if (exists) (void)::fchmod(out.fd, st.st_mode & 07777);
        if (!writeAll(out.fd, updated) || ::fsync(out.fd) != 0) {
            int saved = errno;
            ::unlink(temp.c_str());
            errno = saved;
            return fail(temp);
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(target);
    }
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) (void)::fsync(dir.fd);
    error.clear();
    return true;
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return identityOf(st);
}

std::optional<std::time_t> modificationTime(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{std::uint64_t(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool nameExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string folderError(const std::string& folder) {
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.fd >= 0 ? std::string() : errorText(errno);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentDirectory() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string currentDirectoryError() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string() : errorText(errno);
}

int openUnnamedFile(const std::string& folder, unsigned mode, std::string& path,
                    std::string& error) {
    error.clear();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            error = folder + ": " + errorText(errno);
        return -1;
    }
    path = "/proc/self/fd/" + std::to_string(fd);
    if (::access(path.c_str(), W_OK) != 0) {  // no /proc: the file cannot be reached by name
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string errorText(int code) {
    return std::strerror(code);
}

}  // namespace platform
