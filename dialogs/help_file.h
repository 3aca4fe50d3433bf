#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The name of the listing printer's help document.
constexpr const char* kHelpFileName = "reamwise.html";

/// The folders the help document is looked for in, in order: reamwise in each of
/// `dataFolders` (the platform's data folders, most important first), then share/reamwise of
/// the installation the program lies in.
std::vector<std::string> helpSearchFolders(const std::vector<std::string>& dataFolders,
                                           std::string_view programPath);

/// The help document's full name: the first `folders` entry where `exists` finds it; else
/// beside the program (up to the program path's last "/"); else the plain name.
std::string locateHelpFile(const std::vector<std::string>& folders, std::string_view programPath,
                           const std::function<bool(const std::string&)>& exists);
