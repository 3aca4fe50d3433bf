#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// Reads a whole (small) file into `text`. False when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& text);

/// Rewrites `path` as `change(old contents)` (old contents empty when the file is missing),
/// holding an advisory lock on "<path>.lock" against other writers, through a temporary file
/// in the same folder that is synced and renamed over the old one. The folder is created
/// when missing. On failure the file is unchanged and `error` says why.
bool updateFileAtomically(const std::string& path,
                          const std::function<std::string(const std::string&)>& change,
                          std::string& error);

/// The last-modification time of a file, or nothing when it cannot be read.
std::optional<std::time_t> modificationTime(const std::string& path);

/// What tells one version of a file from another: its size and modification time.
struct FileStamp {
    std::uint64_t size = 0;    ///< bytes
    std::time_t modified = 0;  ///< seconds
    long modifiedNs = 0;       ///< nanoseconds within the second
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path`, or nothing when it cannot be read (missing, no access).
std::optional<FileStamp> fileStamp(const std::string& path);

/// True when something (a file, a folder, ...) exists at `path`.
bool pathExists(const std::string& path);

/// True when `path` is a folder.
bool isDirectory(const std::string& path);

/// The process's current folder, or empty when it cannot be read.
std::string currentDirectory();

/// Opens a new file without a name in `folder` (O_TMPFILE), with permissions `mode` less the
/// umask, and returns its descriptor with a path that reaches it (/proc/self/fd/N). Returns -1
/// with `error` empty when the file system cannot make unnamed files (the caller then makes a
/// named one), or -1 with the reason when the folder refuses.
int openUnnamedFile(const std::string& folder, unsigned mode, std::string& path,
                    std::string& error);

/// The text of errno code `code`, as strerror gives it.
std::string errorText(int code);

}  // namespace platform
