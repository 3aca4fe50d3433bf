#pragma once

#include <string>
#include <vector>

#include "platform/system/files.h"

namespace documents {

/// A regular file found, with its identity as it was found.
struct FoundFile {
    std::string path;
    platform::FileIdentity identity;
    bool operator==(const FoundFile&) const = default;
};

/// Something met while walking a tree that the user should hear of.
struct TreeNote {
    std::string path;
    std::string text;
    bool fault = false;  ///< a file or folder that should have printed and cannot
};

/// The files found under a folder, in the order they print, and what was met on the way.
struct TreeListing {
    std::vector<FoundFile> files;
    std::vector<TreeNote> notes;
};

/// The regular files under `root`, folder by folder, depth first, the entries of each folder
/// in the byte order of their names, so that the order is the same on every run. Names that
/// start with a dot (hidden files and folders) are left out below `root`; links are followed,
/// but a folder is walked once however many links lead to it, so a link back to a folder above
/// it ends nothing. A folder that cannot be read and a link that leads nowhere are noted as
/// faults; fifos, sockets and devices are skipped with a note. `root` itself may be a file.
TreeListing listTree(const std::string& root);

}  // namespace documents
