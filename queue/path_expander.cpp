#include "queue/path_expander.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"

PathExpander::PathExpander() : m_base(platform::currentDirectory()) {}

std::vector<std::string> PathExpander::expandPattern(std::string_view pattern) const {
    std::vector<std::string> result;
    if (pattern.empty() || (m_base.empty() && pattern.front() != '/')) return result;

    // The shell has usually expanded the arguments already: a name that exists is that name
    // alone, whatever it is, not a pattern that could also pick up its siblings (Makefile
    // beside Makefile.am, docs.bak beside the folder docs). Only a regular file is queued.
    if (auto full = platform::absolutePath(pattern, m_base);
        full && pattern.back() != '/' && platform::nameExists(*full)) {
        if (platform::isRegularFile(*full)) result.push_back(*full);
        return result;
    }

    platform::PathParts parts = platform::splitPath(pattern);
    std::string base = m_base;
    if (!base.empty() && base.back() != '/') base += '/';
    if (parts.dir.empty())
        parts.dir = base;
    else if (parts.dir.front() != '/')
        parts.dir = base + parts.dir;
    if (parts.name.empty()) parts.name = "*";
    if (parts.ext.empty()) parts.ext = ".*";

    for (const std::string& found : platform::findFiles(
             parts.dir, parts.name + (parts.ext.front() == '.' ? "" : ".") + parts.ext)) {
        platform::PathParts match = platform::splitPath(found);
        match.dir = parts.dir;
        if (auto full = platform::absolutePath(platform::mergePath(match), "/"))
            result.push_back(*full);
    }
    return result;
}

std::optional<std::string> PathExpander::resolveExisting(std::string_view name) {
    auto full = platform::absolutePath(name, platform::currentDirectory());
    if (full && platform::pathExists(*full)) return full;
    return std::nullopt;
}
