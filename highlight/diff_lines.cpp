/*
 * Styles unified diff text line by line. style cuts the text at newlines and asks lineStyle about
 * each line. A hunk header sets how many old and new lines are still to come, and lineStyle counts
 * them down as body lines pass. The counters are members, so a hunk split across two calls keeps
 * its place.
 */
#include "highlight/diff_lines.h"

#include <algorithm>
#include <charconv>

namespace highlight {

namespace {

// The line count of a hunk header's range "-START,COUNT" or "+START" (a count of 1).
std::int64_t rangeCount(std::string_view range) {
    // With no comma the range covers one line.
    const std::size_t comma = range.find(',');
    if (comma == std::string_view::npos) return 1;
    std::int64_t count = 0;
    const std::string_view digits = range.substr(comma + 1);
    // A failed parse leaves count at 0. The signed parse accepts a minus sign, and max clamps such
    // a value to 0. For example, "10,0" gives 0 and "10,x" gives 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return std::max<std::int64_t>(0, count);
}

}  // namespace

Style DiffLines::lineStyle(std::string_view line) {
    // While either side still has lines left, only the first character decides. A context line
    // uses up one old and one new line.
    if (m_oldLeft > 0 || m_newLeft > 0) {
        const char first = line.empty() ? ' ' : line.front();
        if (first == '+') {
            --m_newLeft;
            return Style::Added;
        }
        if (first == '-') {
            --m_oldLeft;
            return Style::Removed;
        }
        // This marker line counts against neither side.
        if (first == '\\') return Style::Plain;  // "\ No newline at end of file"
        --m_oldLeft;
        --m_newLeft;
        return Style::Plain;
    }
    if (line.starts_with("@@ ")) {
        // "@@ -OLD +NEW @@ heading"
        const std::size_t minus = line.find(" -");
        const std::size_t plus = line.find(" +");
        // A header without both ranges leaves the counters at 0, so the lines after it are styled
        // by their marks alone.
        if (minus != std::string_view::npos && plus != std::string_view::npos) {
            auto word = [&](std::size_t at) {
                const std::string_view rest = line.substr(at + 2);
                return rest.substr(0, rest.find(' '));
            };
            m_oldLeft = rangeCount(word(minus));
            m_newLeft = rangeCount(word(plus));
        }
        return Style::Hunk;
    }
    if (line.starts_with("diff ") || line.starts_with("--- ") || line.starts_with("+++ ") ||
        line.starts_with("Index: "))
        return Style::Hunk;
    // Outside a known hunk (a diff without counts): the marks alone.
    if (line.starts_with("+")) return Style::Added;
    if (line.starts_with("-")) return Style::Removed;
    return Style::Plain;
}

void DiffLines::style(std::string_view text, std::span<Style> styles) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const Style s = lineStyle(text.substr(at, end - at));
        std::fill(styles.begin() + std::ptrdiff_t(at), styles.begin() + std::ptrdiff_t(end), s);
        // The newline byte stays plain, so each styled run ends with its line.
        if (end < text.size()) styles[end] = Style::Plain;
        // When the text ends in a newline, at moves past the end and the loop stops without an
        // empty last line.
        at = end + 1;
    }
}

}  // namespace highlight
