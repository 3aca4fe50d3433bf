#include "platform/printing/print_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/system/files.h"

namespace platform {

std::string safeFileName(std::string_view title) {
    std::string name;
    for (char c : title) name += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (name.find_first_not_of('.') == std::string::npos) name = "listing";
    // 200 bytes leave room for " (n).pdf" in a 255-byte name; the cut falls between two
    // characters, never inside one.
    if (name.size() > 200) {
        size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return name;
}

namespace {

// The process number in a part file's name ".<title>.<pid>.<n>.part", or 0 when the name is
// not of that form.
pid_t partFileOwner(std::string_view name) {
    constexpr std::string_view kSuffix = ".part";
    if (name.size() < 2 || name.front() != '.' || name.size() <= kSuffix.size() ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    name.remove_suffix(kSuffix.size());
    auto lastNumber = [&name]() -> std::string_view {
        size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
        std::string_view digits = name.substr(dot + 1);
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
        name = name.substr(0, dot);
        return digits;
    };
    if (lastNumber().empty()) return 0;   // the document's number
    std::string_view pid = lastNumber();  // the process's
    if (pid.empty() || pid.size() > 9 || name.size() < 2) return 0;
    return pid_t(std::stol(std::string(pid)));
}

}  // namespace

int removeStalePartFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const uid_t me = ::getuid();
    while (struct dirent* entry = ::readdir(dir)) {
        const pid_t owner = partFileOwner(entry->d_name);
        // Its writer is gone only when no process has that number any more.
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + "/" + entry->d_name;
        // Only a file of this user's that holds a PDF document or nothing yet, never through a
        // link, and none that a writer on another machine (sharing the folder) holds locked.
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        char head[5];
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me &&
            (st.st_size == 0 || (::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
                                 std::string_view(head, sizeof head) == "%PDF-")) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

TemporaryFileSink::~TemporaryFileSink() {
    if (m_unnamed >= 0) ::close(m_unnamed);
}

bool TemporaryFileSink::openTemporary(
    const std::string& folder, unsigned mode, std::string& tempPath, std::string& error,
    const std::function<bool(std::string& path, std::string& error)>& makeNamed) {
    if (m_unnamed >= 0) ::close(m_unnamed);
    m_unnamed = openUnnamedFile(folder, mode, tempPath, error);
    if (m_unnamed >= 0) return true;
    return error.empty() && makeNamed(tempPath, error);
}

bool TemporaryFileSink::openPrivateTemporary(const char* stem, std::string& tempPath,
                                             std::string& error) {
    const std::string folder = temporaryFolder();
    // For this user only: a listing may be private.
    return openTemporary(folder, 0600, tempPath, error, [&](std::string& path, std::string& why) {
        std::string pattern = folder + "/" + stem + "-XXXXXX";  // mkstemp makes it 0600 too
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            why = pattern + ": " + errorText(errno);
            return false;
        }
        ::close(fd);
        path = pattern;
        return true;
    });
}

void TemporaryFileSink::discard(const std::string& tempPath) {
    if (m_unnamed >= 0) {
        ::close(m_unnamed);  // an unnamed file goes with its last descriptor
        m_unnamed = -1;
        return;
    }
    ::unlink(tempPath.c_str());
}

FolderSink::~FolderSink() {
    if (m_partLock >= 0) ::close(m_partLock);
}

void FolderSink::discard(const std::string& tempPath) {
    TemporaryFileSink::discard(tempPath);
    if (m_partLock >= 0) ::close(m_partLock);
    m_partLock = -1;
}

bool FolderSink::open(std::string_view title, std::string& tempPath, std::string& error) {
    // The mode follows the umask, as for any file the user makes.
    return openTemporary(m_folder, 0666, tempPath, error, [&](std::string& path, std::string& why) {
        // Part files that a run killed before it could remove them left here are cleared.
        removeStalePartFiles(m_folder);
        // A hidden name of our own, created exclusively, and held locked while it is written
        // so that no other run takes it for one left behind.
        const std::string stem =
            m_folder + "/." + safeFileName(title) + "." + std::to_string(::getpid());
        for (int n = 0; n < 1000; ++n) {
            std::string name = stem + "." + std::to_string(n) + ".part";
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                (void)::flock(fd, LOCK_EX | LOCK_NB);
                if (m_partLock >= 0) ::close(m_partLock);
                m_partLock = fd;
                path = name;
                return true;
            }
            if (errno != EEXIST) break;
        }
        why = m_folder + ": " + errorText(errno);
        return false;
    });
}

bool FolderSink::deliver(const std::string& tempPath, std::string_view title, int /*pages*/,
                         std::string& destination, std::string& error) {
    const std::string base = m_folder + "/" + safeFileName(title);
    // The plain name is tried first, then the numbers after the last one this sink gave the
    // name (those before it were taken), so that many documents of one name cost two tries
    // each, not one for each document before.
    int& next = m_nextNumber[base];
    for (int n = 1; n < 10000; n = n == 1 ? std::max(next, 2) : n + 1) {
        std::string name = n == 1 ? base + ".pdf" : base + " (" + std::to_string(n) + ").pdf";
        // A link fails when the name is taken, so an existing file is never replaced.
        if (::linkat(AT_FDCWD, tempPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            discard(tempPath);
            destination = name;
            next = n + 1;
            return true;
        }
        if (errno != EEXIST) {
            error = name + ": " + errorText(errno);
            discard(tempPath);
            return false;
        }
    }
    error = base + ".pdf: no free file name";
    discard(tempPath);
    return false;
}

std::string FolderSink::shownName(std::string_view title, const std::string& /*tempPath*/) const {
    return m_folder + "/" + safeFileName(title) + ".pdf";
}

}  // namespace platform
