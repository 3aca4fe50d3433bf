#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A path cut into its parts. POSIX paths have no drive, so splitPath leaves `drive` empty;
/// mergePath puts whatever it holds in front of the folder.
struct PathParts {
    std::string drive;
    std::string dir;   ///< up to and including the last "/"
    std::string name;  ///< the rest, less the extension
    std::string ext;   ///< from the last "." after the folder, dot included
};

/// Splits a path into folder, name and extension.
PathParts splitPath(std::string_view path);

/// Joins the parts again: a "/" is added after a folder that lacks one, a "." before an
/// extension that lacks one.
std::string mergePath(const PathParts& parts);

/// The absolute form of `path` (relative paths resolved against `base`), with "." and ".."
/// components and repeated separators removed. Nothing when `base` is needed and empty.
std::optional<std::string> fullPath(std::string_view path, std::string_view base);

/// The absolute form of `path` (relative paths resolved against `base`) that names the file the
/// kernel opens for it, written as typed: "." components and repeated separators are removed,
/// and a ".." is removed with the component before it only where that component is a real
/// folder. After a symbolic link (or a name that is no folder) the ".." stays, so that it is
/// read as the kernel reads it. Nothing when `base` is needed and is not absolute.
std::optional<std::string> absolutePath(std::string_view path, std::string_view base);

/// The last component of a path: the file's title.
std::string_view fileTitle(std::string_view path);

/// True when `name` matches the wildcard `pattern`: "*" any run of characters, "?" any one
/// character (a whole UTF-8 character; a byte that starts none counts as one), and a pattern
/// ending in ".*" also matches a name without any extension.
bool wildcardMatch(std::string_view name, std::string_view pattern);

/// Names (not paths) of the regular, non-hidden files in `folder` that match the wildcard
/// `pattern`, in sorted order. Folders, dot files and unreadable folders give nothing.
std::vector<std::string> findFiles(const std::string& folder, std::string_view pattern);

/// True when `path` names a regular file (after following links).
bool isRegularFile(const std::string& path);

/// The names typed into an open dialog's name field: each one in double quotes when there are
/// quotes ("a.c" "b.h"), else the whole text as one name; blanks around names are dropped.
std::vector<std::string> typedNames(std::string_view text);

/// The file a name typed into an open dialog means: `typed` as it is when it names something
/// that exists (`exists`) or has an extension; else `typed` with `defaultExtension` (no dot)
/// added, which an empty one leaves as it is.
std::string typedFileName(const std::string& typed, std::string_view defaultExtension,
                          bool (*exists)(const std::string& path));

/// The folders that hold data files, most important first: `dataHome`, else `home` with
/// /.local/share (nothing when both are empty), then each folder of the colon-separated
/// `dataDirs`, which is /usr/local/share:/usr/share when empty. Folders are kept as given;
/// empty ones are skipped.
std::vector<std::string> dataDirectories(std::string_view dataHome, std::string_view home,
                                         std::string_view dataDirs);

/// The data folders of this session: dataDirectories() of $XDG_DATA_HOME, $HOME and
/// $XDG_DATA_DIRS.
std::vector<std::string> dataDirectories();

/// The user's home folder as the user database gives it; empty when it gives none or one that
/// is not an absolute path.
std::string homeFromUserDatabase();

}  // namespace platform
