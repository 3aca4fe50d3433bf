#include "platform/system/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

std::vector<std::string> typedNames(std::string_view text) {
    std::vector<std::string> names;
    if (text.find('"') == std::string_view::npos) {
        const size_t first = text.find_first_not_of(' ');
        if (first != std::string_view::npos)
            names.emplace_back(text.substr(first, text.find_last_not_of(' ') - first + 1));
        return names;
    }
    for (size_t open = text.find('"'); open != std::string_view::npos;) {
        const size_t close = text.find('"', open + 1);
        if (close == std::string_view::npos) break;
        if (close > open + 1) names.emplace_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return names;
}

std::string typedFileName(const std::string& typed, std::string_view defaultExtension,
                          bool (*exists)(const std::string& path)) {
    if (defaultExtension.empty() || exists(typed) || !splitPath(typed).ext.empty()) return typed;
    return typed + "." + std::string(defaultExtension);
}

PathParts splitPath(std::string_view path) {
    PathParts parts;
    size_t slash = path.rfind('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.dir = std::string(path.substr(0, nameStart));
    std::string_view rest = path.substr(nameStart);
    size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = std::string(rest);
    } else {
        parts.name = std::string(rest.substr(0, dot));
        parts.ext = std::string(rest.substr(dot));
    }
    return parts;
}

std::string mergePath(const PathParts& parts) {
    std::string out = parts.drive + parts.dir;
    if (!parts.dir.empty() && out.back() != '/') out += '/';
    out += parts.name;
    if (!parts.ext.empty()) {
        if (parts.ext.front() != '.') out += '.';
        out += parts.ext;
    }
    return out;
}

std::optional<std::string> fullPath(std::string_view path, std::string_view base) {
    std::string joined;
    if (!path.empty() && path.front() == '/') {
        joined = std::string(path);
    } else {
        if (base.empty() || base.front() != '/') return std::nullopt;
        joined = std::string(base) + "/" + std::string(path);
    }
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view p : parts) out.append("/").append(p);
    if (out.empty()) out = "/";
    // A path that named a folder with a trailing separator keeps it.
    if (!path.empty() && path.back() == '/' && out.back() != '/') out += '/';
    return out;
}

std::optional<std::string> absolutePath(std::string_view path, std::string_view base) {
    std::string joined;
    if (!path.empty() && path.front() == '/') {
        joined = std::string(path);
    } else {
        if (base.empty() || base.front() != '/') return std::nullopt;
        joined = std::string(base) + "/" + std::string(path);
    }
    std::string out;  // the components so far, each after a "/"
    std::string_view rest = joined;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (out.empty()) continue;  // "/.." is "/"
            // Only a real folder may be taken off with its "..": after a link the kernel goes
            // up from where the link leads, and after anything else the name cannot be opened.
            const size_t last = out.rfind('/');
            struct stat st;
            if (std::string_view(out).substr(last + 1) != ".." && ::lstat(out.c_str(), &st) == 0 &&
                S_ISDIR(st.st_mode)) {
                out.resize(last);
                continue;
            }
        }
        out.append("/").append(part);
    }
    if (out.empty()) out = "/";
    // A path that named a folder with a trailing separator keeps it.
    if (!path.empty() && path.back() == '/' && out.back() != '/') out += '/';
    return out;
}

std::string_view fileTitle(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

namespace {

// The length in bytes of the UTF-8 character that starts at `at`: 1 for a byte that starts
// no complete character, so that any name can be matched.
size_t characterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

// Walks the pattern once, keeping every position in the name that the pattern so far can
// reach. A literal byte steps one byte, while "?" and "*" step whole characters, so a star may
// need to resume inside a character that an earlier literal entered: tracking all positions
// keeps that exact where a single backtracking star would miss it.
bool globMatch(std::string_view name, std::string_view pattern) {
    std::vector<char> reached(name.size() + 1, 0), next(name.size() + 1, 0);
    reached[0] = 1;
    for (const char token : pattern) {
        if (token == '*') {
            // Any run of characters: sweep forwards so that each step extends the last.
            for (size_t n = 0; n < name.size(); ++n)
                if (reached[n]) reached[n + characterLength(name, n)] = 1;
            continue;
        }
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t n = 0; n < name.size(); ++n) {
            if (!reached[n]) continue;
            if (token == '?') {
                next[n + characterLength(name, n)] = 1;
                any = true;
            } else if (token == name[n]) {
                next[n + 1] = 1;
                any = true;
            }
        }
        if (!any) return false;
        reached.swap(next);
    }
    return reached[name.size()] != 0;
}

}  // namespace

bool wildcardMatch(std::string_view name, std::string_view pattern) {
    if (globMatch(name, pattern)) return true;
    // "readme.*" also finds "readme": a name without an extension matches an empty one.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return globMatch(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

std::vector<std::string> findFiles(const std::string& folder, std::string_view pattern) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    std::string prefix = folder.empty() ? std::string() : folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    while (struct dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.' || !wildcardMatch(name, pattern)) continue;
        if (isRegularFile(prefix + std::string(name))) names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> dataDirectories(std::string_view dataHome, std::string_view home,
                                         std::string_view dataDirs) {
    std::vector<std::string> folders;
    if (!dataHome.empty())
        folders.emplace_back(dataHome);
    else if (!home.empty())
        folders.push_back(std::string(home) + (home.back() == '/' ? "" : "/") + ".local/share");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    while (!dataDirs.empty()) {
        const size_t colon = dataDirs.find(':');
        const std::string_view dir = dataDirs.substr(0, colon);
        if (!dir.empty()) folders.emplace_back(dir);
        if (colon == std::string_view::npos) break;
        dataDirs.remove_prefix(colon + 1);
    }
    return folders;
}

std::vector<std::string> dataDirectories() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value ? value : "");
    };
    return dataDirectories(variable("XDG_DATA_HOME"), variable("HOME"), variable("XDG_DATA_DIRS"));
}

std::string homeFromUserDatabase() {
    passwd entry;
    passwd* user = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &user) == 0 && user && user->pw_dir &&
        user->pw_dir[0] == '/')
        return user->pw_dir;
    return {};
}

}  // namespace platform
