// Noticing that the previewed file changed or went away.
#pragma once

#include <optional>
#include <string>

#include "platform/system/files.h"

/// What became of a watched file since it was last looked at.
enum class FileChange {
    Same,     ///< as it was
    Changed,  ///< its size or modification time differ (or it came back)
    Gone,     ///< it cannot be found or read any more
};

/// Watches one file by its stamp (size and modification time).
class FileWatch {
  public:
    /// Watches the file at `path` as it is now.
    void watch(const std::string& path);
    /// The watched path.
    const std::string& path() const { return m_path; }
    /// How the file stands now against the last look; the look is remembered.
    FileChange check();

  private:
    std::string m_path;
    std::optional<platform::FileStamp> m_stamp;
};
