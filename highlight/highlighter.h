#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/diff_lines.h"
#include "highlight/language.h"
#include "highlight/style.h"

struct TSParser;
struct TSQueryCursor;

namespace highlight {

class LanguageQuery;

/// Styles pieces of a file's text in one language: each piece is parsed on its own with the
/// language's grammar and its highlight query run over the tree, which is then let go, so
/// memory follows the piece and not the file. Parsing and the query run within a time
/// budget; a piece that does not fit it is left plain.
class Highlighter {
  public:
    /// How styling a piece went.
    enum class Outcome {
        Styled,     ///< the piece is styled
        OutOfTime,  ///< the budget ran out: the piece is left plain
    };

    /// A highlighter for `language`; when its query cannot be had, ready() is false and
    /// error() says why.
    explicit Highlighter(const Language& language);
    ~Highlighter();
    Highlighter(const Highlighter&) = delete;
    Highlighter& operator=(const Highlighter&) = delete;

    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    const Language& language() const { return m_language; }

    /// Styles each byte of `text` in `styles` (as long as `text`), within `budget`. A pattern
    /// of the query wins over a later one for the same text, and a smaller node's style over
    /// that of a node around it.
    Outcome style(std::string_view text, std::span<Style> styles, std::chrono::microseconds budget);

  private:
    struct Capture;

    const Language& m_language;
    const LanguageQuery* m_query = nullptr;
    TSParser* m_parser = nullptr;
    TSQueryCursor* m_cursor = nullptr;
    std::vector<Capture> m_captures;  // of the piece being styled, kept for their room
    DiffLines m_diff;
    bool m_ready = false;
    std::string m_error;
};

}  // namespace highlight
