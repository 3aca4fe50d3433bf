#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace platform {

/// What tells one file from another, whichever name (or link) leads to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// Opens `path` for reading without ever waiting: a FIFO or a device is refused before it is
/// opened, never opened for a read that may not end. Returns the descriptor of the regular
/// file (close-on-exec) with its status in `status`. Throws FileError with the system's
/// reason (EISDIR for a folder), or what the file is when it is of another kind.
int openRegularFile(const std::string& path, struct stat& status);

/// Why `path` cannot be read as a regular file: the system's reason, or what it is instead
/// ("is a FIFO, not a regular file"). Empty when it is a regular file, whose identity then
/// goes to `identity` when one is given. Never opens it.
std::string whyNotRegularFile(const std::string& path, FileIdentity* identity = nullptr);

/// What a file of type `mode` (a stat mode) is, when it is neither a regular file nor a
/// folder: "is a FIFO, not a regular file" and the like. Empty for a file or a folder.
std::string notRegularReason(mode_t mode);

/// Reads a whole (small) file into `text`. False when it cannot be opened or read, or is no
/// regular file.
bool readWholeFile(const std::string& path, std::string& text);

/// No limit on the size of a file read.
constexpr std::uint64_t kAnySize = UINT64_MAX;

/// Reads the whole regular file at `path` into `text`. Throws FileError as openRegularFile
/// does, or when a read fails, or (code EFBIG) when it holds more than `maxBytes`: then it is
/// not read at all.
void readRegularFile(const std::string& path, std::string& text, std::uint64_t maxBytes = kAnySize);

/// "is larger than N KiB" or "... MiB": the reason readRegularFile gives for a file over
/// `maxBytes`.
std::string tooLargeReason(std::uint64_t maxBytes);

/// The file a write to `path` goes to: through symbolic links to the file they lead to, so
/// that a link stays a link, even one that leads to a file not made yet. `path` itself when it
/// is no link. Nothing, with `error`, when a link leads into a folder that does not exist or
/// the links go round in a loop.
std::optional<std::string> linkTarget(const std::string& path, std::string& error);

/// Rewrites `path` as `change(old contents)` (old contents empty when the file is missing),
/// holding an advisory lock on "<path>.lock" against other writers. When `path` is a symbolic
/// link, the file it leads to is rewritten and the link stays; the lock stays beside `path`,
/// where every writer of that name looks. The file is replaced through a temporary file in its
/// folder that is synced and renamed over it, keeping its owner and mode; one with other hard
/// links is rewritten in place instead, so that they all keep seeing it. The folder is created
/// when missing. Neither the lock file nor the temporary file is ever opened through a link
/// planted in its place. A file over `maxBytes` is neither read nor written. On failure the
/// file is unchanged and `error` says why.
bool updateFileAtomically(const std::string& path,
                          const std::function<std::string(const std::string&)>& change,
                          std::string& error, std::uint64_t maxBytes = kAnySize);

/// The identity of the file whose status is `status`.
FileIdentity identityOf(const struct stat& status);

/// The identity of the existing file `path` names (through links), or nothing when there is
/// none or it cannot be reached.
std::optional<FileIdentity> fileIdentity(const std::string& path);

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

/// True when there is an entry named `path`, of any kind: a link that leads nowhere too.
bool nameExists(const std::string& path);

/// Why the folder `folder` cannot be listed (the system's reason); empty when it can.
std::string folderError(const std::string& folder);

/// True when `path` is a folder.
bool isDirectory(const std::string& path);

/// The process's current folder, or empty when it cannot be read.
std::string currentDirectory();

/// Why the process's current folder cannot be read (the system's reason, as when it has been
/// removed); empty when it can.
std::string currentDirectoryError();

/// Opens a new file without a name in `folder` (O_TMPFILE), with permissions `mode` less the
/// umask, and returns its descriptor with a path that reaches it (/proc/self/fd/N). Returns -1
/// with `error` empty when the file system cannot make unnamed files (the caller then makes a
/// named one), or -1 with the reason when the folder refuses.
int openUnnamedFile(const std::string& folder, unsigned mode, std::string& path,
                    std::string& error);

/// The folder for the program's private temporary files: $TMPDIR when set, else /tmp.
std::string temporaryFolder();

/// The text of errno code `code`, as strerror gives it.
std::string errorText(int code);

}  // namespace platform
