/*
 * Tests the pure geometry behind the panes: the client rectangle inside the borders, the six
 * border strips with their colours, and the natural height. It also covers normalising a
 * done/total fraction, the x where the progress bar ends, and scaling 64-bit byte counts into a
 * fraction.
 */
#include "layout/pane_geometry.h"

#include <gtest/gtest.h>

using namespace layout;

TEST(PaneGeometry, a_600_by_16_pane_with_1_pixel_borders) {
    // With horizontal border h and vertical border v, these cases give x = h, y = 2v, width = W -
    // 2h and height = H - 4v.
    EXPECT_EQ(paneClientRect(600, 16, 1, 1), (PaneRect{1, 2, 598, 12}));
    const std::vector<PaneFill> expected = {
        {{0, 0, 600, 1}, PaneColour::WindowFrame},    // top
        {{0, 1, 1, 14}, PaneColour::WindowFrame},     // left
        {{0, 15, 600, 1}, PaneColour::WindowFrame},   // bottom
        {{599, 1, 1, 14}, PaneColour::WindowFrame},   // right
        {{1, 1, 598, 1}, PaneColour::White},          // x 1 to 598 on row 1
        {{1, 14, 598, 1}, PaneColour::ButtonShadow},  // row 14
    };
    EXPECT_EQ(paneBorderFills(600, 16, 1, 1), expected);
}

TEST(PaneGeometry, wider_borders_scale_every_strip) {
    // 100 x 30 with borders 2 and 3 gives x 2, y 6, width 96 and height 30 - 12 = 18.
    EXPECT_EQ(paneClientRect(100, 30, 2, 3), (PaneRect{2, 6, 96, 18}));
    const auto fills = paneBorderFills(100, 30, 2, 3);
    // The right frame strip starts at 100 - 2 = 98 and is 30 - 2 * 3 = 24 tall. The bottom shadow
    // strip starts at y 30 - 6 = 24.
    EXPECT_EQ(fills[3].rect, (PaneRect{98, 3, 2, 24}));
    EXPECT_EQ(fills[5].rect, (PaneRect{2, 24, 96, 3}));
}

TEST(PaneGeometry, natural_height_is_five_borders_the_text_and_four) {
    // 5 * 1 + 13 + 4 = 22, and 5 * 2 + 13 + 4 = 27.
    EXPECT_EQ(paneNaturalHeight(1, 13), 22);
    EXPECT_EQ(paneNaturalHeight(2, 13), 27);
}

TEST(PaneGeometry, the_fraction_is_normalised_before_the_bar_is_placed) {
    struct Case {
        Fraction in;
        Fraction normalised;
        int split;  // on a client area from 0 to 600
    };
    const Case cases[] = {
        {{1, 3}, {1, 3}, 200},                         // bar 0..199, plain text from 200
        {{0, 0}, {0, 1}, 0},                           // no total: no bar
        {{7, 0}, {0, 1}, 0},   {{9, 4}, {4, 4}, 600},  // more done than total: full bar
        {{4, 4}, {4, 4}, 600}, {{0, 10}, {0, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.done << " of " << c.in.total);
        EXPECT_EQ(normaliseFraction(c.in), c.normalised);
        // The split is the left edge plus the width times done over total, so 600 * 1 / 3 = 200.
        EXPECT_EQ(progressSplit(normaliseFraction(c.in), 0, 600), c.split);
    }
    // 10 + 100 * 1 / 2 = 60.
    EXPECT_EQ(progressSplit({1, 2}, 10, 110), 60);
}

TEST(PaneGeometry, the_split_keeps_the_low_32_bits_of_its_product) {
    // 2^31 of 2^32 - 1 on 4 pixels: 2^33 wraps to 0.
    EXPECT_EQ(progressSplit({0x80000000u, 0xFFFFFFFFu}, 0, 4), 0);
}

TEST(PaneGeometry, byte_counts_of_large_files_scale_down_so_the_bar_never_wraps) {
    const std::uint64_t total = 6'000'000'000ULL;  // 6 GB
    const Fraction f = fractionOf(total / 2, total);
    // Six billion exceeds 32 bits, so both counts are scaled down while the ratio stays near one
    // half.
    EXPECT_LE(f.total, kMaxFractionTotal);
    EXPECT_NEAR(progressSplit(normaliseFraction(f), 0, 16000), 8000, 1);
    // A 100 MB file three quarters read on a wide pane.
    const Fraction g = fractionOf(75'000'000, 100'000'000);
    EXPECT_NEAR(progressSplit(normaliseFraction(g), 0, 4000), 3000, 1);
    // More done than total is clamped to total of total; small counts are kept as given.
    EXPECT_EQ(fractionOf(5, 3), (Fraction{3, 3}));
    EXPECT_EQ(fractionOf(10, 1000), (Fraction{10, 1000}));
}
