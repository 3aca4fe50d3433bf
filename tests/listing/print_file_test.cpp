#include "listing/print_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "doubles/recording_device_context.h"
#include "platform/system/file_error.h"
#include "support/scripted_pump.h"
#include "support/temp_dir.h"

namespace {

using platform::DeviceOp;
using platform::RecordingDeviceContext;
using platform::Rect;

// Only an id: printFile must pass it unchanged to every SelectFont, which the page-two test
// checks.
constexpr platform::DeviceContext::FontId kFont = 7;

// The program around a listing: settings, the status lines shown, and a message pump that
// can be told to cancel or to fail after a number of lines.
class FakeContext : public ListingContext {
  public:
    // Tests change these between prints; printFile reads them through settings().
    ListingSettings listing;
    std::vector<std::string> statusTexts;
    // Scripted by the tests through cancelAtPump, throwAtPump, answer and onPump; it also counts
    // its pumps.
    ScriptedPump pump;

    // Holds no % field, so every heading reads "Version dated stamp" literally.
    FakeContext() { listing.timeFormat = "stamp"; }

    const ListingSettings& settings() const override { return listing; }
    void setStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override { return pump(); }
    void columnsReduced(int stored, int used) override { reducedColumns.push_back({stored, used}); }
    // Overwritten on each call, so after a print it holds the notes of that print only.
    void textNoted(std::string_view, const TextNotes& n) override { notes = n; }
    TextNotes notes;                                  // of the last file printed
    std::vector<std::pair<int, int>> reducedColumns;  // (stored, used) as reported
};

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

class PrintFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    RecordingDeviceContext dc;
    FakeContext context;

    // Writes the text to a fresh file under `name` and passes the same path for both path
    // arguments.
    bool print(const std::string& contents, const std::string& name = "a.c") {
        std::string path = dir.write(name, contents);
        return printFile(dc, kFont, path, path, context);
    }
    // Each DrawTextClipped call is one printed line or piece, carrying its clip rectangle and
    // origin.
    std::vector<RecordingDeviceContext::Call> lines() const {
        return dc.callsOf(DeviceOp::DrawTextClipped);
    }
    std::vector<std::string> lineTexts() const { return dc.lineTexts(); }
    std::vector<int> pageOfEachLine() const { return dc.pageOfEachLine(); }
};

// A line one past a full column starts again at the first row, on page two since one column is
// set.
TEST_F(PrintFileTest, columns_hold_the_lines_below_the_heading_or_from_the_top) {
    // A page 600 high, lines 10 high: 58 lines a column below the two-line heading, 60 without.
    struct Case {
        int header;
        int perColumn;
        int firstRow;
    } cases[] = {{1, 58, 20}, {0, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header ? "heading on" : "heading off");
        dc.calls.clear();
        context.listing.columns = 1;
        context.listing.header = c.header;
        ASSERT_TRUE(print(numberedLines(c.perColumn + 1)));
        auto drawn = lines();
        ASSERT_EQ(drawn.size(), size_t(c.perColumn + 1));
        // 792 is the page width less one average character, the gap before the next column.
        EXPECT_EQ(drawn[0].rect, (Rect{0, c.firstRow, 792, c.firstRow + 10}));
        EXPECT_EQ(drawn[size_t(c.perColumn - 1)].rect, (Rect{0, 590, 792, 600}));
        EXPECT_EQ(drawn[size_t(c.perColumn)].rect, (Rect{0, c.firstRow, 792, c.firstRow + 10}));
        EXPECT_EQ(pageOfEachLine().back(), 2);
    }
}

TEST_F(PrintFileTest, line_height_counts_the_internal_leading_twice) {
    dc.metrics = {8, 2, 1, 8};  // lines 8 + 2 + 1 high
    context.listing.header = true;
    ASSERT_TRUE(print("one\ntwo\n"));
    EXPECT_EQ(lines()[0].rect, (Rect{0, 22, 392, 33}));
    EXPECT_EQ(lines()[1].rect, (Rect{0, 33, 392, 44}));
    // The text origin is the top-left corner of the line's clip rectangle.
    EXPECT_EQ(lines()[1].x, 0);
    EXPECT_EQ(lines()[1].y, 33);
}

// Each column is the width divided by the count, clipped 8 short: 850 / 4 = 212 in integers, so
// columns start at 0, 212, 424 and 636 and clip at 204, 416, 628 and 840.
TEST_F(PrintFileTest, each_column_clips_one_average_character_before_the_next) {
    struct Case {
        int width;
        int columns;
        std::vector<Rect> firstLineOfColumn;
    } cases[] = {
        {800, 2, {{0, 20, 392, 30}, {400, 20, 792, 30}}},
        {850, 4, {{0, 20, 204, 30}, {212, 20, 416, 30}, {424, 20, 628, 30}, {636, 20, 840, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        dc.calls.clear();
        dc.width = c.width;
        context.listing.columns = c.columns;
        // Exactly 58 lines a column fills every column of the first page and no more.
        ASSERT_TRUE(print(numberedLines(58 * c.columns)));
        auto drawn = lines();
        ASSERT_EQ(drawn.size(), size_t(58 * c.columns));
        for (int col = 0; col < c.columns; ++col) {
            EXPECT_EQ(drawn[size_t(58 * col)].rect, c.firstLineOfColumn[size_t(col)]) << col;
            EXPECT_EQ(drawn[size_t(58 * col)].x, c.firstLineOfColumn[size_t(col)].left);
        }
        EXPECT_EQ(dc.count(DeviceOp::StartPage), 1)
            << "a file that fills its last column needs no more page";
    }
}

TEST_F(PrintFileTest, a_line_beyond_two_full_columns_goes_on_page_two_with_its_own_heading) {
    context.listing.columns = 2;
    const std::string path = dir.write("a.c", numberedLines(2 * 58 + 1));
    ASSERT_TRUE(printFile(dc, kFont, path, path, context));

    EXPECT_EQ(pageOfEachLine(), [] {
        std::vector<int> pages(116, 1);
        pages.push_back(2);
        return pages;
    }());
    EXPECT_EQ(lines().back().rect, (Rect{0, 20, 392, 30}));
    EXPECT_EQ(lines().back().text, " 117: line 117");

    auto headings = dc.callsOf(DeviceOp::DrawTextRight);
    ASSERT_EQ(headings.size(), 2u);
    // The page number is padded to two places, hence two blanks after "Page" for page 1.
    EXPECT_EQ(headings[0].text, "Version dated stamp     Page  1");
    EXPECT_EQ(headings[1].text, "Version dated stamp     Page  2");
    // The right-hand heading is drawn in a rectangle covering the whole page.
    EXPECT_EQ(headings[1].rect, (Rect{0, 0, 800, 600}));
    auto paths = dc.callsOf(DeviceOp::DrawTextAt);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1].text, path);
    EXPECT_EQ(paths[1].x, 0);
    EXPECT_EQ(paths[1].y, 0);
    EXPECT_EQ(dc.count(DeviceOp::EndPage), 2);
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 1);

    // The font is selected again after every page start, before anything is drawn.
    for (size_t i = 0; i + 1 < dc.calls.size(); ++i) {
        if (dc.calls[i].op != DeviceOp::StartPage) continue;
        EXPECT_EQ(dc.calls[i + 1].op, DeviceOp::SelectFont);
        EXPECT_EQ(dc.calls[i + 1].value, kFont);
    }
}

// Each 258-byte piece of a line gets a number of its own, but only its first 253 characters are
// drawn.
TEST_F(PrintFileTest, long_lines_are_printed_in_numbered_pieces_of_258_characters) {
    const std::string a(258, 'a'), b(258, 'b'), c(84, 'c');
    ASSERT_TRUE(print(a + b + c + "\n" + std::string(258, 'd') + "\nnext\n"));
    EXPECT_EQ(lineTexts(),
              (std::vector<std::string>{"   1: " + a.substr(0, 253), "   2: " + b.substr(0, 253),
                                        "   3: " + c, "   4: " + std::string(253, 'd'),
                                        "   5: ", "   6: next"}));
}

// The bytes are NUL, CR inside CRLF, 0x1A, 0x7F, a lone CR and the C1 character 0x85; a CR just
// before LF is never shown, so CRLF is only a line end.
TEST_F(PrintFileTest, no_byte_ends_the_file_or_the_line) {
    // Dropped in the default listing, a visible picture in a cell of its own when decoding.
    struct Case {
        const char* encoding;
        bool wrap;
        std::vector<std::string> lines;
        // Expected count of bytes shown as pictures: the five control bytes other than the CR that
        // ends a line.
        std::uint64_t controls;
    };
    const Case cases[] = {
        {"", false, {"abcd", "xy", "onetwo", "last"}, 0},
        {"", true, {"abcd", "xy", "onetwo", "last"}, 0},
        {"utf-8", false, {"ab\u2400cd", "x\u241Ay", "one\u2421two\u240D\u2370", "last"}, 5},
        {"latin1", false, {"ab\u2400cd", "x\u241Ay", "one\u2421two\u240D\u2370", "last"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + (c.wrap ? " wrap" : ""));
        dc.calls.clear();
        context.listing.lineNumbers = false;
        context.listing.encoding = c.encoding;
        context.listing.wrap = c.wrap;
        // Latin-1 holds 0x85 as one byte; UTF-8 needs the two-byte form.
        const std::string c1 = c.encoding == std::string("latin1") ? "\x85" : "\xC2\x85";
        // The explicit length 19 keeps the embedded NUL; without it the string would end at "ab".
        ASSERT_TRUE(print(std::string("ab\0cd\r\nx\x1Ay\none\x7Ftwo\r", 19) + c1 + "\nlast\n"));
        EXPECT_EQ(lineTexts(), c.lines);
        EXPECT_EQ(context.notes.controls, c.controls);
    }
}

TEST_F(PrintFileTest, a_file_that_looks_binary_is_refused_before_anything_is_printed) {
    std::string program(64, '\0');
    // The literal is split so that E and F are not read as more hex digits of \x7F.
    program.replace(0, 4,
                    "\x7F"
                    "ELF");
    program += "text between\0\0\0\0\x01\x02";
    // The refusal comes before any device call, not even the font selection.
    EXPECT_THROW(print(program), RefusedFile);
    EXPECT_TRUE(dc.calls.empty());
    try {
        print(program);
    } catch (const RefusedFile& refused) {
        EXPECT_EQ(refused.reason(), "binary file, not printed; --force prints it");
    }
    // force prints the same bytes as one whole document.
    context.listing.force = true;
    ASSERT_TRUE(print(program));
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 1);

    context.listing.force = false;
    // An encoding printFile does not know refuses even plain text.
    context.listing.encoding = "no-such-encoding";
    EXPECT_THROW(print("text\n"), RefusedFile);
}

// No StartPage at all, yet the document is still started and ended, named after the file.
TEST_F(PrintFileTest, an_empty_file_is_a_document_without_pages) {
    ASSERT_TRUE(print(""));
    std::vector<DeviceOp> ops;
    for (const auto& c : dc.calls) ops.push_back(c.op);
    EXPECT_EQ(ops,
              (std::vector<DeviceOp>{DeviceOp::SelectFont, DeviceOp::StartDoc, DeviceOp::EndDoc}));
    EXPECT_EQ(dc.callsOf(DeviceOp::StartDoc)[0].text, "a.c");
}

// The third pump cancels: three lines are drawn, and neither EndPage nor EndDoc follows.
TEST_F(PrintFileTest, escape_while_a_page_is_open_leaves_the_page_and_document_unfinished) {
    context.pump.cancelAtPump = 3;
    EXPECT_FALSE(print(numberedLines(10)));
    EXPECT_EQ(lines().size(), 3u) << "the line before the check is drawn";
    EXPECT_EQ(dc.count(DeviceOp::EndPage), 0);
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
}

TEST_F(PrintFileTest, the_cancel_check_follows_each_drawn_line) {
    context.pump.cancelAtPump = 2;
    std::vector<size_t> drawnAtPump;
    // Records how many lines were drawn at each pump, showing the check comes after each line and
    // not before.
    context.pump.onPump = [&](int) { drawnAtPump.push_back(lines().size()); };
    EXPECT_FALSE(print(numberedLines(10)));
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(drawnAtPump, (std::vector<size_t>{1, 2})) << "asked once after each line";
    EXPECT_EQ(context.pump.pumps, 2);
    EXPECT_EQ(dc.count(DeviceOp::EndPage), 0);
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
}

// Quit is not a cancel, so all three lines print and the document ends normally.
TEST_F(PrintFileTest, the_program_quitting_lets_the_listing_run_on) {
    context.pump.answer = PumpResult::Quit;
    EXPECT_TRUE(print(numberedLines(3)));
    EXPECT_EQ(lines().size(), 3u);
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 1);
}

// A handler throwing on the first pump stops after the first line, as a cancel would.
TEST_F(PrintFileTest, a_failing_message_handler_cancels_like_escape) {
    context.pump.throwAtPump = 1;
    EXPECT_FALSE(print(numberedLines(3)));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
}

TEST_F(PrintFileTest, without_the_heading_text_starts_at_the_top_and_nothing_else_is_drawn) {
    context.listing.header = false;
    context.listing.columns = 1;
    ASSERT_TRUE(print(numberedLines(61)));
    EXPECT_EQ(dc.count(DeviceOp::DrawTextAt), 0);
    EXPECT_EQ(dc.count(DeviceOp::DrawTextRight), 0);
    EXPECT_EQ(lines()[0].rect.top, 0);
    EXPECT_EQ(dc.count(DeviceOp::StartPage), 2);
}

// 25 - 20 leaves 5 below the heading, less than one line; each column still takes one line, so the
// third line goes to page two.
TEST_F(PrintFileTest, a_column_shorter_than_a_line_still_takes_one_line) {
    dc.height = 25;  // 5 left below the heading, for lines 10 high
    context.listing.columns = 2;
    ASSERT_TRUE(print("one\ntwo\nthree\n"));
    auto drawn = lines();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].rect, (Rect{0, 20, 392, 30}));
    EXPECT_EQ(drawn[1].rect, (Rect{400, 20, 792, 30}));
    EXPECT_EQ(drawn[2].rect, (Rect{0, 20, 392, 30}));
    EXPECT_EQ(pageOfEachLine(), (std::vector<int>{1, 1, 2}));
}

// Zero and negative counts behave as one column: full-width lines, 58 below the heading, the 59th
// on page two.
TEST_F(PrintFileTest, columns_below_one_count_as_one) {
    for (int columns : {0, -3}) {
        SCOPED_TRACE(columns);
        dc.calls.clear();
        context.listing.columns = columns;
        ASSERT_TRUE(print(numberedLines(59)));
        auto drawn = lines();
        ASSERT_EQ(drawn.size(), 59u);
        EXPECT_EQ(drawn[0].rect, (Rect{0, 20, 792, 30}));
        EXPECT_EQ(drawn[58].rect, (Rect{0, 20, 792, 30}));
        EXPECT_EQ(pageOfEachLine().back(), 2);
    }
}

TEST_F(PrintFileTest, too_many_columns_print_the_text_in_those_that_fit_and_say_so) {
    // 800 wide, characters 8 wide: a column of the field, ten characters and the gap takes
    // 17 × 8 = 136, so 5 columns fit.
    context.listing.columns = 40;
    ASSERT_TRUE(print("some text\n"));
    // Reported once as (stored, used); the stored setting itself is not changed, as the settings
    // test teardown elsewhere also checks.
    ASSERT_EQ(context.reducedColumns, (std::vector<std::pair<int, int>>{{40, 5}}));
    auto drawn = lines();
    ASSERT_EQ(drawn.size(), 1u);
    // 800 / 5 = 160 per column, clipped 8 short at 152.
    EXPECT_EQ(drawn[0].rect, (Rect{0, 20, 152, 30}));
    EXPECT_EQ(drawn[0].text, "   1: some text");

    context.reducedColumns.clear();
    context.listing.columns = 5;
    ASSERT_TRUE(print("some text\n"));
    // A count that already fits is not reported.
    EXPECT_TRUE(context.reducedColumns.empty());
}

TEST_F(PrintFileTest, a_long_path_is_shortened_from_the_left_to_end_before_the_right_hand_heading) {
    // 800 wide, characters 8 wide: 100 characters a line. The right-hand heading
    // "Version dated stamp     Page  1" takes 31, which leaves 68 for the path and 1 blank.
    const std::string folder = "deep/" + std::string(80, 'f');
    std::filesystem::create_directories(std::filesystem::path(dir.path()) / folder);
    const std::string path = dir.write(folder + "/listing.c", "int a;\n");
    ASSERT_TRUE(printFile(dc, kFont, path, path, context));

    const auto right = dc.callsOf(platform::DeviceOp::DrawTextRight);
    const auto left = dc.callsOf(platform::DeviceOp::DrawTextAt);
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(right[0].text, "Version dated stamp     Page  1");
    EXPECT_EQ(left[0].text.size(), 68u);
    // Three dots plus the last 65 characters of the path make the 68.
    EXPECT_EQ(left[0].text, "..." + path.substr(path.size() - 65));
    EXPECT_LE(int(left[0].text.size() + 1 + right[0].text.size()) * 8, dc.width);

    // A path that fits is drawn whole.
    dc.calls.clear();
    const std::string shortPath = dir.write("b.c", "int b;\n");
    ASSERT_TRUE(printFile(dc, kFont, shortPath, shortPath, context));
    EXPECT_EQ(dc.callsOf(platform::DeviceOp::DrawTextAt).at(0).text, shortPath);
}

TEST_F(PrintFileTest, a_stamp_with_a_percent_sign_shows_it) {
    // The stamp goes through time formatting, so %% yields one percent sign.
    context.listing.timeFormat = "50%% done";
    ASSERT_TRUE(print("x\n"));
    EXPECT_EQ(dc.callsOf(DeviceOp::DrawTextRight).at(0).text, "Version dated 50% done     Page  1");
}

TEST_F(PrintFileTest, the_stamp_is_the_files_modification_time_in_local_time) {
    const char* savedZone = std::getenv("TZ");
    const std::string saved = savedZone ? savedZone : "";
    ::setenv("TZ", "EST5", 1);
    ::tzset();
    const std::string path = dir.write("a.c", "x\n");
    // Five hours behind UTC, 12:54 becomes 07:54 in the local time printed.
    struct timespec times[2] = {{725028840, 0}, {725028840, 0}};  // 1992-12-22 12:54:00 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    context.listing.timeFormat = "%A %B %d, %Y %I:%M:%S %p %z";
    bool printed = printFile(dc, kFont, path, path, context);
    // TZ is restored before any assertion, so a failure cannot leave the zone changed for later
    // tests.
    savedZone ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
    ASSERT_TRUE(printed);
    EXPECT_EQ(dc.callsOf(DeviceOp::DrawTextRight).at(0).text,
              "Version dated Tuesday December 22, 1992 07:54:00 AM EST     Page  1");
}

TEST_F(PrintFileTest, a_file_that_cannot_be_opened_fails_before_anything_is_shown) {
    std::filesystem::create_directory(dir / "folder");
    // A missing file and a directory both fail to open.
    for (const std::string& path : {dir / "missing.c", dir / "folder"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(printFile(dc, kFont, path, path, context), platform::FileError);
        // Neither the status line nor the device is touched before the file opens.
        EXPECT_TRUE(context.statusTexts.empty());
        EXPECT_TRUE(dc.calls.empty());
    }
}

TEST_F(PrintFileTest, shows_the_title_in_the_status_line_and_names_the_document_by_it) {
    ASSERT_TRUE(print("x\n", "notes.txt"));
    EXPECT_EQ(
        context.statusTexts,
        (std::vector<std::string>{"Printing notes.txt.  Hit <ESC> to abort and stop printing."}));
    EXPECT_EQ(dc.callsOf(DeviceOp::StartDoc).at(0).text, "notes.txt");
}

TEST_F(PrintFileTest, a_failed_document_start_prints_nothing) {
    // A negative StartDoc result is a failure: printFile returns false and starts no page.
    dc.startDocResult = -1;
    EXPECT_FALSE(print(numberedLines(3)));
    EXPECT_EQ(dc.count(DeviceOp::StartPage), 0);
    EXPECT_EQ(dc.count(DeviceOp::DrawTextClipped), 0);
    EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
}

// 59 lines in one column make two pages; a failing EndPage ends the run with no EndDoc.
TEST_F(PrintFileTest, a_failed_page_end_stops_the_document) {
    struct Case {
        const char* what;
        int failingPage;
        int pagesStarted;
    } cases[] = {{"between pages", 1, 1}, {"on the last page", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dc.calls.clear();
        dc.failEndPageNumber = c.failingPage;
        context.listing.columns = 1;
        EXPECT_FALSE(print(numberedLines(59)));
        EXPECT_EQ(dc.count(DeviceOp::StartPage), c.pagesStarted);
        EXPECT_EQ(dc.count(DeviceOp::EndPage), c.failingPage);
        EXPECT_EQ(dc.count(DeviceOp::EndDoc), 0);
    }
}

TEST_F(PrintFileTest, line_and_page_numbers_do_not_wrap_past_32767) {
    // A page too short for the heading still takes one line, so each of 32770 lines gets its own
    // page.
    dc.height = 15;  // one line a page
    context.listing.columns = 1;
    context.listing.timeFormat = "";
    std::string text;
    for (int i = 0; i < 32770; ++i) text += "x\n";
    ASSERT_TRUE(print(text));
    // Numbers past 32767 print in full and widen the field.
    EXPECT_EQ(lines().back().text, "32770: x");
    // The empty format leaves nothing between "dated " and the padding.
    EXPECT_EQ(dc.callsOf(DeviceOp::DrawTextRight).back().text, "Version dated      Page 32770");
}

// cancelRequested pumps once and reports true only for Cancel or a throwing handler; Quit and
// Continue both let printing go on.
TEST(CancelRequested, stops_only_when_the_pump_cancels_or_a_handler_throws) {
    struct Case {
        const char* what;
        PumpResult answer;
        bool throws;
        bool stop;
    } cases[] = {
        {"continue", PumpResult::Continue, false, false},
        {"quit", PumpResult::Quit, false, false},
        {"cancel", PumpResult::Cancel, false, true},
        {"a handler throws", PumpResult::Continue, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeContext context;
        context.pump.answer = c.answer;
        if (c.throws) context.pump.throwAtPump = 1;
        EXPECT_EQ(cancelRequested(context), c.stop);
        EXPECT_EQ(context.pump.pumps, 1) << "the pump runs once per check";
    }
}

}  // namespace
