#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// True when standard input is open and is a pipe, a file or a socket: data to read, not a
/// terminal or a device.
bool standardInputHasData();

/// The most of standard input that is kept for printing: more is no listing anyone reads, and
/// an input without end (/dev/zero, `yes`) must not fill the disk.
constexpr std::uint64_t kMaxStandardInputBytes = std::uint64_t(256) << 20;

/// Standard input read to its end into a private file without a name, so that it can be
/// listed like any file: with its size known, read once, and dated when the run started. At
/// most kMaxStandardInputBytes are kept; an input that holds more is refused whole.
class StandardInputFile {
  public:
    StandardInputFile() = default;
    ~StandardInputFile();
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;

    /// Reads standard input to its end; `cancelled` is asked when a signal interrupts the
    /// reading. False, with the reason, when it cannot be read or kept, is a device other than
    /// a terminal, holds more than kMaxStandardInputBytes, or was cancelled.
    bool read(const std::function<bool()>& cancelled, std::string& error);
    /// The path that reaches the file while this object lives; empty before read().
    const std::string& path() const { return m_path; }

  private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace platform
