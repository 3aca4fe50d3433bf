/*
 * Tests RowBuilder, which takes characters one at a time and lays each line out in rows of a set
 * number of cells. It hands every row to a RowSink with a flag that marks a line's first row, and
 * calls pageBreak at form feeds when asked to. Most cases go through build, which decodes UTF-8
 * with Utf8Decoder into put and finishes the decoder before the builder. Options are given in
 * order as the row's cells, the tab width, whether to wrap and whether form feeds break pages. A
 * sink subclass shows that the rows of each line take the width the sink gives for it.
 */
#include "listing/row_builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "listing/utf8_decoder.h"

namespace {

// The rows as they came: "=" in front of a line's first row, "+" in front of the others,
// and "<page>" for each page break.
class Rows : public RowSink {
  public:
    std::vector<std::string> out;
    // The marker goes first, so dropping the first character of each row gives back its text.
    void row(std::string_view text, bool firstOfLine) override {
        out.push_back((firstOfLine ? "=" : "+") + std::string(text));
    }
    void pageBreak() override { out.push_back("<page>"); }
};

// Finishes the decoder before the builder so bytes still pending reach the last line;
// builder.finish then emits a last line that has no line feed, as "cd" in the first case shows.
std::vector<std::string> build(const std::string& utf8, RowBuilder::Options options) {
    Rows rows;
    RowBuilder builder(rows, options);
    Utf8Decoder decoder;
    auto put = [&](char32_t c) { builder.put(c); };
    decoder.decode(utf8.data(), utf8.size(), put);
    decoder.finish(put);
    builder.finish();
    return rows.out;
}

using Lines = std::vector<std::string>;

TEST(RowBuilder, lays_lines_out_in_rows_of_cells) {
    struct Case {
        const char* what;
        std::string text;
        RowBuilder::Options options;
        Lines rows;
    };
    // In the tab case with width 4, a at cell 0 tabs to 4 and b at cell 4 tabs to 8; with 4 cells
    // and width 8, the tab after abc can only reach cell 4, so it adds one space and d wraps.
    const Case cases[] = {
        {"short lines, an empty one, no final line feed",
         "ab\n\ncd",
         {10, 8, false, false},
         {"=ab", "=", "=cd"}},
        {"a long line is cut without wrap",
         "abcdefgh\nx\n",
         {5, 8, false, false},
         {"=abcde", "=x"}},
        {"a long line wraps in further rows",
         "abcdefghijkl\nx\n",
         {5, 8, true, false},
         {"=abcde", "+fghij", "+kl", "=x"}},
        {"a line that fills its rows exactly adds no empty one",
         "abcdefghij\n",
         {5, 8, true, false},
         {"=abcde", "+fghij"}},
        {"tabs stop at multiples of the width", "a\tb\tc\n", {20, 4, false, false}, {"=a   b   c"}},
        {"a negative tab width counts as its size", "a\tb\n", {20, -3, false, false}, {"=a  b"}},
        {"a tab width of 0 counts as 1", "a\tb\n", {20, 0, false, false}, {"=a b"}},
        {"the lowest tab width is a stop past the row",
         "a\tb\n",
         {5, INT_MIN, true, false},
         {"=a    ", "+b"}},
        {"a tab after a wide character counts its two cells",
         "\u4E2D\tx\n",
         {20, 4, false, false},
         {"=\u4E2D  x"}},
        {"a tab after a combining mark counts none",
         "e\u0301\tx\n",
         {20, 4, false, false},
         {"=e\u0301   x"}},
        {"a tab near the end of a row fills it, the next character wraps",
         "abc\td\n",
         {4, 8, true, false},
         {"=abc ", "+d"}},
        {"a wide character that does not fit goes to the next row",
         "abcd\u4E2D\n",
         {5, 8, true, false},
         {"=abcd", "+\u4E2D"}},
        {"a wide character that does not fit is cut",
         "abcd\u4E2Dx\n",
         {5, 8, false, false},
         {"=abcd"}},
        {"a combining mark stays on a full row",
         "abcde\u0301f\n",
         {5, 8, true, false},
         {"=abcde\u0301", "+f"}},
        {"controls other than tab and form feed print nothing",
         "a\rb\x01"
         "c\x7F\u0085"
         "d\n",
         {20, 8, false, false},
         {"=abcd"}},
        {"form feeds are dropped unless asked for",
         "a\fb\n\f\n",
         {20, 8, false, false},
         {"=ab", "="}},
        {"a form feed on a line of its own breaks before the line",
         "a\n\f\nb\n",
         {20, 8, false, true},
         {"=a", "<page>", "=", "=b"}},
        {"a form feed inside a line goes on with the rest on the next page",
         "ab\fcd\n",
         {20, 8, false, true},
         {"=ab", "<page>", "+cd"}},
        {"a form feed at the end of a line adds no row",
         "ab\f\nc\n",
         {20, 8, false, true},
         {"=ab", "<page>", "=c"}},
        {"a flag at the end of a row wraps whole",
         "ab\U0001F1E6\U0001F1FA\n",
         {3, 8, true, false},
         {"=ab", "+\U0001F1E6\U0001F1FA"}},
        {"a flag that does not fit whole is cut whole",
         "ab\U0001F1E6\U0001F1FAc\n",
         {3, 8, false, false},
         {"=ab"}},
        {"an emoji sequence joined by ZWJ takes the two cells of its first emoji",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467x\tz\n",
         {8, 4, false, false},
         {"=\U0001F468\u200D\U0001F469\u200D\U0001F467x z"}},
        {"a skin tone joins its emoji without a cell of its own",
         "\U0001F44D\U0001F3FDa\n",
         {3, 8, true, false},
         {"=\U0001F44D\U0001F3FDa"}},
        {"a zero-width space before a tab takes no cell",
         "a\u200B\tb\n",
         {20, 4, false, false},
         {"=a\u200B   b"}},
        {"Devanagari marks take no cell, a wrap keeps them with their letter",
         "\u092E\u0902\u0917\u0932;\t\u092C\u0941\u0927\n",
         {5, 8, true, false},
         {"=\u092E\u0902\u0917\u0932; ", "+\u092C\u0941\u0927"}},
        {"Thai above and below vowels take no cell, SARA AM takes one",
         "\u0E01\u0E34\u0E19\u0E33\tx\n",
         {20, 4, false, false},
         {"=\u0E01\u0E34\u0E19\u0E33 x"}},
        {"invalid bytes print as replacement characters",
         "a\xFF"
         "b\n",
         {20, 8, false, false},
         {"=a\uFFFDb"}},
    };
    // The case's text names the behaviour that failed.
    for (const Case& c : cases) EXPECT_EQ(build(c.text, c.options), c.rows) << c.what;
}

TEST(RowBuilder, a_wrapped_line_keeps_every_character_in_order) {
    std::string line;
    for (int i = 0; i < 600; ++i) line += char('a' + i % 26);
    const Lines rows = build(line + "\nnext\n", {37, 8, true, false});
    ASSERT_EQ(rows.size(), 18u);  // 600 characters in rows of 37, then the next line
    std::string joined;
    // Every row before the last line's is a continuation of the first, and dropping the marker
    // gives back the 600 characters in order.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], i == 0 ? '=' : '+');
        joined += rows[i].substr(1);
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(rows.back(), "=next");
}

TEST(RowBuilder, marks_piled_on_one_character_stay_within_a_bounded_row) {
    std::string line = "a";
    // 100000 combining marks on one letter still give one row under 1000 bytes, so most marks are
    // dropped, yet the a before them and the b after them both print.
    for (int i = 0; i < 100000; ++i) line += "\u0301";
    const Lines rows = build(line + "b\n", {10, 8, true, false});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LT(rows[0].size(), 1000u);
    EXPECT_EQ(rows[0].substr(0, 3), "=a\xCC");
    EXPECT_EQ(rows[0].back(), 'b');
}

// Rows as narrow as the sink asks for each line: one cell fewer from the third line on.
class NarrowingRows : public Rows {
  public:
    int lines = 0;
    // Counts the lines asked about; from the third line on it gives one cell fewer, so those lines
    // get rows of 3 cells.
    int lineCells(int cells) override { return ++lines >= 3 ? cells - 1 : cells; }
};

TEST(RowBuilder, the_rows_of_a_line_hold_the_cells_the_sink_gives_it) {
    NarrowingRows rows;
    RowBuilder builder(rows, {4, 8, true, false});
    for (char32_t c : std::u32string(U"abcde\nfghij\nklmno\n\npq\tr\n")) builder.put(c);
    builder.finish();
    EXPECT_EQ(rows.out, (Lines{"=abcd", "+e", "=fghi", "+j", "=klm", "+no", "=", "=pq ", "+r"}));
}

TEST(RowBuilder, rows_of_fewer_cells_than_a_wide_character_still_hold_it) {
    // With one cell per row, each two-cell character still gets a row of its own instead of being
    // dropped.
    EXPECT_EQ(build("\u4E2D\u4E2D\n", {1, 8, true, false}), (Lines{"=\u4E2D", "+\u4E2D"}));
}

}  // namespace
