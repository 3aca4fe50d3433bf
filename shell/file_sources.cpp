#include "shell/file_sources.h"

#include "documents/file_list.h"
#include "documents/tree_walk.h"
#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text/binary_text.h"

namespace {

// The absolute form of `name`, as the queue keeps it; the name itself when the current
// folder is gone.
std::string absoluteName(const std::string& name) {
    return platform::absolutePath(name, platform::currentDirectory()).value_or(name);
}

// `path` when it is a text file; nothing, with a note, when it looks binary or cannot be read.
bool isText(const std::string& path, const SourceNote& note) {
    std::string why;
    const platform::TextKind kind = platform::textKind(path, why);
    if (kind == platform::TextKind::Text) return true;
    note(path, kind == platform::TextKind::Binary ? "a binary file, not printed" : why, true);
    return false;
}

}  // namespace

std::vector<std::string> filesOfSource(const std::string& name, bool recursive,
                                       const SourceNote& note) {
    std::vector<std::string> files;
    const std::string path = absoluteName(name);
    if (recursive && platform::isDirectory(path)) {
        const documents::TreeListing tree = documents::listTree(path);
        for (const documents::TreeNote& n : tree.notes) note(n.path, n.text, n.fault);
        for (const std::string& file : tree.files)
            if (isText(file, note)) files.push_back(file);
        return files;
    }
    if (const std::string why = platform::whyNotRegularFile(path); !why.empty()) {
        note(name,
             platform::isDirectory(path) ? why + " (--recursive prints the files in it)" : why,
             true);
        return files;
    }
    if (isText(path, note)) files.push_back(path);
    return files;
}

bool readFileList(const std::string& list, bool nullSeparated, std::vector<std::string>& names,
                  std::string& error) {
    std::string text;
    try {
        platform::readRegularFile(list, text);
    } catch (const platform::FileError& fault) {
        error = fault.reason();
        return false;
    }
    names = documents::splitFileList(text, nullSeparated);
    return true;
}
