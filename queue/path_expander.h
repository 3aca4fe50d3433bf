#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Turns command-line arguments and dialog names into full paths, relative to the current
/// folder at the time the expander was made.
class PathExpander {
  public:
    /// The base is the process's current folder now (empty when it cannot be read).
    PathExpander();
    explicit PathExpander(std::string base) : m_base(std::move(base)) {}

    /// Full paths of the regular files `pattern` names, with any ".." after a linked folder
    /// kept as typed so that they open what the shell would. An argument that names anything
    /// that exists gives that alone: the file, or nothing when it is no regular file (a
    /// folder, a FIFO). Otherwise it is a wildcard pattern: a missing name means
    /// "*", a missing extension ".*" (so "readme" finds readme and readme.*), a folder with a
    /// trailing "/" lists its files; folders and hidden files never match.
    std::vector<std::string> expandPattern(std::string_view pattern) const;

    /// The full path of `name` (relative to the current folder) when something exists there.
    static std::optional<std::string> resolveExisting(std::string_view name);

    const std::string& base() const { return m_base; }

  private:
    std::string m_base;
};
