#pragma once

#include <string>
#include <string_view>

/// `name` as it can be shown on a terminal or in a log line: unchanged when it holds only
/// printable characters; else quoted as `ls` quotes for a shell, in single quotes with each
/// run of control characters (and of bytes that are no UTF-8) as $'...' escapes, so that no
/// name can move the cursor, clear the screen or start a line of its own. An empty name is ''.
std::string quotedName(std::string_view name);

/// `text` in double quotes, made printable as printableText() does: a font's or a printer's
/// name in a sentence, where it may hold blanks.
std::string quotedText(std::string_view text);

/// `text` with every control character (and every byte that is no UTF-8) replaced by "?".
std::string printableText(std::string_view text);
