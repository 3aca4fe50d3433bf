#include "highlight/highlighter.h"

#include <tree_sitter/api.h>

#include <algorithm>
#include <vector>

#include "highlight/language_query.h"

namespace highlight {

// A styled capture: the bytes it covers, the pattern it came from and its style.
struct Highlighter::Capture {
    std::uint32_t start;
    std::uint32_t end;
    std::uint32_t pattern;
    Style style;
};

namespace {

// How often the query run looks at the clock, in matches.
constexpr unsigned kClockEvery = 256;
// Matches the query keeps open at once; past it the oldest are dropped, so a deeply nested
// text cannot make it grow without end.
constexpr std::uint32_t kMatchLimit = 1024;

}  // namespace

Highlighter::Highlighter(const Language& language) : m_language(language) {
    if (!language.grammar) {
        m_ready = true;  // styled line by line
        return;
    }
    const TSLanguage* grammar = language.grammar();
    const std::uint32_t abi = ts_language_version(grammar);
    if (abi < TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION || abi > TREE_SITTER_LANGUAGE_VERSION) {
        m_error = "the " + std::string(language.title) + " grammar has language version " +
                  std::to_string(abi) + ", which this tree-sitter library cannot read";
        return;
    }
    m_query = LanguageQuery::forLanguage(language, m_error);
    if (!m_query) return;
    m_parser = ts_parser_new();
    m_cursor = ts_query_cursor_new();
    if (!ts_parser_set_language(m_parser, grammar)) {
        m_error = "cannot use the " + std::string(language.title) + " grammar";
        return;
    }
    ts_query_cursor_set_match_limit(m_cursor, kMatchLimit);
    m_ready = true;
}

Highlighter::~Highlighter() {
    if (m_cursor) ts_query_cursor_delete(m_cursor);
    if (m_parser) ts_parser_delete(m_parser);
}

Highlighter::Outcome Highlighter::style(std::string_view text, std::span<Style> styles,
                                        std::chrono::microseconds budget) {
    std::fill(styles.begin(), styles.end(), Style::Plain);
    if (!m_ready || text.empty()) return Outcome::Styled;
    if (!m_language.grammar) {
        m_diff.style(text, styles);
        return Outcome::Styled;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + budget;
    ts_parser_set_timeout_micros(m_parser, std::uint64_t(std::max<long long>(1, budget.count())));
    TSTree* tree =
        ts_parser_parse_string(m_parser, nullptr, text.data(), std::uint32_t(text.size()));
    if (!tree) {
        ts_parser_reset(m_parser);
        return Outcome::OutOfTime;
    }
    std::vector<Capture>& captures = m_captures;
    captures.clear();
    ts_query_cursor_exec(m_cursor, m_query->query(), ts_tree_root_node(tree));
    TSQueryMatch match;
    unsigned sinceClock = 0;
    bool outOfTime = false;
    while (ts_query_cursor_next_match(m_cursor, &match)) {
        if (++sinceClock == kClockEvery) {
            sinceClock = 0;
            if (Clock::now() > deadline) {
                outOfTime = true;
                break;
            }
        }
        if (!m_query->predicatesHold(match, text)) continue;
        for (std::uint16_t i = 0; i < match.capture_count; ++i) {
            const std::optional<Style> s = m_query->captureStyle(match.captures[i].index);
            if (!s) continue;
            const TSNode node = match.captures[i].node;
            const std::uint32_t start = ts_node_start_byte(node);
            const std::uint32_t end = std::min<std::uint32_t>(ts_node_end_byte(node), text.size());
            if (start < end) captures.push_back({start, end, match.pattern_index, *s});
        }
    }
    ts_tree_delete(tree);
    if (outOfTime) return Outcome::OutOfTime;
    // Painted from the widest down, so a node inside another takes its own style; of
    // captures of the same text, the earliest pattern is painted last and wins.
    std::sort(captures.begin(), captures.end(), [](const Capture& a, const Capture& b) {
        const std::uint32_t la = a.end - a.start, lb = b.end - b.start;
        if (la != lb) return la > lb;
        if (a.start != b.start) return a.start < b.start;
        return a.pattern > b.pattern;
    });
    for (const Capture& c : captures)
        std::fill(styles.begin() + c.start, styles.begin() + c.end, c.style);
    return Outcome::Styled;
}

}  // namespace highlight
