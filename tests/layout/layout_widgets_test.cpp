/*
 * Renders widgets offscreen with grab() and checks pixels at fixed points: the ProgressPane border
 * and bar, and the left start and right-edge cut of StatusPane text. It then builds a LayoutFrame
 * to check that children follow the client area and are destroyed last-first with the frame. It
 * also checks that the position profile restores, skips unchanged writes and retries refused ones.
 * A subclass that overrides the screen rectangles tests clamping to the free area and raising to
 * the minimum window size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>

#include "dialogs/memory_profile.h"
#include "layout/layout_frame.h"
#include "layout/status_pane.h"

namespace {

// Converting to RGB32 makes pixel() values comparable with the opaque QRgb values taken from the
// palette.
QImage Render(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// QColor::rgb() gives an opaque value, matching RGB32 pixels.
QRgb Colour(const QWidget& w, QPalette::ColorRole role) {
    return w.palette().color(role).rgb();
}

}  // namespace

TEST(StatusPane, the_border_and_the_bar_are_painted_where_the_geometry_puts_them) {
    QWidget parent;
    ProgressPane pane;
    ASSERT_TRUE(pane.createPane(&parent, QRect(0, 0, 600, 0)));
    // Matches paneClientRect for 1-pixel borders: the client area is 2 pixels narrower and 4 lower
    // than the pane.
    pane.resize(602, 16);  // a client area 600 pixels wide
    EXPECT_EQ(pane.clientRect(), QRect(1, 2, 600, 12));

    pane.setFraction(1, 3);
    QImage image = Render(pane);
    // Column 0 and column 601 are the outer frame. Row 1 is the white highlight, and row 14 is the
    // dark inner bottom line.
    EXPECT_EQ(image.pixel(0, 0), Colour(pane, QPalette::Shadow));
    EXPECT_EQ(image.pixel(601, 8), Colour(pane, QPalette::Shadow));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(600, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(300, 14), Colour(pane, QPalette::Dark));
    // One third of the 600 client pixels is 200, and the client area starts at pane x 1.
    EXPECT_EQ(pane.splitX(), 201);  // client x 0..199 is the bar: pane x 1..200
    EXPECT_EQ(image.pixel(200, 8), Colour(pane, QPalette::Dark));
    EXPECT_EQ(image.pixel(201, 8), Colour(pane, QPalette::Button));

    // 0 of 0 normalises to 0 of 1, so no bar is drawn and x 100 shows the button face.
    pane.setFraction(0, 0);
    image = Render(pane);
    EXPECT_EQ(image.pixel(100, 8), Colour(pane, QPalette::Button));
    EXPECT_EQ(pane.fraction(), (layout::Fraction{0, 1}));  // stored back when painted

    // 9 of 4 is clamped to 4 of 4, so the bar reaches the right end.
    pane.setFraction(9, 4);
    image = Render(pane);
    EXPECT_EQ(image.pixel(590, 8), Colour(pane, QPalette::Dark));
    EXPECT_EQ(pane.fraction(), (layout::Fraction{4, 4}));
}

TEST(StatusPane, text_is_drawn_from_the_left_and_cut_at_the_right_edge) {
    QWidget parent;
    StatusPane pane;
    ASSERT_TRUE(pane.createPane(&parent, QRect(0, 0, 120, 0)));
    // For border 1 this is 5 + text height + 4, as in paneNaturalHeight.
    EXPECT_EQ(pane.height(), 5 + QFontMetrics(pane.font()).height() + 4);  // natural height
    EXPECT_LE(QFontMetrics(pane.font()).height(), StatusPane::kFontHeight);

    pane.resize(120, 20);
    pane.setText(QString(200, QLatin1Char('M')));
    const QImage image = Render(pane);
    const QRgb face = Colour(pane, QPalette::Button);
    bool inkNearRightEdge = false, inkLeftOfText = false;
    // Rows 2 to 17 lie inside the 20-pixel pane. Column 117 sits just inside the right border, and
    // column 4 lies left of where the text starts.
    for (int y = 2; y < 18; ++y) {
        if (image.pixel(117, y) != face) inkNearRightEdge = true;
        if (image.pixel(4, y) != face) inkLeftOfText = true;
    }
    EXPECT_TRUE(inkNearRightEdge);
    EXPECT_FALSE(inkLeftOfText);                                      // the text starts 8 pixels in
    EXPECT_EQ(image.pixel(119, 10), Colour(pane, QPalette::Shadow));  // the border stays

    pane.setText(QString());
    const QImage blank = Render(pane);
    // Samples every seventh pixel across the middle row to confirm that empty text leaves only the
    // face.
    for (int x = 1; x < 119; x += 7) EXPECT_EQ(blank.pixel(x, 10), face);
}

TEST(LayoutFrame, children_follow_the_client_area_and_go_last_first_with_the_frame) {
    std::vector<QString> deleted;
    QPointer<QLabel> first, second, third;
    {
        LayoutFrame frame(2);
        const layout::LayoutSpec strip{{layout::kFixedTop, 0, 0, 0},
                                       {8, layout::kLeft, layout::kBottom, layout::kRight}};
        const layout::LayoutSpec rest{{0, 0, 1, 0},
                                      {layout::kTop, layout::kLeft, layout::kTop, layout::kRight}};
        const layout::LayoutSpec side{{0, 0, 1, layout::kFixedRight},
                                      {layout::kTop, layout::kLeft, layout::kTop, 40}};
        first = new QLabel(QStringLiteral("1"));
        second = new QLabel(QStringLiteral("2"));
        third = new QLabel(QStringLiteral("3"));
        // The lambda captures each label's text by value, because the label itself is gone when
        // destroyed fires.
        for (QLabel* l : {first.data(), second.data(), third.data()})
            QObject::connect(l, &QObject::destroyed,
                             [&deleted, text = l->text()] { deleted.push_back(text); });
        EXPECT_EQ(frame.addChild(first, strip), 1);
        EXPECT_EQ(frame.addChild(second, rest), 2);
        EXPECT_EQ(frame.addChild(third, side), 3);
        // Three children plus the client entry 0 grow the table to exactly 4.
        EXPECT_EQ(frame.layoutTable().capacity(), 4);

        frame.show();
        frame.resize(400, 300);
        // Lets the show and resize events run, so the layout pass places the children before their
        // geometry is read.
        QCoreApplication::processEvents();
        const QWidget* client = frame.clientArea();
        const int cy = frame.layoutTable().units().cy;
        const int cx = frame.layoutTable().units().cx;
        // The strip is 8 * cy / 8 = cy high along the bottom. The side child's right edge is 40 *
        // cx / 4, and its bottom is the strip's top.
        EXPECT_EQ(first->geometry(), QRect(0, client->height() - cy, client->width(), cy));
        EXPECT_EQ(second->geometry(), QRect(0, 0, client->width(), client->height() - cy));
        EXPECT_EQ(third->geometry(), QRect(0, 0, 40 * cx / 4, client->height() - cy));
    }
    // Leaving the scope destroyed the frame, and with it the children in reverse order of adding.
    EXPECT_EQ(deleted, (std::vector<QString>{"3", "2", "1"}));
}

TEST(LayoutFrame, the_position_profile_restores_a_valid_rectangle_and_saves_changes) {
    MemoryProfile profile;
    // The stored value uses semicolons, while savePosition writes commas.
    profile.values["Position"] = "100;50;400;300";
    LayoutFrame frame(0);
    frame.setPositionProfile(profile, "Reamwise", "Position");
    EXPECT_EQ(frame.windowRect(), (layout::WindowRect{100, 50, 400, 300}));
    frame.savePosition();
    EXPECT_TRUE(profile.writes.empty());  // the same rectangle is not written again

    frame.resize(420, 310);
    frame.savePosition();
    EXPECT_EQ(profile.writes, std::vector<std::string>{"Position=100,50,420,310"});

    profile.failWrites = true;
    frame.resize(430, 310);
    frame.savePosition();  // refused: tried again on the next change
    profile.failWrites = false;
    // Nothing changed since the refused write, yet this call writes. The refusal therefore left
    // the rectangle marked as unsaved.
    frame.savePosition();
    EXPECT_EQ(profile.writes.back(), "Position=100,50,430,310");
}

namespace {

// A frame on one 1280 x 1024 screen with a 30-pixel panel at the bottom.
class FrameOnSmallScreen : public LayoutFrame {
  public:
    FrameOnSmallScreen() : LayoutFrame(0) {}

  protected:
    // One 1280 x 1024 screen whose free area loses 30 pixels at the bottom.
    std::vector<layout::WindowRect> screenRects() const override { return {{0, 0, 1280, 1024}}; }
    std::vector<layout::WindowRect> availableScreenRects() const override {
        return {{0, 0, 1280, 994}};
    }
};

}  // namespace

TEST(LayoutFrame, a_stored_size_is_kept_within_the_screen_and_above_the_minimum) {
    MemoryProfile profile;
    profile.values["Position"] = "100,50,3000,2500";
    FrameOnSmallScreen large;
    large.setPositionProfile(profile, "Reamwise", "Position");
    // A 3000 x 2500 size is cut to the free area, and the cut moves the window to the free area's
    // origin.
    EXPECT_EQ(large.windowRect(), (layout::WindowRect{0, 0, 1280, 994}));
    large.savePosition();  // the rectangle shown replaces the stored one
    EXPECT_EQ(profile.writes, std::vector<std::string>{"Position=0,0,1280,994"});

    profile.values["Position"] = "100,50,60,40";
    FrameOnSmallScreen small;
    for (const char* title : {"&File", "&Edit", "&Options", "&Help"})
        small.menuBar()->addMenu(title);
    // Menus are added before the profile is applied, so the minimum size accounts for the full
    // menu bar.
    small.setPositionProfile(profile, "Reamwise", "Position");
    const layout::WindowRect shown = small.windowRect();
    EXPECT_EQ(shown.left, 100);
    EXPECT_EQ(shown.top, 50);
    // The menu bar fits on one line, with room for lines of text under it.
    EXPECT_GE(shown.width, small.menuBar()->sizeHint().width());
    EXPECT_GE(shown.height, small.menuBar()->sizeHint().height() +
                                3 * QFontMetrics(QApplication::font()).height());
    // The too-small 60 x 40 is raised to exactly the minimum window size, keeping its place at
    // 100, 50.
    EXPECT_EQ((layout::WindowSize{shown.width, shown.height}), small.minimumWindowSize());
}
