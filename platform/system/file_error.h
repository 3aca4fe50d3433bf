#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// A file that cannot be opened or read. Carries the path and the system's reason.
class FileError : public std::runtime_error {
  public:
    FileError(std::string path, int code, const std::string& reason)
        : std::runtime_error(path + ": " + reason),
          m_path(std::move(path)),
          m_reason(reason),
          m_code(code) {}

    const std::string& path() const { return m_path; }
    /// Why, in words: the system's text for the error.
    const std::string& reason() const { return m_reason; }
    /// The errno code, or 0 when the reason is not a system error.
    int code() const { return m_code; }

  private:
    std::string m_path;
    std::string m_reason;
    int m_code;
};

}  // namespace platform
