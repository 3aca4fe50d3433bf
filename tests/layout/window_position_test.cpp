/*
 * Tests the window-position helpers. Stored "left,top,width,height" text is parsed with 16-bit
 * wrap and a 79-character limit, and formatted back with commas. Other helpers test a rectangle
 * against the screens, pick the screen it overlaps most, fit a stored rectangle between the
 * minimum size and the free area, and size a new window to the free area less its frame.
 */
#include "layout/window_position.h"

#include <gtest/gtest.h>

using layout::parsePosition;
using layout::WindowRect;

TEST(WindowPosition, stored_values_parse_as_four_fields_or_not_at_all) {
    struct Case {
        const char* text;
        std::optional<WindowRect> expected;
    };
    // In these cases any non-digit separates fields and an empty field reads as 0. A fifth field,
    // a trailing separator or space, three fields, or a leading minus sign each reject the value.
    const Case cases[] = {
        {"100,50,400,300", WindowRect{100, 50, 400, 300}},
        {"100;50;400;300", WindowRect{100, 50, 400, 300}},
        {"100 50-400x300", WindowRect{100, 50, 400, 300}},
        {"100,,400,300", WindowRect{100, 0, 400, 300}},
        {"100,50,400,", WindowRect{100, 50, 400, 0}},
        {",,,", WindowRect{0, 0, 0, 0}},
        {"100,50,400,300,", std::nullopt},
        {"100,50,400,300,5", std::nullopt},
        {"100,50,400", std::nullopt},
        {"-4,-4,648,488", std::nullopt},
        {"", std::nullopt},
        {"100,50,400,300 ", std::nullopt},
        {"65537,50,400,300", WindowRect{1, 50, 400, 300}},  // 16-bit wrap
        {"40000,0,1,1", WindowRect{40000 - 65536, 0, 1, 1}},
    };
    // 65537 wraps to 1 in 16 bits, and 40000 becomes 40000 - 65536 = -25536.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsePosition(c.text), c.expected);
    }
}

TEST(WindowPosition, only_the_first_79_characters_are_read) {
    // 71 zeros plus the 8 characters "1,2,3,45" make exactly 79 characters, all of them read.
    EXPECT_EQ(parsePosition(std::string(71, '0') + "1,2,3,45"), (WindowRect{1, 2, 3, 45}));
    // Two characters longer: the 45 falls beyond the buffer, leaving an empty fourth field.
    EXPECT_EQ(parsePosition(std::string(73, '0') + "1,2,3,45"), (WindowRect{1, 2, 3, 0}));
}

TEST(WindowPosition, formatting_round_trips_through_parsing) {
    const WindowRect rect{12, 34, 640, 480};
    EXPECT_EQ(layout::formatPosition(rect), "12,34,640,480");
    EXPECT_EQ(parsePosition(layout::formatPosition(rect)), rect);
}

TEST(WindowPosition, a_rectangle_is_shown_only_when_it_touches_a_screen) {
    const std::vector<WindowRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // Edges are exclusive, so a rectangle starting exactly at a screen's right and bottom touches
    // only a corner and counts as off-screen.
    EXPECT_TRUE(layout::intersectsAnyScreen({100, 50, 400, 300}, screens));
    EXPECT_TRUE(layout::intersectsAnyScreen({3000, 900, 400, 300}, screens));    // second screen
    EXPECT_TRUE(layout::intersectsAnyScreen({1900, 1070, 400, 300}, screens));   // partly on
    EXPECT_FALSE(layout::intersectsAnyScreen({3300, 100, 400, 300}, screens));   // removed monitor
    EXPECT_FALSE(layout::intersectsAnyScreen({1920, 1024, 100, 100}, screens));  // corner only
    EXPECT_FALSE(layout::intersectsAnyScreen({100, 50, 400, 300}, {}));
}

TEST(WindowPosition, a_rectangle_belongs_to_the_screen_it_covers_most) {
    const std::vector<WindowRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // Overlap is measured per screen. At x 1800, 120 pixels fall on the first screen and 280 on
    // the second. At 1720 it is 200 each, and a tie keeps the lower index.
    EXPECT_EQ(layout::screenIndexOf({100, 50, 400, 300}, screens), 0);
    EXPECT_EQ(layout::screenIndexOf({1800, 50, 400, 300}, screens), 1);  // 280 of 400 on the second
    EXPECT_EQ(layout::screenIndexOf({1720, 50, 400, 300}, screens), 0);  // half on each: the first
    EXPECT_EQ(layout::screenIndexOf({3300, 100, 400, 300}, screens), -1);
    EXPECT_EQ(layout::screenIndexOf({100, 50, 400, 300}, {}), -1);
}

TEST(WindowPosition, a_stored_size_is_fitted_between_the_minimum_and_the_free_area) {
    // A 1280 x 1024 screen with a 30-pixel panel at the bottom; the frame needs 240 x 120.
    const WindowRect available{0, 0, 1280, 994};
    const layout::WindowSize minimum{240, 120};
    struct Case {
        const char* name;
        WindowRect stored;
        WindowRect shown;
    };
    const Case cases[] = {
        {"fits", {100, 50, 400, 300}, {100, 50, 400, 300}},
        {"the whole free area", {0, 0, 1280, 994}, {0, 0, 1280, 994}},
        {"far too large", {0, 0, 3000, 2500}, {0, 0, 1280, 994}},
        {"too large, placed inside", {100, 50, 3000, 2500}, {0, 0, 1280, 994}},
        {"too wide only", {100, 50, 1500, 300}, {0, 50, 1280, 300}},
        {"too tall only", {100, 50, 400, 1000}, {100, 0, 400, 994}},
        {"too small", {100, 50, 60, 40}, {100, 50, 240, 120}},
        {"no height", {100, 50, 400, 0}, {100, 50, 400, 120}},
        {"partly off the screen keeps its place", {1100, 900, 400, 300}, {1100, 900, 400, 300}},
    };
    // As these cases show, each dimension is clamped between the minimum and the free area. An
    // axis that had to shrink snaps to the free area's start, while an axis that fits keeps its
    // place even when it sticks out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout::fitToScreen(c.stored, available, minimum), c.shown);
    }

    // A free area that does not start at the origin, and one smaller than the minimum.
    EXPECT_EQ(layout::fitToScreen({1950, 10, 2000, 400}, {1920, 24, 1280, 1000}, minimum),
              (WindowRect{1920, 10, 1280, 400}));
    // The free area caps the minimum: 200 x 100 wins over the minimum of 240 x 120.
    EXPECT_EQ(layout::fitToScreen({10, 10, 60, 40}, {0, 0, 200, 100}, minimum),
              (WindowRect{0, 0, 200, 100}));
}

TEST(WindowPosition, a_new_window_is_cut_to_the_free_area_less_its_frame) {
    using layout::WindowSize;
    struct Case {
        WindowSize wanted, available, frame, expected;
    } cases[] = {
        {{720, 860}, {1280, 1000}, {0, 30}, {720, 860}},  // fits as it is
        {{720, 860}, {800, 476}, {4, 30}, {720, 446}},    // scale 2 on 1000 pixels, a panel
        {{720, 860}, {500, 400}, {10, 30}, {490, 370}},
        {{720, 860}, {20, 20}, {40, 40}, {1, 1}},  // never less than a pixel
    };
    // Each side is the wanted size capped at the free size less the frame, but at least 1. For
    // example, 476 - 30 = 446, and 20 - 40 is negative, so it gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(layout::fitNewWindow(c.wanted, c.available, c.frame), c.expected)
            << c.available.width << "x" << c.available.height;
}
