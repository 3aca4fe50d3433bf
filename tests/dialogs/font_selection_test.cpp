/*
 * Checks the font selection helpers: height conversion between points and display pixels, the
 * mulDiv rounding behind it, the style name and type bits derived from weight and slant, and how
 * an accepted font is kept in the listing settings and stored.
 */
#include "dialogs/font_selection.h"

#include <gtest/gtest.h>

#include "dialogs/memory_profile.h"
#include "resources/reamwise/string_table.h"

TEST(FontSelection, heights_go_into_the_dialog_in_display_pixels_and_come_back_in_points) {
    struct Case {
        int points;
        int dpi;
        int pixels;
    };
    // Pixels are points times dpi over 72, rounded half away from zero. For example, -10 at 120
    // dpi is -16.67, so -17, and going back, -17 times 72 over 120 is -10.2, so -10.
    const Case cases[] = {
        {-10, 96, -13},   // -13.33
        {-10, 120, -17},  // -16.67
        {-12, 96, -16},  {-9, 96, -12}, {-10, 72, -10}, {10, 96, 13}, {-8, 144, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi << " dpi");
        EXPECT_EQ(toDialogHeight(c.points, c.dpi), c.pixels);
        EXPECT_EQ(toPointsHeight(c.pixels, c.dpi), c.points);
    }
}

TEST(FontSelection, muldiv_rounds_halves_away_from_zero_and_refuses_a_zero_divisor) {
    // 3 times 1 over 2 is 1.5, which rounds to 2. The sign of the result follows the signs of the
    // factors and the divisor.
    EXPECT_EQ(mulDiv(3, 1, 2), 2);
    EXPECT_EQ(mulDiv(-3, 1, 2), -2);
    EXPECT_EQ(mulDiv(3, -1, 2), -2);
    EXPECT_EQ(mulDiv(-3, -1, -2), -2);
    EXPECT_EQ(mulDiv(100000, 100000, 100000), 100000);  // 64-bit product
    // A zero divisor gives -1 instead of dividing.
    EXPECT_EQ(mulDiv(5, 7, 0), -1);
}

TEST(FontSelection, the_dialog_starts_on_the_style_of_the_bold_and_italic_bits) {
    // 0x0100 marks bold and 0x0200 italic. Other bits, such as 0x0400 and 0x4000, do not change
    // the style.
    EXPECT_EQ(resourceString(styleNameId(0x0400)), "Regular");
    EXPECT_EQ(resourceString(styleNameId(0x0000)), "Regular");
    EXPECT_EQ(resourceString(styleNameId(0x0100)), "Bold");
    EXPECT_EQ(resourceString(styleNameId(0x0500)), "Bold");
    EXPECT_EQ(resourceString(styleNameId(0x0200)), "Italic");
    EXPECT_EQ(resourceString(styleNameId(0x0300)), "Bold Italic");
    EXPECT_EQ(resourceString(styleNameId(0x4300)), "Bold Italic");
}

TEST(FontSelection, font_type_bits_follow_weight_and_slant) {
    EXPECT_EQ(fontTypeOf(400, false), 0x0400u);
    EXPECT_EQ(fontTypeOf(500, true), 0x0600u);
    // Weights from 600 up count as bold. 400 and 500 give 0x0400, alone or with 0x0200 for italic.
    EXPECT_EQ(fontTypeOf(600, false), 0x0100u);
    EXPECT_EQ(fontTypeOf(700, true), 0x0300u);
}

TEST(FontSelection, an_accepted_font_is_kept_whole_with_its_height_in_points_and_stored) {
    ListingSettings settings;
    platform::FontRequest chosen;
    chosen.height = -16;  // display pixels at 96 dpi
    chosen.weight = 700;
    chosen.italic = 1;
    chosen.setFaceName("Liberation Mono");
    // The type passed in, 0x4300, is not kept as given: the stored type is recomputed from weight
    // 700 and italic as 0x0300. -16 pixels at 96 dpi become -12 points.
    acceptChosenFont(settings, chosen, 0x4300, 96);

    EXPECT_EQ(settings.font.height, -12);
    EXPECT_EQ(settings.font.weight, 700);
    EXPECT_EQ(settings.font.italic, 1);
    EXPECT_EQ(settings.fontType, 0x0300u);

    MemoryProfile profile;
    EXPECT_TRUE(storeFont(profile, settings));
    // FontType is written in decimal, so 0x0300 becomes 768.
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"FontSize=-12", "FontFace=Liberation Mono",
                                                        "FontType=768"}));
    profile.failWrites = true;
    EXPECT_FALSE(storeFont(profile, settings));
}
