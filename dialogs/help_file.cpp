#include "dialogs/help_file.h"

namespace {

std::string Folder(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string Join(std::string folder, std::string_view name) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(name);
}

}  // namespace

std::vector<std::string> HelpSearchFolders(std::string_view dataHome, std::string_view home,
                                           std::string_view dataDirs,
                                           std::string_view programPath) {
    std::vector<std::string> folders;
    if (!dataHome.empty())
        folders.push_back(Join(std::string(dataHome), "reamwise"));
    else if (!home.empty())
        folders.push_back(Join(std::string(home), ".local/share/reamwise"));
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    while (!dataDirs.empty()) {
        const size_t colon = dataDirs.find(':');
        const std::string_view dir = dataDirs.substr(0, colon);
        if (!dir.empty()) folders.push_back(Join(std::string(dir), "reamwise"));
        if (colon == std::string_view::npos) break;
        dataDirs.remove_prefix(colon + 1);
    }
    const std::string programFolder = Folder(programPath);
    if (!programFolder.empty()) folders.push_back(programFolder + "../share/reamwise");
    return folders;
}

std::string LocateHelpFile(const std::vector<std::string>& folders, std::string_view programPath,
                           const std::function<bool(const std::string&)>& exists) {
    for (const std::string& folder : folders) {
        const std::string candidate = Join(folder, kHelpFileName);
        if (exists(candidate)) return candidate;
    }
    return Folder(programPath) + kHelpFileName;
}
