// Starting the window program from the command-line program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Where the window program may be, best first, for the command-line program at `selfPath`:
/// `fromBinDir` (the installed layout, relative to the program's folder), then beside the
/// program (a build tree).
std::vector<std::string> windowProgramCandidates(std::string_view selfPath,
                                                 std::string_view fromBinDir);

/// Replaces this process with the window program, `files` its arguments. Returns only when no
/// candidate could be started, with the reason.
std::string startWindowProgram(const std::vector<std::string>& files);
