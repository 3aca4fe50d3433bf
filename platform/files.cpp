/*
 * POSIX file helpers: whole-file reads, stat queries, an unnamed temporary file, and a locked,
 * crash-safe rewrite. updateFileAtomically does the work in a fixed order. It creates the folder,
 * locks a side file, reads the old text, gets the new text from the caller's function, then
 * writes, syncs and renames a temporary file and syncs the folder. Errors come back as "what:
 * strerror" text built from errno. Cleanup calls that can change errno therefore save and restore
 * it before the message is formed.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    // -1 means there is nothing to close. Copying is deleted so each descriptor is closed exactly
    // once.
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
        // write may take fewer bytes than asked, so the loop resumes where it stopped. An EINTR
        // interruption is retried.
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
    // "a/b" gives "a", "/x" gives "/", and "x" gives ".".
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool makeFolders(const std::string& folder) {
    // Recursion stops at the first folder that already exists, which "." and "/" normally do.
    if (folder.empty() || isDirectory(folder)) return true;
    if (!makeFolders(folderOf(folder))) return false;
    // EEXIST counts as success, for a folder made by another process between the check and mkdir.
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& text) {
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) return false;
    struct stat st;
    // Only regular files are read. A folder or device is reported as a failure.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // `text` is cleared only after open and stat succeed, so an earlier failure leaves it
    // untouched. A read error after this point leaves partial text in it.
    text.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        text.append(buf, size_t(n));
    }
}

bool updateFileAtomically(const std::string& path,
                          const std::function<std::string(const std::string&)>& change,
                          std::string& error) {
    auto fail = [&](const std::string& what) {
        error = what + ": " + errorText(errno);
        return false;
    };
    const std::string folder = folderOf(path);
    if (!makeFolders(folder)) return fail(folder);

    // The lock is on a separate file because `path` itself is replaced by rename. A lock held on
    // the old file would not guard the new one.
    Fd lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (lock.fd < 0) return fail(path + ".lock");
    // flock waits until other writers release the lock, and is retried when a signal interrupts
    // it.
    while (::flock(lock.fd, LOCK_EX) != 0)
        if (errno != EINTR) return fail(path + ".lock");

    std::string old;
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    // A missing file is not an error: `change` then receives an empty string.
    if (exists && !readWholeFile(path, old)) return fail(path);
    const std::string updated = change(old);

    // One temporary name per file: writers are serialised by the lock, so a temporary file
    // left by a writer that was killed is simply overwritten by the next one.
    size_t slash = path.rfind('/');
    // "dir/name" gives "dir/.name.tmp" and "name" gives ".name.tmp". The temporary file lives in
    // the same folder so rename stays within one file system.
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                       "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    {
        Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                      exists ? (st.st_mode & 07777) : 0644));
        if (out.fd < 0) return fail(temp);
        if (exists) (void)::fchmod(out.fd, st.st_mode & 07777);
        if (!writeAll(out.fd, updated) || ::fsync(out.fd) != 0) {
            // unlink may change errno, so the write or sync error is kept for the message.
            int saved = errno;
            ::unlink(temp.c_str());
            errno = saved;
            return fail(temp);
        }
    }
    // Rename replaces the file in one step: readers see either the old text or the new, never a
    // mix.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(path);
    }
    // Syncing the folder makes the rename itself durable. A failure here is ignored, since the
    // file is already in place.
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
    // Nanoseconds are kept so two writes of the same size within one second still give different
    // stamps.
    return FileStamp{std::uint64_t(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool pathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentDirectory() {
    char buf[PATH_MAX];
    // Empty when the current folder has been removed or its path does not fit in PATH_MAX.
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

int openUnnamedFile(const std::string& folder, unsigned mode, std::string& path,
                    std::string& error) {
    error.clear();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(mode));
    if (fd < 0) {
        // These codes mean the kernel or file system cannot make unnamed files. `error` stays
        // empty so the caller can fall back to a named file.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            error = folder + ": " + errorText(errno);
        return -1;
    }
    // This path reaches the file only while `fd` stays open.
    path = "/proc/self/fd/" + std::to_string(fd);
    if (::access(path.c_str(), W_OK) != 0) {  // no /proc: the file cannot be reached by name
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string errorText(int code) {
    return std::strerror(code);
}

}  // namespace platform
