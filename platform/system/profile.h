#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// The largest settings file that is read or written: a file of megabytes holds no settings,
/// and reading one must cost neither the time nor the memory it would take.
constexpr std::uint64_t kMaxSettingsBytes = 1u << 20;

/// A settings store: named sections of "key=value" lines, section and key names matched
/// without regard to case.
class Profile {
  public:
    virtual ~Profile() = default;

    /// The value of `key` in `section`, or `fallback` when the file, section or key is missing.
    virtual std::string readString(std::string_view section, std::string_view key,
                                   std::string_view fallback) const = 0;

    /// Replaces (or adds) one key's value; every other line stays. False when it could not
    /// be written; the file is then unchanged.
    virtual bool writeString(std::string_view section, std::string_view key,
                             std::string_view value) = 0;

    /// Where the settings are kept, for messages: a file's path, or empty when they have no
    /// place a user could look at.
    virtual std::string location() const = 0;

    /// Why the last write failed, for messages (empty after a successful one, or when the
    /// store cannot say).
    virtual std::string lastError() const = 0;

    /// The signed decimal number at the start of the value (0 when there is none), or
    /// `fallback` when the key is missing. Saturates at the limits of int.
    int readInt(std::string_view section, std::string_view key, int fallback) const;
};

/// The number at the start of `text` the way profile integers are read: optional blanks,
/// an optional sign, decimal digits; 0 when there are none. Saturates at the limits of int.
int parseProfileInt(std::string_view text);

/// A profile kept in one INI file. Every write is atomic (a temporary file in the same
/// folder renamed over the old one) and serialised against other processes by an advisory
/// lock, so a crash or a second instance never leaves a file half written or loses a key.
/// The lock is held on "<file>.lock" beside the file, which stays there between writes. A
/// file that is a symbolic link stays one: writes go to the file it leads to.
class IniFile : public Profile {
  public:
    explicit IniFile(std::string path) : m_path(std::move(path)) {}

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const override;
    bool writeString(std::string_view section, std::string_view key,
                     std::string_view value) override;

    /// The file's path.
    std::string location() const override { return m_path; }
    std::string lastError() const override { return m_lastError; }

  private:
    std::string m_path;
    std::string m_lastError;
};

/// Settings read once from an INI file's text: every read answers from that text, however the
/// file changes afterwards, so that a series of reads costs one reading of the file and
/// agrees with itself. Writing is refused.
class IniSnapshot : public Profile {
  public:
    explicit IniSnapshot(std::string text = {}) : m_text(std::move(text)) {}

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const override;
    bool writeString(std::string_view, std::string_view, std::string_view) override {
        return false;
    }
    /// A snapshot belongs to no file, and every write to it is refused.
    std::string location() const override { return {}; }
    std::string lastError() const override { return "these settings are read-only"; }

    const std::string& text() const { return m_text; }

  private:
    std::string m_text;
};

/// Reads the INI file at `path` once, never waiting on a FIFO. A missing file gives empty
/// settings with `error` empty; one that cannot be read (a folder, a FIFO, no permission, more
/// than kMaxSettingsBytes) gives empty settings and `error` ("<path>: <reason>").
IniSnapshot loadIniFile(const std::string& path, std::string& error);

/// Looks `key` up in INI text (a byte-order mark at its start is skipped). Returns false when
/// the section or key is absent.
bool findIniValue(std::string_view text, std::string_view section, std::string_view key,
                  std::string& value);

/// True when `key` in `section` can be stored with `value` in INI text so that it reads back
/// as written: no line break in any of them, no blank at either end of the names, no "]" in
/// the section, and a key that is not empty, holds no "=" and starts with neither ";" nor "[".
bool storableIniEntry(std::string_view section, std::string_view key, std::string_view value);

/// The INI text with `key` in `section` set to `value`, keeping every other line as it was.
/// A value with blanks at an end, or enclosed in quotes, is written in double quotes so that
/// it reads back unchanged.
/// Creates the section (at the end) and the key (at the end of its section) as needed.
std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

/// The folder the profile files live in: $XDG_CONFIG_HOME when it is an
/// absolute path, else .config in the user's home ($HOME when absolute, else the home the
/// user database gives). Empty when the user has no home at all.
std::string profileDirectory();

/// Full path of a profile file named without a directory, such as "quill.ini"; empty when
/// there is no profile folder.
std::string profilePath(std::string_view fileName);

}  // namespace platform
