#include "listing/highlighted_rows.h"

#include <time.h>

#include <algorithm>
#include <thread>

#include "listing/utf8_decoder.h"

namespace {

// How much of a file's start its language is told from.
constexpr std::size_t kHeadSize = 4096;
// A line longer than this many pieces is styled in parts (wrapped) or its tail not kept
// (cut off, so never shown).
constexpr std::size_t kLongLinePieces = 4;
// How far on in the file a row's character is looked for before it is taken for one the
// builder made itself (it prints plain, and the search goes on from where it was).
constexpr std::size_t kSearchLimit = 64;
// Rows and page breaks held back at most: a file of little but form feeds or empty wrapped
// rows is styled in pieces of this many too.
constexpr std::size_t kMaxHeld = 64 * 1024;
// Pieces styled at once at most: each holds a parse tree of many times its size, and with
// two the rows of one are drawn in about the time the other takes to parse.
constexpr unsigned kMaxInFlight = 2;

// Bytes of the UTF-8 character whose first byte is `b`.
std::size_t charLength(unsigned char b) {
    return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// The processor time the calling thread has had.
std::chrono::microseconds threadTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

}  // namespace

HighlightedRows::HighlightedRows(StyledRowSink& inner, Options options)
    : m_inner(inner), m_options(std::move(options)) {}

HighlightedRows::~HighlightedRows() = default;

void HighlightedRows::source(char32_t c) {
    if (passingOn()) return;
    if (m_source.size() < kLongLinePieces * m_options.pieceSize || c == '\n')
        appendUtf8(m_source, c);
    if (c == '\n' && m_source.size() >= m_options.pieceSize) flush();
}

void HighlightedRows::row(std::string_view text, bool firstOfLine) {
    if (passingOn()) {
        m_inner.row(text, firstOfLine);
        return;
    }
    m_held.push_back({std::uint32_t(m_rows.size()), std::uint32_t(text.size()),
                      std::uint32_t(m_source.size()), firstOfLine, false});
    m_rows += text;
    if (m_source.size() >= kLongLinePieces * m_options.pieceSize || m_held.size() >= kMaxHeld)
        flush();
}

void HighlightedRows::pageBreak() {
    if (passingOn()) {
        m_inner.pageBreak();
        return;
    }
    m_held.push_back(
        {std::uint32_t(m_rows.size()), 0, std::uint32_t(m_source.size()), false, true});
    if (m_held.size() >= kMaxHeld) flush();
}

void HighlightedRows::finish() {
    flush();
    while (!m_inFlight.empty()) handOnOldest();
}

void HighlightedRows::startHighlighting() {
    m_started = true;
    m_language = m_options.language.empty()
                     ? highlight::detectLanguage(m_options.fileName,
                                                 std::string_view(m_source).substr(0, kHeadSize))
                     : highlight::languageByName(m_options.language);
    if (!m_language) {
        m_plain = true;
        return;
    }
    // A diff's lines are styled in order, each piece going on from the state of the one
    // before; a grammar styles each piece on its own.
    const unsigned count = m_language->grammar
                               ? std::clamp(std::thread::hardware_concurrency(), 1u, kMaxInFlight)
                               : 1u;
    for (unsigned i = 0; i < count; ++i) {
        m_highlighters.push_back(std::make_unique<highlight::Highlighter>(*m_language));
        if (!m_highlighters.back()->ready()) {
            m_note = "not highlighted: " + m_highlighters.back()->error();
            m_plain = true;
            return;
        }
    }
}

void HighlightedRows::align(const Piece& piece, const Held& h, std::size_t& at) {
    m_runs.clear();
    const std::string& source = piece.source;
    const std::string_view text(piece.rows.data() + h.start, h.length);
    auto add = [this](std::uint32_t start, std::uint32_t length, highlight::Style style) {
        if (style == highlight::Style::Plain) return;
        if (!m_runs.empty() && m_runs.back().style == style &&
            m_runs.back().start + m_runs.back().length == start)
            m_runs.back().length += length;
        else
            m_runs.push_back({start, length, style});
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            std::min(charLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view c = text.substr(i, length);
        // The character itself, a little further on at most; a blank may be one of those a
        // tab became, which stays to be passed over by the next character.
        std::size_t found = std::string_view::npos;
        bool tabBlank = false;
        for (std::size_t k = at, n = 0; k < source.size() && n < kSearchLimit;
             k += charLength(static_cast<unsigned char>(source[k])), ++n) {
            if (c == " " && source[k] == '\t') {
                at = k;
                tabBlank = true;
                break;
            }
            if (source.compare(k, length, c) == 0) {
                found = k;
                break;
            }
        }
        if (!tabBlank && found != std::string_view::npos) {
            add(std::uint32_t(i), std::uint32_t(length), piece.styles[found]);
            at = found + length;
        }
        i += length;
    }
}

void HighlightedRows::send(Piece& piece) {
    const auto budget = std::chrono::duration_cast<std::chrono::microseconds>(m_options.budget);
    piece.sent = true;
    if (budget <= m_spent) {
        piece.outcome = highlight::Highlighter::Outcome::OutOfTime;
        return;
    }
    highlight::Highlighter& highlighter = *m_highlighters[m_sent++ % m_highlighters.size()];
    auto style = [&highlighter, &piece, left = budget - m_spent] {
        const auto began = threadTime();
        piece.outcome = highlighter.style(piece.source, piece.styles, left);
        piece.spent = threadTime() - began;
    };
    if (!m_language->grammar) {
        style();
        return;
    }
    // Where no thread can be had, the piece is styled when it is waited for.
    piece.styled = std::async(std::launch::async | std::launch::deferred, style);
}

void HighlightedRows::handOnOldest() {
    const std::unique_ptr<Piece> piece = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    if (piece->styled.valid()) piece->styled.get();
    if (piece->sent && !m_plain) {
        // The processor time of the pieces before it counts against this one's, as if they
        // had been styled one after another.
        m_spent += piece->spent;
        if (piece->outcome == highlight::Highlighter::Outcome::OutOfTime ||
            m_spent > m_options.budget) {
            m_plain = true;
            m_note = "highlighting took longer than its time budget; the rest printed plain";
        }
    }
    if (m_plain) std::fill(piece->styles.begin(), piece->styles.end(), highlight::Style::Plain);
    std::size_t at = 0;       // where the next row's characters are looked for
    std::size_t lineEnd = 0;  // where the last row's part of the file ended
    for (const Held& h : piece->held) {
        if (h.pageBreak) {
            m_inner.pageBreak();
            continue;
        }
        // A row starts no earlier than the part of the file that made it: what a cut line
        // left out is passed over.
        if (h.firstOfLine) at = std::max(at, lineEnd);
        const std::string_view text(piece->rows.data() + h.start, h.length);
        align(*piece, h, at);
        lineEnd = h.sourceEnd;
        m_inner.styledRow(text, h.firstOfLine, m_runs);
    }
}

void HighlightedRows::flush() {
    if (m_held.empty()) {
        m_source.clear();
        return;
    }
    if (!m_started) startHighlighting();
    // A highlighter is free again once the piece it had has been handed on.
    while (!m_inFlight.empty() && m_inFlight.size() >= m_highlighters.size()) handOnOldest();
    auto piece = std::make_unique<Piece>();
    piece->source = std::move(m_source);
    piece->rows = std::move(m_rows);
    piece->held = std::move(m_held);
    m_source.clear();
    m_rows.clear();
    m_held.clear();
    piece->styles.assign(piece->source.size(), highlight::Style::Plain);
    if (!m_plain) send(*piece);
    m_inFlight.push_back(std::move(piece));
    // Plain, the rows go on at once, and the next ones straight through.
    while (m_plain && !m_inFlight.empty()) handOnOldest();
}
