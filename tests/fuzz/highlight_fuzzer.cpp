// Highlighting arbitrary text with the C and diff grammars, through the rows a listing lays
// out: the rows are exactly those of the plain listing, every style run lies inside its row,
// in order, never overlapping and never starting inside a character's bytes; the highlighter
// styles every byte of a piece and finishes within its budget.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "highlight/highlighter.h"
#include "listing/highlighted_rows.h"
#include "listing/row_builder.h"
#include "listing/utf8_decoder.h"

namespace {

// One row as a sink received it; a page break is kept as a row whose text is "\f".
struct Row {
    std::string text;
    bool first;
};

// Collects the rows of a listing built without highlighting, as the reference.
class PlainRows : public RowSink {
  public:
    std::vector<Row> rows;
    void row(std::string_view text, bool first) override {
        rows.push_back({std::string(text), first});
    }
    void pageBreak() override { rows.push_back({"\f", false}); }
};

// Collects the rows that reach it through HighlightedRows and checks the style runs of each styled
// row before keeping it.
class CheckedRows : public StyledRowSink {
  public:
    std::vector<Row> rows;
    void row(std::string_view text, bool first) override {
        rows.push_back({std::string(text), first});
    }
    void styledRow(std::string_view text, bool first, std::span<const StyleRun> runs) override {
        // End of the previous run; each run must start at or after it, so runs are in order and
        // never overlap.
        std::uint32_t end = 0;
        for (const StyleRun& r : runs) {
            FUZZ_CHECK(r.length > 0);
            FUZZ_CHECK(r.start >= end);
            FUZZ_CHECK(std::size_t(r.start) + r.length <= text.size());
            // A byte of the form 10xxxxxx continues a UTF-8 character, so a run may not start on
            // one: 0xA9 & 0xC0 == 0x80 would fail.
            FUZZ_CHECK((static_cast<unsigned char>(text[r.start]) & 0xC0) != 0x80);
            // Plain text is shown by the absence of a run, never by a run of its own.
            FUZZ_CHECK(r.style != highlight::Style::Plain);
            end = r.start + r.length;
        }
        rows.push_back({std::string(text), first});
    }
    void pageBreak() override { rows.push_back({"\f", false}); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool diff = in.ConsumeBool();
    const RowBuilder::Options options{in.ConsumeIntegralInRange(1, 120),
                                      in.ConsumeIntegralInRange(1, 16), in.ConsumeBool(),
                                      in.ConsumeBool()};
    const std::size_t pieceSize = in.ConsumeIntegralInRange<std::size_t>(1, 4096);
    const std::string text = in.ConsumeRemainingBytesAsString();

    // The grammar is chosen by the first input bit, and the rest of the input fixes the row
    // options and the piece size.
    const highlight::Language& language = *highlight::languageByName(diff ? "diff" : "c");
    highlight::Highlighter direct(language);
    FUZZ_CHECK(direct.ready());
    // One style per byte of the text, filled in by style.
    std::vector<highlight::Style> styles(text.size());
    const auto began = std::chrono::steady_clock::now();
    direct.style(text, styles, std::chrono::seconds(2));
    // The call is given 2 seconds; the 5-second check leaves slack for the clock and still catches
    // a highlighter that ignores its budget.
    FUZZ_CHECK(std::chrono::steady_clock::now() - began < std::chrono::seconds(5));

    PlainRows plain;
    CheckedRows checked;
    {
        // Plain pass: decoded characters feed the row builder alone.
        RowBuilder builder(plain, options);
        Utf8Decoder decoder;
        auto put = [&](char32_t c) { builder.put(c); };
        decoder.decode(text.data(), text.size(), put);
        decoder.finish(put);
        builder.finish();
    }
    {
        // Highlighted pass: each character goes both to the builder, which lays out the rows, and
        // to HighlightedRows as source text, which it styles a piece of pieceSize bytes at a time.
        HighlightedRows::Options h{diff ? "diff" : "c", "fuzz"};
        h.pieceSize = pieceSize;
        HighlightedRows highlighted(checked, h);
        RowBuilder builder(highlighted, options);
        Utf8Decoder decoder;
        auto put = [&](char32_t c) {
            builder.put(c);
            highlighted.source(c);
        };
        decoder.decode(text.data(), text.size(), put);
        decoder.finish(put);
        builder.finish();
        highlighted.finish();
    }
    // Highlighting may only add style runs: the rows, page breaks included, must match the plain
    // pass in count, text and first flag.
    FUZZ_CHECK(plain.rows.size() == checked.rows.size());
    for (std::size_t i = 0; i < plain.rows.size(); ++i) {
        FUZZ_CHECK(plain.rows[i].text == checked.rows[i].text);
        FUZZ_CHECK(plain.rows[i].first == checked.rows[i].first);
    }
    return 0;
}
