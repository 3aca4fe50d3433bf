/*
 * Turns document titles into file names and manages the temporary file a document is written to.
 * openTemporary prefers an unnamed file from openUnnamedFile and otherwise creates a hidden .part
 * file. deliver hard-links the file to the first free "<title>.pdf" name, and discard removes it.
 */
#include "platform/print_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace platform {

std::string safeFileName(std::string_view title) {
    std::string name;
    // Every byte is kept except "/" and control bytes, so "a/b" becomes "a_b". An empty title and
    // "." or ".." all give npos and become "listing".
    for (char c : title) name += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (name.find_first_not_of('.') == std::string::npos) name = "listing";
    if (name.size() > 200) name.resize(200);  // leaves room for " (n).pdf" in a 255-byte name
    return name;
}

TemporaryFileSink::~TemporaryFileSink() {
    if (m_unnamed >= 0) ::close(m_unnamed);
}

bool TemporaryFileSink::openTemporary(
    const std::string& folder, unsigned mode, std::string& tempPath, std::string& error,
    const std::function<bool(std::string& path, std::string& error)>& makeNamed) {
    // Closes any descriptor left by an earlier open so it does not leak. The named fallback runs
    // only when openUnnamedFile failed without reporting an error.
    if (m_unnamed >= 0) ::close(m_unnamed);
    m_unnamed = openUnnamedFile(folder, mode, tempPath, error);
    if (m_unnamed >= 0) return true;
    return error.empty() && makeNamed(tempPath, error);
}

void TemporaryFileSink::discard(const std::string& tempPath) {
    if (m_unnamed >= 0) {
        ::close(m_unnamed);  // an unnamed file goes with its last descriptor
        m_unnamed = -1;
        return;
    }
    ::unlink(tempPath.c_str());
}

bool FolderSink::open(std::string_view title, std::string& tempPath, std::string& error) {
    // The mode follows the umask, as for any file the user makes.
    return openTemporary(m_folder, 0666, tempPath, error, [&](std::string& path, std::string& why) {
        // A hidden name of our own, created exclusively.
        const std::string stem =
            m_folder + "/." + safeFileName(title) + "." + std::to_string(::getpid());
        for (int n = 0; n < 1000; ++n) {
            std::string name = stem + "." + std::to_string(n) + ".part";
            // O_EXCL makes each attempt create a new file and never reuse an existing one. Only
            // EEXIST moves on to the next number; any other error ends the search.
            int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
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
    // Names run from "<title>.pdf" through "<title> (9999).pdf". With Report.pdf taken, the
    // document becomes "Report (2).pdf".
    for (int n = 1; n < 10000; ++n) {
        std::string name = n == 1 ? base + ".pdf" : base + " (" + std::to_string(n) + ").pdf";
        // A link fails when the name is taken, so an existing file is never replaced.
        if (::linkat(AT_FDCWD, tempPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            discard(tempPath);
            destination = name;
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
