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

std::optional<FileError> faultAt(const std::string& path) {
    struct stat st;
    return fault(path, ::stat(path.c_str(), &st) == 0 ? 0 : errno, st);
}

}  // namespace

std::string whyNotRegularFile(const std::string& path) {
    auto why = faultAt(path);
    return why ? why->reason() : std::string();
}

int openRegularFile(const std::string& path, struct stat& status) {
    // Look before opening: opening a FIFO waits for a writer, and opening a device may act.
    if (auto why = faultAt(path)) throw *why;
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
    // Reads of a regular file do not wait anyway; they are made blocking as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void readRegularFile(const std::string& path, std::string& text) {
    struct stat st;
    Fd f(openRegularFile(path, st));
    text.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            throw FileError(path, code, errorText(code));
        }
        if (n == 0) return;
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

bool updateFileAtomically(const std::string& path,
                          const std::function<std::string(const std::string&)>& change,
                          std::string& error) {
    auto fail = [&](const std::string& what) {
        error = what + ": " + errorText(errno);
        return false;
    };
    const std::string folder = folderOf(path);
    if (!makeFolders(folder)) return fail(folder);

    // The lock file stays between writes: it is what every writer locks, so it is never
    // removed while another writer may be waiting for it.
    Fd lock(openLockFile(path + ".lock", error));
    if (lock.fd < 0) return false;
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR) return fail(path + ".lock");

    std::string old;
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        try {
            readRegularFile(path, old);
        } catch (const FileError& e) {
            error = e.what();
            return false;
        }
    }
    const std::string updated = change(old);

    // One temporary name per file: writers are serialised by the lock, so a temporary file
    // left by a writer that was killed is simply replaced by the next one.
    size_t slash = path.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                       "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    {
        Fd out(createTemporary(temp, exists ? (st.st_mode & 07777) : 0644));
        if (out.fd < 0) return fail(temp);
        if (exists) (void)::fchmod(out.fd, st.st_mode & 07777);
        if (!writeAll(out.fd, updated) || ::fsync(out.fd) != 0) {
            int saved = errno;
            ::unlink(temp.c_str());
            errno = saved;
            return fail(temp);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(path);
    }
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) (void)::fsync(dir.fd);
    error.clear();
    return true;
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
