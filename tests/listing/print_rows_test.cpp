// Printing with UTF-8 decoding, wrapped lines and form feeds, as the device calls show it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "doubles/recording_device_context.h"
#include "listing/print_file.h"
#include "support/scripted_pump.h"
#include "support/temp_dir.h"

namespace {

using platform::DeviceOp;
using platform::RecordingDeviceContext;

// Font handle passed to printFile on every print; the tests check only the rows, pages and counts
// the device records, never this value.
constexpr platform::DeviceContext::FontId kFont = 3;

// A ListingContext that ignores status and progress, answers each pump from the scripted pump so a
// test can cancel at a chosen call, and keeps every TextNotes the listing reports so tests can
// check the counts it holds.
class NotingContext : public ListingContext {
  public:
    ListingSettings listing;
    ScriptedPump pump;
    std::vector<TextNotes> notes;

    // Every test starts from the time format "stamp" and then changes only the settings it needs.
    NotingContext() { listing.timeFormat = "stamp"; }
    const ListingSettings& settings() const override { return listing; }
    void setStatusText(std::string_view) override {}
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override { return pump(); }
    void textNoted(std::string_view, const TextNotes& n) override { notes.push_back(n); }
};

class PrintRowsTest : public ::testing::Test {
  protected:
    TempDir dir;
    RecordingDeviceContext dc;  // 800 wide, characters 8 wide: 2 columns of 49 cells
    NotingContext context;

    // Writes the contents to the same a.txt on every call, so a second print in one test replaces
    // the first file, then prints it through the recording device and returns printFile's result.
    bool print(const std::string& contents) {
        const std::string path = dir.write("a.txt", contents);
        return printFile(dc, kFont, path, path, context);
    }
    std::vector<std::string> lineTexts() const { return dc.lineTexts(); }
    std::vector<int> pageOfEachLine() const { return dc.pageOfEachLine(); }
};

TEST_F(PrintRowsTest, utf8_prints_the_characters_and_counts_what_is_not_utf8) {
    context.listing.encoding = "utf-8";
    ASSERT_TRUE(
        print("\xEF\xBB\xBFna\xC3\xAFve caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC\n"
              "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\n"
              "\xE4\xB8\xAD\tx\n"
              "bad \xFF byte\n"));
    // The wide character takes two cells, so the tab adds six spaces to reach the stop at cell 8;
    // the invalid byte shows as U+FFFD, and the byte-order mark at the start prints nothing.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"   1: naïve café — ü", "   2: Ελληνικά",
                                                     "   3: 中      x", "   4: bad \uFFFD byte"}));
    // One print reports one TextNotes, and its only non-zero count is the single invalid byte.
    ASSERT_EQ(context.notes.size(), 1u);
    EXPECT_EQ(context.notes[0], (TextNotes{0, 1, 0, 0, 0, {}}));
}

TEST_F(PrintRowsTest, wrapping_loses_no_character_and_keeps_the_line_numbers) {
    context.listing.wrap = true;
    std::string line;
    for (int i = 0; i < 600; ++i) line += char('A' + i % 26);
    ASSERT_TRUE(print("first\n" + line + "\nthird\n"));
    const std::vector<std::string> texts = lineTexts();
    const int cells = (400 - 8) / 8 - 6;  // the column less its gap, less the number field
    // With 43 text cells, the 600 characters need 14 rows (13 full rows hold 559 and the last
    // holds 41), plus one row each for the first and third lines: 16 in all.
    ASSERT_EQ(texts.size(), 2 + (600 + cells - 1) / cells);
    EXPECT_EQ(texts.front(), "   1: first");
    EXPECT_EQ(texts.back(), "   3: third");
    std::string joined;
    for (size_t i = 1; i + 1 < texts.size(); ++i) {
        // Only the first row of the wrapped line carries its number; the others carry a plus in a
        // field of the same six characters, so dropping six characters from each row gives back
        // the text.
        EXPECT_EQ(texts[i].substr(0, 6), i == 1 ? "   2: " : "   +  ");
        EXPECT_LE(texts[i].size(), size_t(6 + cells));
        joined += texts[i].substr(6);
    }
    EXPECT_EQ(joined, line);
}

TEST_F(PrintRowsTest, wrapping_without_line_numbers_fills_the_whole_row) {
    context.listing.wrap = true;
    context.listing.lineNumbers = false;
    context.listing.columns = 3;
    // Three columns of 266 dots, less the 8-dot gap, leave 258 dots, which is 32 cells; with no
    // number field all 32 hold text, so 35 characters give a row of 32 and a row of 3.
    const int cells = (800 / 3 - 8) / 8;
    ASSERT_TRUE(print(std::string(size_t(cells) + 3, 'x') + "\n"));
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{std::string(size_t(cells), 'x'), "xxx"}));
}

TEST_F(PrintRowsTest, line_numbers_of_wrapped_lines_match_the_file_across_columns) {
    context.listing.wrap = true;
    dc.height = 60;  // heading of 2 lines, 4 rows a column
    std::string file;
    for (int i = 1; i <= 6; ++i)
        file += (i == 2 ? std::string(100, 'w') : "l" + std::to_string(i)) + "\n";
    ASSERT_TRUE(print(file));
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"   1: l1", "   2: " + std::string(43, 'w'),
                                                     "   +  " + std::string(43, 'w'),
                                                     "   +  " + std::string(14, 'w'), "   3: l3",
                                                     "   4: l4", "   5: l5", "   6: l6"}));
    // Eight rows exactly fill two columns of four, so nothing spills onto a second page.
    EXPECT_EQ(pageOfEachLine(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(PrintRowsTest, a_form_feed_starts_a_new_page_only_when_asked_for) {
    const std::string file = "one\n\ftwo\nthree\f\nfour\n";
    ASSERT_TRUE(print(file));
    // Without the setting, form feeds are dropped: every line stays on page 1, and the form feed
    // before "two" leaves no mark in its row.
    EXPECT_EQ(pageOfEachLine(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(lineTexts()[1], "   2: two");

    // Clears the first print's calls so the rows, pages and headings below count only the second
    // print.
    dc.calls.clear();
    context.listing.formFeed = true;
    ASSERT_TRUE(print(file));
    EXPECT_EQ(lineTexts(),
              (std::vector<std::string>{"   1: one", "   2: two", "   3: three", "   4: four"}));
    EXPECT_EQ(pageOfEachLine(), (std::vector<int>{1, 2, 2, 3}));
    // Each page has its own heading.
    EXPECT_EQ(dc.count(DeviceOp::DrawTextRight), 3);
}

TEST_F(PrintRowsTest, form_feeds_in_a_row_leave_no_empty_page) {
    context.listing.formFeed = true;
    // Three form feeds before the first character still start only one page, the page that line a
    // is printed on.
    ASSERT_TRUE(print("\f\f\fa\n"));
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"   1: a"}));
    EXPECT_EQ(dc.count(DeviceOp::StartPage), 1);
}

TEST_F(PrintRowsTest, without_utf8_bytes_outside_ascii_are_left_out_and_counted) {
    context.listing.wrap = true;
    ASSERT_TRUE(print("caf\xC3\xA9 \xE2\x80\x94 \xFF!\n"));
    // Without utf-8, each non-ASCII sequence prints nothing but the spaces around it remain, which
    // leaves two spaces between caf and !; the count is 3, one per multibyte sequence or stray
    // byte, not 6 for the bytes.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"   1: caf  !"}));
    ASSERT_EQ(context.notes.size(), 1u);
    EXPECT_EQ(context.notes[0], (TextNotes{3, 0, 0, 0, 0, {}}));
}

TEST_F(PrintRowsTest, the_default_listing_counts_what_it_leaves_out_and_prints_as_before) {
    ASSERT_TRUE(print("na\xC3\xAFve caf\xC3\xA9\n\xCE\x95\xCE\xBB\n"));
    // The default listing leaves out the two non-ASCII characters of each line, which leaves the
    // second row with only its number: 4 left out in all.
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"   1: nave caf", "   2: "}));
    ASSERT_EQ(context.notes.size(), 1u);
    EXPECT_EQ(context.notes[0], (TextNotes{4, 0, 0, 0, 0, {}}));
}

TEST_F(PrintRowsTest, lines_cut_at_the_column_edge_are_counted_unless_they_wrap) {
    // The default listing prints a long line in numbered pieces of 258 characters, each cut
    // but the last 42 y, which fit; rows cut a line once; wrapped rows cut nothing.
    const std::string text =
        "short\n" + std::string(500, 'x') + "\n" + std::string(300, 'y') + "\n";
    struct Case {
        const char* encoding;
        bool wrap;
        std::uint64_t cut;
    };
    for (const Case& c : {Case{"", false, 3}, Case{"utf-8", false, 2}, Case{"utf-8", true, 0}}) {
        SCOPED_TRACE(std::string(c.encoding) + (c.wrap ? " wrap" : ""));
        // Each print appends one TextNotes, so clearing before each case leaves exactly the one
        // from this case's print.
        context.notes.clear();
        context.listing.encoding = c.encoding;
        context.listing.wrap = c.wrap;
        ASSERT_TRUE(print(text));
        ASSERT_EQ(context.notes.size(), 1u);
        EXPECT_EQ(context.notes[0].cut, c.cut);
    }
}

TEST_F(PrintRowsTest, a_line_longer_than_the_read_pieces_is_one_line) {
    context.listing.encoding = "utf-8";
    context.listing.wrap = true;
    context.listing.lineNumbers = false;
    // Without line numbers a column holds 49 cells, so 100000 one-cell characters fill 2041 rows
    // (2040 full rows hold 99960 and the last holds 40), plus one row for "end".
    const int cells = (400 - 8) / 8;
    // Three-byte characters across the boundaries of the pieces the file is read in.
    std::string line;
    const int count = 100000;
    for (int i = 0; i < count; ++i) line += "\xE2\x82\xAC";  // €
    ASSERT_TRUE(print(line + "\nend\n"));
    const std::vector<std::string> texts = lineTexts();
    ASSERT_EQ(texts.size(), size_t((count + cells - 1) / cells + 1));
    std::string joined;
    for (size_t i = 0; i + 1 < texts.size(); ++i) joined += texts[i];
    EXPECT_EQ(joined, line);
    EXPECT_EQ(texts.back(), "end");
    // A count of zero replacements shows that no three-byte sequence was broken into invalid bytes
    // where the file's read pieces meet.
    EXPECT_EQ(context.notes[0].replaced, 0u);
}

TEST_F(PrintRowsTest, escape_stops_a_wrapped_line_between_rows) {
    context.listing.wrap = true;
    // The second pump cancels, as ESC would; by then two of the five rows that 200 characters take
    // at 43 cells have been drawn.
    context.pump.cancelAtPump = 2;
    EXPECT_FALSE(print(std::string(200, 'x') + "\n"));
    EXPECT_EQ(lineTexts().size(), 2u);
    // A cancelled print returns false without ending the document and reports no TextNotes.
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
    EXPECT_TRUE(context.notes.empty());
}

TEST_F(PrintRowsTest, a_failed_page_end_at_a_form_feed_stops_the_document) {
    context.listing.formFeed = true;
    // The first page end fails; with form feeds on, that page end comes at the form feed after a,
    // so b is never drawn and the document is not ended.
    dc.failEndPageNumber = 1;
    EXPECT_FALSE(print("a\fb\n"));
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"   1: a"}));
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
}

}  // namespace

namespace {

TEST_F(PrintRowsTest, line_numbers_are_formatted_as_the_default_listing_formats_them) {
    context.listing.wrap = true;
    std::string file;
    for (int i = 1; i <= 12000; ++i) file += i == 11000 ? std::string(50, 'L') + "\n" : "x\n";
    ASSERT_TRUE(print(file));
    const std::vector<std::string> texts = lineTexts();
    ASSERT_EQ(texts.size(), 12001u);
    for (int line : {1, 9, 10, 999, 1000, 9999, 10000, 10999, 11000}) {
        char field[24];
        // Numbers up to 9999 fit the four-wide field; from 10000 the field grows, because %4d only
        // sets a minimum width.
        std::snprintf(field, sizeof field, "%4d: ", line);
        EXPECT_EQ(texts[size_t(line - 1)].substr(0, std::strlen(field)), field) << line;
    }
    // A number wider than the field takes its extra cell from the text, so the row still
    // ends inside its column; a continuation is marked in a field as wide as the number.
    EXPECT_EQ(texts[10999], "11000: " + std::string(42, 'L'));
    EXPECT_EQ(texts[11000], "    +  " + std::string(50 - 42, 'L'));
    EXPECT_EQ(texts[11001], "11001: x");
}

}  // namespace
