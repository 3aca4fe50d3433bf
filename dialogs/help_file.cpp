/*
 * Builds the ordered list of folders where the help document may be, and returns the first one
 * that holds it, falling back to the program's own folder.
 */
#include "dialogs/help_file.h"

namespace {

// The part of the path up to and including its last '/', so "bin/app" gives "bin/"; empty when
// there is no slash, which leaves the caller's fallback as the bare file name.
std::string Folder(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Puts exactly one '/' between folder and name unless the folder is empty or already ends in one.
std::string Join(std::string folder, std::string_view name) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(name);
}

}  // namespace

std::vector<std::string> helpSearchFolders(const std::vector<std::string>& dataFolders,
                                           std::string_view programPath) {
    std::vector<std::string> folders;
    for (const std::string& folder : dataFolders) folders.push_back(Join(folder, "reamwise"));
    const std::string programFolder = Folder(programPath);
    // For a program at "/usr/bin/app" this adds "/usr/bin/../share/reamwise"; it is skipped when
    // the program path has no folder.
    if (!programFolder.empty()) folders.push_back(programFolder + "../share/reamwise");
    return folders;
}

std::string locateHelpFile(const std::vector<std::string>& folders, std::string_view programPath,
                           const std::function<bool(const std::string&)>& exists) {
    for (const std::string& folder : folders) {
        const std::string candidate = Join(folder, kHelpFileName);
        if (exists(candidate)) return candidate;
    }
    return Folder(programPath) + kHelpFileName;
}
