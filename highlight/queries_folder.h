#pragma once

#include <string>

namespace highlight {

/// The folder the highlight queries are read from: $REAMWISE_QUERIES when it is set, else
/// the one installed beside the program (../share/reamwise/queries from the program's
/// folder), else the build tree's. Empty when none of them holds the queries.
std::string queriesFolder();

}  // namespace highlight
