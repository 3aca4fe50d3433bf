#pragma once

#include <functional>
#include <string>
#include <vector>

#include "documents/tree_walk.h"

/// What queueing the run's files met: a `path` (as the user gave it or as found in a tree) and
/// what to say of it; `fault` when it is a file that should have printed and will not.
using SourceNote =
    std::function<void(const std::string& path, const std::string& text, bool fault)>;

/// The files to print for one name of --files-from or a folder of --recursive: a regular file
/// is itself; a folder, when `recursive`, the files of its tree (listTree). A name that is no
/// file (or a folder without `recursive`) is left out with a note; binary files are left to
/// the print run, which refuses them. Paths are made absolute against `folder`, the current
/// folder as the command line queues its files (empty when it is gone). Each file comes with
/// its identity as it was found.
std::vector<documents::FoundFile> filesOfSource(const std::string& name,
                                                const std::string& folder, bool recursive,
                                                const SourceNote& note);

/// The names in the list of files at `list` (standard input's file once it is read), one a
/// line or NUL-ended with `nullSeparated`. False, with the reason, when it cannot be read.
bool readFileList(const std::string& list, bool nullSeparated, std::vector<std::string>& names,
                  std::string& error);
