/*
 * Checks that on a screen of 1600 × 1000 device pixels at pixel ratio 2, a preview opened over a
 * small frame stays within the screen and is still more than 100 pixels high.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "preview/preview_window.h"

namespace {

TEST(PreviewScaled, at_scale_factor_2_the_preview_fits_a_screen_1000_pixels_high) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Logical geometry times the pixel ratio gives device pixels; the test needs a screen set up
    // this way to run.
    ASSERT_EQ(screen->geometry().size() * screen->devicePixelRatio(), QSize(1600, 1000));
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);

    QWidget frame;
    frame.resize(300, 200);
    frame.show();
    PreviewWindow preview(PreviewServices{}, &frame);
    preview.show();
    const QRect shown = preview.frameGeometry();
    // frameGeometry is in logical pixels, so doubling it gives the device pixels it covers.
    EXPECT_LE(shown.height() * 2, 1000);
    EXPECT_LE(shown.width() * 2, 1600);
    EXPECT_GT(preview.height(), 100) << "still a usable window";
}

}  // namespace
