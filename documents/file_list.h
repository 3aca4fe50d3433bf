#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace documents {

/// The names in a list of files, one a line (a line feed ends each, a carriage return before it
/// is dropped), or, `nullSeparated`, each ended by a NUL byte, taken as they are. Empty names
/// are left out.
std::vector<std::string> splitFileList(std::string_view text, bool nullSeparated);

}  // namespace documents
