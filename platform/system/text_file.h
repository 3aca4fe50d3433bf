#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

/// A file read as text, line by line, in text mode: a carriage return followed by a line
/// feed reads as a line feed (so CR LF files list like any other), every other byte (NUL and
/// Ctrl+Z among them) reads as itself, and one read delivers at most `limit - 1` characters. Reads
/// are buffered, so a line costs no system call and no allocation.
///
/// What is read is the file as it was when it was opened: its size then is where it ends
/// (a file that was empty is read as empty, whatever is added later), and a file that is cut
/// short, grows or is rewritten before it has been read in full throws FileError rather than
/// mix two versions. (A file replaced by another under its name is read as it was.) Only the
/// kernel's own files (/proc, /sys), which show no size, are read to their end as they come.
class TextFile {
  public:
    /// Opens `path` for reading. Throws FileError when it cannot be opened or is no regular
    /// file (a folder, a FIFO, a device, a socket), without waiting on any of them.
    explicit TextFile(const std::string& path);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    /// Reads the next line into `buffer` (NUL-terminated): the characters up to and including
    /// the next line feed, but at most `limit - 1` of them. Returns false at the end of the
    /// file (nothing read). Throws FileError when a read fails or the file changed.
    bool readLine(char* buffer, std::size_t limit);
    /// Reads as readLine() does and returns the number of characters read (0 at the end of
    /// the file): a line longer than `limit - 1` comes in several parts, the last of which
    /// ends in its line feed (unless the file ends first). NUL bytes are read like others.
    std::size_t readLinePart(char* buffer, std::size_t limit);

    /// Reads the next `size` characters at most into `buffer` (not NUL-terminated), across
    /// line ends, in text mode as readLine() reads; returns how many were read, 0 at the end
    /// of the file. Throws FileError when a read fails or the file changed.
    std::size_t readText(char* buffer, std::size_t size);

    /// The file's first block (64 KB at most) as it is on disk, before any text-mode reading;
    /// call it before reading anything. Throws FileError when it cannot be read.
    std::string_view firstBlock();
    /// True when the first block holds the whole file.
    bool firstBlockIsWhole() const { return m_read >= m_size && m_snapshot; }

    /// Bytes of the file consumed so far, and the file's size when it was opened.
    std::uint64_t position() const { return m_consumed; }
    std::uint64_t size() const { return m_size; }
    /// The file's last-modification time, as it was when the file was opened.
    std::time_t modificationTime() const { return m_modified; }

  private:
    /// The next raw byte, or -1 at the end of the file.
    int next();
    int peek();
    bool fill();
    /// Throws FileError when the file's size or modification time is not what it was.
    void checkUnchanged() const;

    std::string m_path;
    int m_fd = -1;
    bool m_ended = false;  // the end of the file was reached
    std::uint64_t m_size = 0;
    std::time_t m_modified = 0;
    long m_modifiedNs = 0;
    bool m_snapshot = false;   // read up to the size at the opening, unchanged
    std::uint64_t m_read = 0;  // bytes read from the file
    std::uint64_t m_consumed = 0;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    char m_buf[64 * 1024];
};

}  // namespace platform
