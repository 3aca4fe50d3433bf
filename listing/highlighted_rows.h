#pragma once

#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/highlighter.h"
#include "listing/styled_rows.h"

/// Sits between a RowBuilder and the sink that draws the rows, and hands the rows on with the
/// styles of their text. It is given the file's characters too (source(), each after the
/// builder had it), so that the grammar parses the text as it is in the file, tabs and the
/// parts of long lines that rows cut off included. Rows are held back until a piece of about
/// `pieceSize` bytes of the file is together, ending at a line's end; the piece is then
/// styled and each row's characters found again in it, in order (a tab is matched with the blanks
/// it became, characters the builder dropped are passed over). So a file of any size is
/// styled a piece at a time in bounded memory; a construct that spans two pieces, a long
/// comment say, may lose its style in the second. The language is the one asked for, else
/// the one the file's name and first piece show; with none, rows go on plain. Highlighting
/// has a time budget for the file: when it runs out, or the language's grammar or query
/// cannot be had, the rest of the file prints plain and note() says why.
///
/// A grammar's pieces are parsed on worker threads, two at once on a machine of two cores or
/// more, while the next piece is read and the rows of the oldest are handed on;
/// rows go on in the file's order and each piece is styled on its own, so the output is the
/// same as one piece at a time. Memory follows the pieces in flight, not the file. The budget
/// counts the processor time the pieces' styling takes, added up: pieces styled at once count
/// as if styled one after another, and the threads do not eat into each other's time.
class HighlightedRows : public RowSink {
  public:
    struct Options {
        std::string language;  ///< a language name; empty to tell it from the file
        std::string fileName;  ///< for telling the language; "-" for standard input
        std::size_t pieceSize = 256 * 1024;
        std::chrono::milliseconds budget{10000};  ///< processor time, for the whole file
    };

    HighlightedRows(StyledRowSink& inner, Options options);
    ~HighlightedRows() override;

    /// The next character of the file, after the RowBuilder was given it.
    void source(char32_t c);
    void row(std::string_view text, bool firstOfLine) override;
    void pageBreak() override;
    /// Styles and hands on the rows still held back.
    void finish();

    /// Why the file, or its rest, printed plain; empty when it was highlighted throughout
    /// or no language was found for it.
    const std::string& note() const { return m_note; }
    /// The language the file is highlighted in; null before the first piece or with none.
    const highlight::Language* language() const { return m_language; }

  private:
    struct Held {
        std::uint32_t start;      // in m_rows
        std::uint32_t length;     // 0 for a page break
        std::uint32_t sourceEnd;  // the bytes of m_source when the row came
        bool firstOfLine;
        bool pageBreak;
    };
    // A piece of the file and its held rows, on its way to be styled and handed on.
    struct Piece {
        std::string source;
        std::string rows;
        std::vector<Held> held;
        std::vector<highlight::Style> styles;  // of each byte of `source`
        bool sent = false;                     // given to a highlighter
        highlight::Highlighter::Outcome outcome = highlight::Highlighter::Outcome::Styled;
        std::chrono::microseconds spent{0};  // processor time styling it took
        std::future<void> styled;            // last, so that it is waited for first
    };
    void flush();
    void startHighlighting();
    /// Gives `piece` to the next highlighter, within what is left of the budget.
    void send(Piece& piece);
    /// Waits for the oldest piece in flight and hands its rows on.
    void handOnOldest();
    /// The runs of `h`'s text, its characters found in `piece` from source[*at] on.
    void align(const Piece& piece, const Held& h, std::size_t& at);
    bool passingOn() const { return m_plain && m_held.empty() && m_inFlight.empty(); }

    StyledRowSink& m_inner;
    Options m_options;
    std::string m_source;  // the piece of the file being read, UTF-8
    std::string m_rows;    // its held rows' text
    std::vector<Held> m_held;
    std::vector<StyleRun> m_runs;
    // One highlighter for each piece that may be in flight at once; a diff has one, used
    // in order.
    std::vector<std::unique_ptr<highlight::Highlighter>> m_highlighters;
    std::size_t m_sent = 0;                         // pieces given to a highlighter
    std::deque<std::unique_ptr<Piece>> m_inFlight;  // after the highlighters: gone first
    const highlight::Language* m_language = nullptr;
    bool m_started = false;
    bool m_plain = false;  // the rest of the file prints plain
    std::chrono::microseconds m_spent{0};
    std::string m_note;
};
