/*
 * Tests computeListingLayout, which takes a page's width and height in device units, the font's
 * metrics and the listing settings. It returns the line height, column width and gap, the top of
 * the first line, the column count and lines per column, and whether columns were reduced. It also
 * tests ListingLayout::lineRect, which places a line by column and row. printTo lets GoogleTest
 * show a whole layout when two differ.
 */
#include "listing/page_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using platform::Rect;
using platform::TextMetrics;

}  // namespace

// Shown by GoogleTest when two layouts differ.
void printTo(const ListingLayout& l, std::ostream* os) {
    *os << "{width " << l.width << ", height " << l.height << ", lineHeight " << l.lineHeight
        << ", columnWidth " << l.columnWidth << ", columnGap " << l.columnGap << ", firstLineTop "
        << l.firstLineTop << ", columns " << l.columns << ", linesPerColumn " << l.linesPerColumn
        << "}";
}

namespace {

// Sets only the column count and the heading; every other setting keeps its default.
ListingSettings withColumns(int columns, bool heading) {
    ListingSettings s;
    s.columns = columns;
    s.header = heading;
    return s;
}

// Worked numbers from the cases: with metrics {10, 0, 0, 8} a heading puts the first line at 20
// (two lines), and (600 − 20) / 10 gives 58 lines. Metrics {8, 2, 1, 7} give a line height of 8 +
// 2 + 1 = 11, a top of 22, and (600 − 22) / 11 = 52. The gap equals the fourth metric. A column is
// 850 / 4 = 212. At least one line is always kept, even on a page 5 or 8 high.
TEST(ComputeListingLayout, shares_the_page_among_columns_of_whole_lines) {
    struct Case {
        const char* what;
        int width;
        int height;
        TextMetrics metrics;
        int columns;
        bool heading;
        ListingLayout expected;  // width, height, lineHeight, columnWidth, columnGap,
                                 // firstLineTop, columns, linesPerColumn
    } cases[] = {
        {"two columns under the heading",
         800,
         600,
         {10, 0, 0, 8},
         2,
         true,
         {800, 600, 10, 400, 8, 20, 2, 58}},
        {"no heading: lines from the top",
         800,
         600,
         {10, 0, 0, 8},
         1,
         false,
         {800, 600, 10, 800, 8, 0, 1, 60}},
        {"internal leading counts twice, external once",
         800,
         600,
         {8, 2, 1, 7},
         2,
         true,
         {800, 600, 11, 400, 7, 22, 2, 52}},
        {"a column width rounds down",
         850,
         600,
         {10, 0, 0, 8},
         4,
         true,
         {850, 600, 10, 212, 8, 20, 4, 58}},
        {"no columns count as one",
         850,
         600,
         {10, 0, 0, 8},
         0,
         true,
         {850, 600, 10, 850, 8, 20, 1, 58}},
        {"negative columns count as one",
         850,
         600,
         {10, 0, 0, 8},
         -3,
         true,
         {850, 600, 10, 850, 8, 20, 1, 58}},
        {"a part line at the bottom is left blank",
         800,
         599,
         {10, 0, 0, 8},
         1,
         true,
         {800, 599, 10, 800, 8, 20, 1, 57}},
        {"lines higher than the room below the heading",
         800,
         25,
         {10, 0, 0, 8},
         2,
         true,
         {800, 25, 10, 400, 8, 20, 2, 1}},
        {"a heading taller than the page",
         800,
         5,
         {10, 0, 0, 8},
         1,
         true,
         {800, 5, 10, 800, 8, 20, 1, 1}},
        {"lines higher than the page",
         800,
         8,
         {10, 0, 0, 8},
         1,
         false,
         {800, 8, 10, 800, 8, 0, 1, 1}},
        {"a font without height still takes a dot",
         800,
         600,
         {0, 0, 0, 0},
         1,
         true,
         {800, 600, 1, 800, 0, 2, 1, 598}},
        {"an A4 page at 300 dpi, 10-point lines",
         2400,
         3300,
         {42, 4, 0, 25},
         2,
         true,
         {2400, 3300, 46, 1200, 25, 92, 2, 69}},
    };
    // SCOPED_TRACE names the case in any failure, since every case shares one EXPECT_EQ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            computeListingLayout(c.width, c.height, c.metrics, withColumns(c.columns, c.heading)),
            c.expected);
    }
}

// Worked numbers: at 25 per character, a column needs 17 × 25 = 425, and 2400 / 425 = 5.6 gives 5
// columns. Without numbers it needs 11 × 25 = 275, giving 8 columns. A width of 849 is one short
// of two columns (850), so only one remains. A page narrower than one column still keeps one
// column, but it is reported as reduced when more were asked for.
TEST(ComputeListingLayout,
     too_many_columns_are_cut_to_those_that_hold_the_number_and_ten_characters) {
    // A column takes the line-number field (6 characters when line numbers are on), 10
    // characters of text and the one-character gap.
    struct Case {
        const char* what;
        int width;
        int aveCharWidth;
        int columns;
        bool lineNumbers;
        int expectedColumns;
        bool reduced;
    } cases[] = {
        {"A4 at 300 dpi, 10 points: 17 characters fit 5 times", 2400, 25, 20, true, 5, true},
        {"exactly as many as fit are kept", 2400, 25, 5, true, 5, false},
        {"fewer than fit are kept", 2400, 25, 2, true, 2, false},
        {"without line numbers 11 characters a column", 2400, 25, 20, false, 8, true},
        {"a huge stored value", 2400, 25, 2147483647, true, 5, true},
        {"a column a character short of the room", 17 * 25 * 2 - 1, 25, 2, true, 1, true},
        {"a page narrower than one column still has one", 100, 25, 3, true, 1, true},
        {"one column on a narrow page is not reduced", 100, 25, 1, true, 1, false},
        {"a font without width sets no limit", 800, 0, 300, true, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingSettings s = withColumns(c.columns, true);
        s.lineNumbers = c.lineNumbers;
        const ListingLayout l = computeListingLayout(c.width, 600, {10, 0, 0, c.aveCharWidth}, s);
        EXPECT_EQ(l.columns, c.expectedColumns);
        EXPECT_EQ(l.columnsReduced, c.reduced);
        // The width is shared by integer division, for example 2400 / 5 = 480.
        EXPECT_EQ(l.columnWidth, c.width / c.expectedColumns);
        // The text of each column holds the field and ten characters.
        if (c.aveCharWidth > 0 && c.width >= 17 * c.aveCharWidth) {
            EXPECT_GE(l.columnWidth - l.columnGap, ((c.lineNumbers ? 6 : 0) + 10) * c.aveCharWidth);
        }
    }
}

// Columns count from 1 and rows from 0. A rectangle runs from (column − 1) × 400 to that value
// plus 400 − 8, and from 20 + row × 10 down 10. Row 57, the last of 58, ends exactly at the page's
// 600.
TEST(ListingLayout, a_lines_rectangle_is_its_column_less_the_gap_at_its_row) {
    const ListingLayout layout =
        computeListingLayout(800, 600, {10, 0, 0, 8}, withColumns(2, true));
    struct Case {
        int column;
        int row;
        Rect expected;
    } cases[] = {
        {1, 0, {0, 20, 392, 30}},
        {1, 57, {0, 590, 392, 600}},
        {2, 0, {400, 20, 792, 30}},
        {2, 3, {400, 50, 792, 60}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.lineRect(c.column, c.row), c.expected) << c.column << ", " << c.row;

    const ListingLayout bare = computeListingLayout(800, 600, {10, 0, 0, 8}, withColumns(1, false));
    // Without a heading, row 0 starts at the very top.
    EXPECT_EQ(bare.lineRect(1, 0), (Rect{0, 0, 792, 10}));
}

}  // namespace
