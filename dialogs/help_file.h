#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The name of the listing printer's help document.
constexpr const char* kHelpFileName = "reamwise.html";

/// The folders the help document is looked for in, in order: $XDG_DATA_HOME/reamwise (or
/// `home`/.local/share/reamwise), each folder of $XDG_DATA_DIRS (default /usr/local/share and
/// /usr/share) with /reamwise, and share/reamwise of the installation the program lies in.
std::vector<std::string> HelpSearchFolders(std::string_view dataHome, std::string_view home,
                                           std::string_view dataDirs, std::string_view programPath);

/// The help document's full name: the first `folders` entry where `exists` finds it; else
/// beside the program (up to the program path's last "/"); else the plain name.
std::string LocateHelpFile(const std::vector<std::string>& folders, std::string_view programPath,
                           const std::function<bool(const std::string&)>& exists);
