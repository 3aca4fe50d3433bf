// Writing a program's answer (its help, its version) to standard output, and saying so when
// that fails; the standard streams a program was started without.
#pragma once

#include <string_view>

namespace platform {

/// Writes `text` to standard output (descriptor 1) in full. True when it was written; false,
/// with "PROGRAM: cannot write to standard output: REASON" on stderr, when it could not be
/// (a full disk, a closed descriptor), so the caller exits with a failure status.
bool writeStandardOutput(std::string_view program, std::string_view text);

/// Opens /dev/null in place of each standard stream (0, 1, 2) the program was started
/// without, so that no file the program opens later takes a standard stream's number and
/// gets written to as one. Call it before anything is opened.
void reserveStandardStreams();

/// True when the standard output was open when the program started (reserveStandardStreams
/// remembers it) and still is: a closed one cannot take a document.
bool standardOutputIsOpen();

}  // namespace platform
