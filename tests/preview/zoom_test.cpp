/*
 * Checks that Zoom turns a ZoomFrame (room, paper size and the two dpi values) into a drawing
 * scale for each mode. It also checks that zoom actions step through a bounded series of factors,
 * starting from whatever scale is shown. Further checks cover apply reporting only real changes,
 * and out-of-range factors and an empty room still giving usable values. Each test builds a fresh
 * Zoom, which starts in fit-page mode.
 */
#include "preview/zoom.h"

#include <gtest/gtest.h>

namespace {

// An A4 sheet at 600 dpi (4961 × 7016) in a room of 600 × 800 pixels on a 96 dpi screen.
ZoomFrame a4InRoom() {
    // At 100% one sheet dot takes 96 / 600 = 0.16 screen pixels, so the whole sheet would be about
    // 794 × 1123 pixels, too big for the room either way.
    ZoomFrame frame;
    frame.availableWidth = 600;
    frame.availableHeight = 800;
    frame.paperWidth = 4961;
    frame.paperHeight = 7016;
    frame.deviceDpi = 600;
    frame.screenDpi = 96;
    return frame;
}

TEST(Zoom, each_mode_scales_the_page_to_its_room) {
    const ZoomFrame frame = a4InRoom();
    Zoom zoom;
    EXPECT_EQ(zoom.mode(), ZoomMode::FitPage);
    // 800 / 7016 ≈ 0.114 is below 600 / 4961 ≈ 0.121, so fitting the whole page takes the smaller
    // of the two ratios.
    EXPECT_DOUBLE_EQ(zoom.scale(frame), 800.0 / 7016);  // the height decides
    EXPECT_EQ(zoom.label(), "Fit page");
    zoom.setMode(ZoomMode::FitWidth);
    EXPECT_DOUBLE_EQ(zoom.scale(frame), 600.0 / 4961);
    EXPECT_EQ(zoom.label(), "Fit width");
    zoom.setFactor(1.0);
    EXPECT_DOUBLE_EQ(zoom.scale(frame), 96.0 / 600);  // the size on paper
    // factorOf reports the shown size against the size on paper, here 0.16 / 0.16 = 1.
    EXPECT_DOUBLE_EQ(zoom.factorOf(frame), 1.0);
    EXPECT_EQ(zoom.label(), "100%");
}

TEST(Zoom, steps_go_to_the_next_factor_beyond_what_is_shown) {
    struct Case {
        const char* name;
        ZoomMode mode;
        double factor;
        PreviewAction action;
        double expected;
    };
    // Fit page shows this sheet at 800 / 7016 × 600 / 96 = 0.713 of its size.
    const Case cases[] = {
        {"in from 100%", ZoomMode::Factor, 1.0, PreviewAction::ZoomIn, 1.25},
        {"out from 100%", ZoomMode::Factor, 1.0, PreviewAction::ZoomOut, 0.9},
        {"in from fit page", ZoomMode::FitPage, 1.0, PreviewAction::ZoomIn, 0.75},
        {"out from fit page", ZoomMode::FitPage, 1.0, PreviewAction::ZoomOut, 0.67},
        {"in at the top stays", ZoomMode::Factor, 4.0, PreviewAction::ZoomIn, 4.0},
        {"out at the bottom stays", ZoomMode::Factor, 0.25, PreviewAction::ZoomOut, 0.25},
        {"100% from fit width", ZoomMode::FitWidth, 1.0, PreviewAction::ActualSize, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zoom zoom;
        // In the fit cases c.factor is not used: the shown scale comes from the frame instead.
        if (c.mode == ZoomMode::Factor)
            zoom.setFactor(c.factor);
        else
            zoom.setMode(c.mode);
        // Every case here ends in Factor mode; fit page shows 0.713, which lies between 0.67 and
        // 0.75, so in goes to 0.75 and out to 0.67 rather than stepping from the stored 1. At 4
        // and 0.25, the ends, the factor stays.
        zoom.apply(c.action, a4InRoom());
        EXPECT_EQ(zoom.mode(), ZoomMode::Factor);
        EXPECT_DOUBLE_EQ(zoom.factor(), c.expected);
    }
}

TEST(Zoom, apply_tells_whether_anything_changed) {
    const ZoomFrame frame = a4InRoom();
    Zoom zoom;
    // A new Zoom is already in fit-page mode, so asking for it changes nothing.
    EXPECT_FALSE(zoom.apply(PreviewAction::FitPage, frame));
    EXPECT_TRUE(zoom.apply(PreviewAction::FitWidth, frame));
    EXPECT_TRUE(zoom.apply(PreviewAction::ActualSize, frame));
    // The factor is already 1 after the first ActualSize.
    EXPECT_FALSE(zoom.apply(PreviewAction::ActualSize, frame));
    zoom.setFactor(4.0);
    // At 4, the top of the series, zooming in has nowhere to go.
    EXPECT_FALSE(zoom.apply(PreviewAction::ZoomIn, frame));
    // NextPage is no zoom action, so apply reports no change.
    EXPECT_FALSE(zoom.apply(PreviewAction::NextPage, frame));
}

TEST(Zoom, factors_are_held_within_the_series_and_the_scale_stays_positive) {
    Zoom zoom;
    // 100 is held at 4 and 0 at 0.25, the two ends of the series.
    zoom.setFactor(100);
    EXPECT_DOUBLE_EQ(zoom.factor(), 4.0);
    zoom.setFactor(0);
    EXPECT_DOUBLE_EQ(zoom.factor(), 0.25);
    // A zero or negative room must still give fit page a positive scale.
    ZoomFrame none;  // a window with no room yet
    none.availableWidth = -30;
    none.availableHeight = 0;
    Zoom fit;
    EXPECT_GT(fit.scale(none), 0);
}

}  // namespace
