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

ListingSettings withColumns(int columns, bool heading) {
    ListingSettings s;
    s.columns = columns;
    s.header = heading;
    return s;
}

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            computeListingLayout(c.width, c.height, c.metrics, withColumns(c.columns, c.heading)),
            c.expected);
    }
}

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
    EXPECT_EQ(bare.lineRect(1, 0), (Rect{0, 0, 792, 10}));
}

}  // namespace
