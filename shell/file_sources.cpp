/*
 * Turns the names a user gives into files to print, and reads lists of such names. filesOfSource
 * resolves a name to an absolute path. A folder with `recursive` becomes the files of its tree;
 * otherwise the name is kept only if it is a regular file. Every skip is reported through the note
 * callback. readFileList reads a list file and splits it.
 */
#include "shell/file_sources.h"

#include "documents/file_list.h"
#include "documents/tree_walk.h"
#include "platform/system/file_error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

std::vector<documents::FoundFile> filesOfSource(const std::string& name,
                                                const std::string& folder, bool recursive,
                                                const SourceNote& note) {
    std::vector<documents::FoundFile> files;
    // The name itself when the current folder is gone.
    const std::string path = platform::absolutePath(name, folder).value_or(name);
    if (recursive && platform::isDirectory(path)) {
        documents::TreeListing tree = documents::listTree(path);
        // The tree's notes keep their own fault flags.
        for (const documents::TreeNote& n : tree.notes) note(n.path, n.text, n.fault);
        return std::move(tree.files);
    }
    platform::FileIdentity identity;
    // A refused name is noted as the user gave it, not as the absolute path.
    if (const std::string why = platform::whyNotRegularFile(path, &identity); !why.empty()) {
        note(name,
             platform::isDirectory(path) ? why + " (--recursive prints the files in it)" : why,
             true);
        return files;
    }
    files.push_back({path, identity});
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
