/*
 * Checks the layout that puts several pages on one sheet: the sheet's size, its grid of columns
 * and rows, the scale applied to each page, and where each page's origin lands.
 */
#include "platform/pdf/sheet_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::sheetLayout;

TEST(SheetLayout, two_pages_go_side_by_side_on_the_paper_turned_and_four_in_two_rows) {
    const struct {
        int pages;
        double width, height;  // a page
        double sheetWidth, sheetHeight;
        int columns, rows;
        double scale;
    } cases[] = {
        {1, 595, 842, 595, 842, 1, 1, 1},
        {2, 595, 842, 842, 595, 2, 1, 0.7067},  // portrait pages on a landscape sheet
        {2, 842, 595, 595, 842, 1, 2, 0.7067},  // landscape pages one above the other
        {4, 595, 842, 595, 842, 2, 2, 0.5},
    };
    // The scale is the smaller of the width and height fits. Two 595 by 842 pages on an 842 by 595
    // sheet get cells 421 by 595, so the scale is min(421/595, 595/842) = 0.7067. Four pages in
    // 297.5 by 421 cells give 0.5.
    for (const auto& c : cases) {
        const auto sheet = sheetLayout(c.pages, c.width, c.height);
        EXPECT_EQ(sheet.width, c.sheetWidth) << c.pages;
        EXPECT_EQ(sheet.height, c.sheetHeight) << c.pages;
        EXPECT_EQ(sheet.columns, c.columns) << c.pages;
        EXPECT_EQ(sheet.rows, c.rows) << c.pages;
        EXPECT_NEAR(sheet.scale, c.scale, 1e-3) << c.pages;
        EXPECT_EQ(sheet.pages(), c.pages);
    }
}

TEST(SheetLayout, pages_are_placed_in_reading_order_each_centred_in_its_cell) {
    const auto sheet = sheetLayout(4, 600, 800);
    double x, y;
    const double expected[4][2] = {{0, 400}, {300, 400}, {0, 0}, {300, 0}};
    for (int slot = 0; slot < 4; ++slot) {
        // Origins count from the bottom left. At scale 0.5 each 600 by 800 page fills a 300 by 400
        // cell, so the first row sits at y 400 and the second at y 0.
        sheet.origin(slot, 600, 800, x, y);
        EXPECT_DOUBLE_EQ(x, expected[slot][0]) << slot;
        EXPECT_DOUBLE_EQ(y, expected[slot][1]) << slot;
    }
    const auto two = sheetLayout(2, 595, 842);  // a cell 421 wide holds a page 420.7 wide
    two.origin(1, 595, 842, x, y);
    // The scaled page is narrower than its cell, so it is shifted right by half the gap. Its
    // height fills the cell exactly, so y stays 0.
    EXPECT_NEAR(x, 421 + (421 - 595 * two.scale) / 2, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
}

}  // namespace
