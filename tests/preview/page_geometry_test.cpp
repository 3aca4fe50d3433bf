/*
 * Tests placeOnPaper and measurePage. The table gives a printable area at 600 dpi and an optional
 * device mode, and checks that the paper size comes from the mode's paper size and orientation,
 * with landscape swapping A4's sides, and that the spare paper is split evenly into margins. With
 * no mode, no paper field, or paper smaller than the area, the paper is the area plus half an inch
 * (300 dots) on every side, e.g. 4000 × 5000 becomes 4600 × 5600. The last test reads size, dpi
 * and metrics from a recording printer, scales the listing font to the printer and checks that the
 * printer's own font is selected back.
 */
#include "preview/page_geometry.h"

#include <gtest/gtest.h>

#include "doubles/recording_device_context.h"

namespace {

using platform::DeviceMode;

// Both the paper size and orientation fields are flagged as present, and the orientation defaults
// to portrait.
DeviceMode paper(int size, int orientation = platform::kOrientPortrait) {
    DeviceMode mode;
    mode.fields = platform::kHasPaperSize | platform::kHasOrientation;
    mode.paperSize = size;
    mode.orientation = orientation;
    return mode;
}

TEST(PageGeometry, the_printable_area_sits_in_the_middle_of_its_paper) {
    struct Case {
        const char* name;
        int width, height;
        std::optional<DeviceMode> mode;
        int paperWidth, paperHeight;
    };
    // At 600 dpi: A4 is 4961 × 7016 dots, Letter 5100 × 6600.
    const Case cases[] = {
        {"A4 portrait", 4360, 6415, paper(platform::kPaperA4), 4961, 7016},
        {"A4 landscape", 6415, 4360, paper(platform::kPaperA4, platform::kOrientLandscape), 7016,
         4961},
        {"Letter", 4500, 6000, paper(platform::kPaperLetter), 5100, 6600},
        {"no settings: half an inch around", 4000, 5000, std::nullopt, 4600, 5600},
        {"no paper field", 4000, 5000, DeviceMode{}, 4600, 5600},
        {"paper smaller than the area", 6000, 8000, paper(platform::kPaperA4), 6600, 8600},
    };
    // Each case gets a fresh PageGeometry with only its size and dpi set, so nothing carries over
    // from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageGeometry page;
        page.width = c.width;
        page.height = c.height;
        page.dpi = 600;
        placeOnPaper(page, c.mode);
        EXPECT_EQ(page.paperWidth, c.paperWidth);
        EXPECT_EQ(page.paperHeight, c.paperHeight);
        // Margins are half the spare paper, rounded down: for A4 portrait, (4961 − 4360) / 2 = 300
        // across and (7016 − 6415) / 2 = 300 down.
        EXPECT_EQ(page.marginLeft, (c.paperWidth - c.width) / 2);
        EXPECT_EQ(page.marginTop, (c.paperHeight - c.height) / 2);
    }
}

TEST(PageGeometry, measuring_makes_the_listing_font_as_a_print_run_does_and_keeps_the_selection) {
    platform::RecordingDeviceContext printer;
    printer.width = 2000;
    printer.height = 3000;
    printer.dpi = 600;
    // The metrics' first field is the height (90) and the last the average character width (50);
    // both are read back below.
    printer.metrics = {90, 7, 3, 50};
    ListingSettings settings;
    // A negative height here is a size in points, which measurePage turns into dots: 10 × 600 / 72
    // = 83.3, kept negative as −83.
    settings.font.height = -10;
    settings.font.setFaceName("Courier New");

    // Passing no device mode means the paper falls back to half-inch margins, though only size,
    // dpi, font and metrics are checked here.
    const PageGeometry page = measurePage(printer, settings, std::nullopt);

    EXPECT_EQ(page.width, 2000);
    EXPECT_EQ(page.height, 3000);
    EXPECT_EQ(page.dpi, 600);
    EXPECT_EQ(page.font.height, -83);  // 10 points at 600 dpi
    EXPECT_STREQ(page.font.faceName, "Courier New");
    EXPECT_EQ(page.metrics.height, 90);
    EXPECT_EQ(page.metrics.aveCharWidth, 50);
    // Exactly one font is created on the printer, and it is the one already scaled to the
    // printer's dpi.
    ASSERT_EQ(printer.fonts.size(), 1u);
    EXPECT_EQ(printer.fonts[0].height, -83);
    const auto selections = printer.callsOf(platform::DeviceOp::SelectFont);
    // There are two selections: the listing font while measuring, then the printer's original font
    // back.
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1].value, 0) << "the printer's own font is selected back";
}

}  // namespace
