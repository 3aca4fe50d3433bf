// Writing a program's answer (its help, its version) to standard output, and saying so when
// that fails.
#pragma once

#include <string_view>

namespace platform {

/// Writes `text` to standard output (descriptor 1) in full. True when it was written; false,
/// with "PROGRAM: cannot write to standard output: REASON" on stderr, when it could not be
/// (a full disk, a closed descriptor), so the caller exits with a failure status.
bool writeStandardOutput(std::string_view program, std::string_view text);

}  // namespace platform
