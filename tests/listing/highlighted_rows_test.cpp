/*
 * Tests that HighlightedRows, placed between a RowBuilder and a row sink, attaches style runs that
 * match the file's own characters even when tabs are expanded, lines are cut or wrapped, the file
 * is styled in pieces of any size, or the time budget runs out. Each test feeds every character
 * both to the builder, which lays out rows and hands them to the highlighter, and to the
 * highlighter's source view. It then finishes the builder before the highlighter. The Rows sink
 * records each row's text and runs in arrival order and counts page breaks.
 */
#include "listing/highlighted_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/row_builder.h"

using highlight::Style;

namespace {

// A row as the sink received it; the runs are empty when the row came through row() rather than
// styledRow().
struct Row {
    std::string text;
    std::vector<StyleRun> runs;
};

// Plain rows get no runs at all, so a test can tell a plain row from a styled one by runs.empty().
class Rows : public StyledRowSink {
  public:
    std::vector<Row> rows;
    int pageBreaks = 0;
    void row(std::string_view text, bool) override { rows.push_back({std::string(text), {}}); }
    void styledRow(std::string_view text, bool, std::span<const StyleRun> runs) override {
        // The row keeps its own copy of the runs, so they do not depend on the span's storage
        // after the call.
        rows.push_back({std::string(text), {runs.begin(), runs.end()}});
    }
    void pageBreak() override { ++pageBreaks; }
};

// Lays `text` out as a highlighted listing does: each character to the builder, then to the
// highlighter's view of the file.
Rows lay(const std::string& text, RowBuilder::Options options, HighlightedRows::Options h) {
    Rows sink;
    HighlightedRows highlighted(sink, std::move(h));
    RowBuilder builder(highlighted, options);
    // Each byte is widened as unsigned char, so a byte above 0x7F reaches put() and source() as
    // its code and not as a negative value.
    for (unsigned char c : text) {
        builder.put(c);
        highlighted.source(c);
    }
    builder.finish();
    highlighted.finish();
    return sink;
}

// The style of the first `word` in `row`, Plain where no run covers it.
Style styleOf(const Row& row, const std::string& word) {
    // Only the first occurrence is checked, and a run covers [start, start + length). For example,
    // a run {4, 3} in "    int x;" covers "int" at offset 4.
    const std::size_t at = row.text.find(word);
    EXPECT_NE(at, std::string::npos) << word << " in '" << row.text << "'";
    for (const StyleRun& r : row.runs)
        if (at >= r.start && at < r.start + r.length) return r.style;
    return Style::Plain;
}

// A C file named "x.c". A name such as "notes.txt" gives no language, so the name is what makes
// these tests highlight.
HighlightedRows::Options c(std::size_t pieceSize = 256 * 1024) {
    HighlightedRows::Options o{"", "x.c"};
    o.pieceSize = pieceSize;
    return o;
}

}  // namespace

TEST(HighlightedRows, ExpandedTabsAndCutLinesFindTheirCharactersInTheFile) {
    // The comment runs past the row's end and is cut; the next line starts where the file's
    // next line does.
    const Rows r =
        lay("\tint x; // a comment that is cut\n\treturn 0;\n", {16, 4, false, false}, c());
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].text, "    int x; // a ");
    EXPECT_EQ(styleOf(r.rows[0], "int"), Style::Type);
    EXPECT_EQ(styleOf(r.rows[0], "x"), Style::Plain);
    EXPECT_EQ(styleOf(r.rows[0], "// a"), Style::Comment);
    EXPECT_EQ(styleOf(r.rows[1], "return"), Style::Keyword);
}

TEST(HighlightedRows, AWrappedLineKeepsTheStyleOfItsTextInEveryRow) {
    // The line is 26 characters, so rows of 8 with wrapping give "char *s ", "= \"a lon", "g
    // string" and "\";". The string's style must carry across three rows.
    const Rows r = lay("char *s = \"a long string\";\n", {8, 8, true, false}, c());
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[1].text, "= \"a lon");
    EXPECT_EQ(r.rows[2].text, "g string");
    EXPECT_EQ(styleOf(r.rows[0], "char"), Style::Type);
    EXPECT_EQ(styleOf(r.rows[1], "lon"), Style::String);
    EXPECT_EQ(styleOf(r.rows[2], "g string"), Style::String);
    EXPECT_EQ(styleOf(r.rows[3], "\""), Style::String);
}

TEST(HighlightedRows, SmallPiecesStyleEveryLineAndPassPageBreaksOnInOrder) {
    std::string text;
    // Each line is followed by a form feed. With 32-byte pieces, one piece spans several lines and
    // their page breaks, so breaks and rows must arrive interleaved and in order.
    for (int i = 0; i < 50; ++i) text += "int v" + std::to_string(i) + ";\n\f";
    const Rows r = lay(text, {40, 8, false, true}, c(32));
    EXPECT_EQ(r.pageBreaks, 50);
    int lines = 0;
    for (const Row& row : r.rows) {
        if (row.text.empty()) continue;  // after the last form feed
        EXPECT_EQ(styleOf(row, "int"), Style::Type) << row.text;
        ++lines;
    }
    EXPECT_EQ(lines, 50);
}

TEST(HighlightedRows, PiecesStyledAtOnceComeOutInOrderEachAsIfAlone) {
    // Pieces of 8 bytes end at every line's end (each line is longer): many lines are styled
    // at once, and each row must have the runs of its line laid out alone.
    const std::vector<std::string> lines = {"int a = 1;",           "/* comment */ return;",
                                            "char *s = \"str\";",   "#define N 10",
                                            "while (x) { f(x); }",  "unsigned long v;",
                                            "struct t { int y; };", "static int g(void);"};
    std::string text;
    for (int i = 0; i < 40; ++i) text += lines[std::size_t(i) % lines.size()] + "\n";
    // Every line is longer than 8 bytes, so each piece ends inside one line.
    const Rows r = lay(text, {60, 8, false, false}, c(8));
    ASSERT_EQ(r.rows.size(), 40u);
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const std::string& line = lines[i % lines.size()];
        // The same line laid out alone with the default piece size gives the runs the row is
        // expected to have.
        const Rows alone = lay(line + "\n", {60, 8, false, false}, c());
        ASSERT_EQ(alone.rows.size(), 1u);
        EXPECT_EQ(r.rows[i].text, line);
        EXPECT_EQ(r.rows[i].runs, alone.rows[0].runs) << line;
        EXPECT_FALSE(r.rows[i].runs.empty()) << line;
    }
}

TEST(HighlightedRows, WhenTheBudgetRunsOutThePiecesInFlightAndTheRestPrintPlain) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "int v" + std::to_string(i) + " = " + "1;\n";
    HighlightedRows::Options o = c(4096);
    // A 2 ms budget is far too short for 20000 lines, so the run must switch to plain partway
    // through and still deliver every row.
    o.budget = std::chrono::milliseconds(2);
    Rows sink;
    HighlightedRows highlighted(sink, o);
    RowBuilder builder(highlighted, {40, 8, false, false});
    for (unsigned char ch : text) {
        builder.put(ch);
        highlighted.source(ch);
    }
    builder.finish();
    highlighted.finish();
    EXPECT_NE(highlighted.note().find("time budget"), std::string::npos);
    ASSERT_EQ(sink.rows.size(), 20000u);
    bool plain = false;
    for (std::size_t i = 0; i < sink.rows.size(); ++i) {
        ASSERT_EQ(sink.rows[i].text, "int v" + std::to_string(i) + " = 1;");
        // The flag latches: once one row is plain, every later row must also be plain, with no
        // styled row after it.
        if (sink.rows[i].runs.empty()) plain = true;
        ASSERT_EQ(sink.rows[i].runs.empty(), plain) << "row " << i << " styled after plain";
    }
    EXPECT_TRUE(plain);
}

TEST(HighlightedRows, AFileOfNoKnownLanguagePrintsPlainWithoutANote) {
    Rows sink;
    HighlightedRows highlighted(sink, {"", "notes.txt"});
    RowBuilder builder(highlighted, {40, 8, false, false});
    for (char c : std::string("int x;\n")) {
        builder.put(char32_t(c));
        highlighted.source(char32_t(c));
    }
    builder.finish();
    highlighted.finish();
    ASSERT_EQ(sink.rows.size(), 1u);
    EXPECT_TRUE(sink.rows[0].runs.empty());
    // An unknown language gives no language object and no note, unlike a budget that runs out.
    EXPECT_EQ(highlighted.language(), nullptr);
    EXPECT_EQ(highlighted.note(), "");
}

TEST(HighlightedRows, AFileOfFormFeedsIsHandedOnInBoundedPieces) {
    // Nothing but form feeds: no line ends, so no piece would end at a line's end.
    class Counting : public StyledRowSink {
      public:
        int breaks = 0;
        void row(std::string_view, bool) override {}
        void styledRow(std::string_view, bool, std::span<const StyleRun>) override {}
        void pageBreak() override { ++breaks; }
    } sink;
    HighlightedRows highlighted(sink, c());
    RowBuilder builder(highlighted, {40, 8, false, true});
    // With 200000 form feeds and no line end, pieces must still be handed on before finish(). The
    // check below that some breaks have already arrived proves the input is not held back until
    // the end.
    for (int i = 0; i < 200000; ++i) {
        builder.put(U'\f');
        highlighted.source(U'\f');
    }
    EXPECT_GT(sink.breaks, 0) << "held back until the end";
    builder.finish();
    highlighted.finish();
    EXPECT_EQ(sink.breaks, 200000);
}
