#include "platform/system/profile.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/system/file_error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace platform {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// One line of INI text, without its terminator, and where it starts and ends (terminator
// included) in the whole text.
struct Line {
    std::string_view text;
    size_t begin;
    size_t end;
};

// A UTF-8 byte-order mark that some editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls `visit` with each line of `text` in order, until it returns false; one pass, and no
// copy of the text.
template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
    // A byte-order mark is no part of the first line; it stays where it is when writing.
    size_t pos =
        text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t stop = nl == std::string_view::npos ? text.size() : nl + 1;
        size_t len = (nl == std::string_view::npos ? text.size() : nl) - pos;
        if (!visit(Line{text.substr(pos, len), pos, stop})) return;
        pos = stop;
    }
}

// The section name when the line is a section header.
bool sectionHeader(std::string_view line, std::string_view& name) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return false;
    size_t close = line.find(']');
    name =
        trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// Splits "key=value"; false for comments and lines without "=".
bool keyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return false;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(t.substr(0, eq));
    value = trim(t.substr(eq + 1));
    return true;
}

// Where the section's header and the key within it are (absent when not found), and where
// the section's last key line (or its header) ends.
struct Location {
    std::optional<Line> header;
    std::optional<Line> key;
    size_t endOfSection = 0;
};

Location locate(std::string_view text, std::string_view section, std::string_view key) {
    Location loc;
    bool inside = false;
    forEachLine(text, [&](const Line& line) {
        std::string_view name;
        if (sectionHeader(line.text, name)) {
            if (inside) return false;  // the first section of that name is the one that counts
            if (sameName(name, section)) {
                inside = true;
                loc.header = line;
                loc.endOfSection = line.end;
            }
            return true;
        }
        if (!inside) return true;
        std::string_view k, v;
        if (keyLine(line.text, k, v)) {
            loc.endOfSection = line.end;
            if (!loc.key && sameName(k, key)) loc.key = line;
        }
        return true;
    });
    return loc;
}

std::string_view lineEnding(std::string_view text) {
    size_t nl = text.find('\n');
    return (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

bool writable(std::string_view s) {
    return s.find_first_of("\r\n", 0) == std::string_view::npos;
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// A name reads back as written when it has no blank at either end.
bool unpadded(std::string_view s) {
    return s.empty() || (!blank(s.front()) && !blank(s.back()));
}

// The value as it is written into the file: one that reading would change (blanks at an end
// are trimmed, one pair of enclosing quotes is taken off) is put in double quotes.
std::string storedValue(std::string_view value) {
    const bool padded = !unpadded(value);
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    if (!padded && !quoted) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

}  // namespace

int parseProfileInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

int Profile::readInt(std::string_view section, std::string_view key, int fallback) const {
    static constexpr std::string_view kAbsent =
        "\x01"
        "absent";
    std::string value = readString(section, key, kAbsent);
    return value == kAbsent ? fallback : parseProfileInt(value);
}

bool findIniValue(std::string_view text, std::string_view section, std::string_view key,
                  std::string& value) {
    Location loc = locate(text, section, key);
    if (!loc.key) return false;
    std::string_view k, v;
    keyLine(loc.key->text, k, v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    value.assign(v);
    return true;
}

bool storableIniEntry(std::string_view section, std::string_view key, std::string_view value) {
    return writable(section) && writable(key) && writable(value) && unpadded(section) &&
           section.find(']') == std::string_view::npos && !key.empty() && unpadded(key) &&
           key.front() != ';' && key.front() != '[' && key.find('=') == std::string_view::npos;
}

std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    Location loc = locate(text, section, key);
    std::string_view eol = lineEnding(text);
    std::string entry = std::string(key) + "=" + storedValue(value);
    std::string out;
    out.reserve(text.size() + entry.size() + section.size() + 8);
    if (loc.key) {
        const Line& l = *loc.key;
        size_t content = l.text.size() - (!l.text.empty() && l.text.back() == '\r' ? 1 : 0);
        out.append(text.substr(0, l.begin)).append(entry);
        out.append(text.substr(l.begin + content));
    } else if (loc.header) {
        const size_t at = loc.endOfSection;
        out.append(text.substr(0, at));
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.append(entry).append(eol).append(text.substr(at));
    } else {
        out.append(text);
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.append("[").append(section).append("]").append(eol);
        out.append(entry).append(eol);
    }
    return out;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    std::string text, value;
    try {
        readRegularFile(m_path, text, kMaxSettingsBytes);
    } catch (const FileError&) {
        return std::string(fallback);
    }
    if (!findIniValue(text, section, key, value)) return std::string(fallback);
    return value;
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    m_lastError.clear();
    if (m_path.empty()) {
        m_lastError = "there is no folder to keep the settings in: the user has no home folder";
        return false;
    }
    if (!storableIniEntry(section, key, value)) {
        m_lastError = m_path + ": this section, key or value cannot be stored in an INI file";
        return false;
    }
    // A symbolic link is written through to where it points, so the link itself stays.
    std::string error;
    bool ok = updateFileAtomically(
        m_path, [&](const std::string& old) { return setIniValue(old, section, key, value); },
        error, kMaxSettingsBytes);
    if (!ok) m_lastError = error;
    return ok;
}

std::string IniSnapshot::readString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    std::string value;
    return findIniValue(m_text, section, key, value) ? value : std::string(fallback);
}

IniSnapshot loadIniFile(const std::string& path, std::string& error) {
    error.clear();
    std::string text;
    try {
        readRegularFile(path, text, kMaxSettingsBytes);
    } catch (const FileError& e) {
        if (e.code() == EFBIG)
            error = path + ": " + e.reason() + ", too large for a settings file";
        else if (e.code() != ENOENT)
            error = e.what();
        text.clear();
    }
    return IniSnapshot(std::move(text));
}

std::string profileDirectory() {
    // The XDG rules: an XDG_CONFIG_HOME that is not an absolute path is ignored, and the
    // default is .config in the user's home: $HOME, else the home the user database gives.
    // Never a folder relative to wherever the program runs.
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.config";
    if (const std::string home = homeFromUserDatabase(); !home.empty()) return home + "/.config";
    return {};
}

std::string profilePath(std::string_view fileName) {
    const std::string folder = profileDirectory();
    return folder.empty() ? std::string() : folder + "/" + std::string(fileName);
}

}  // namespace platform
