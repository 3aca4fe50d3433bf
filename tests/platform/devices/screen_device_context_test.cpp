#include "platform/devices/screen_device_context.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/devices/pdf_device_context.h"
#include "platform/fonts/font_database.h"
#include "support/font_files.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

FontRequest font(int height, const char* face = "Courier New") {
    FontRequest lf;
    lf.height = height;
    lf.setFaceName(face);
    return lf;
}

// The smallest rectangle around every pixel that is not white; null when there is none.
QRect inkOf(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink;
}

// A white image with one drawing call made on a screen device context of a 600 dpi page at
// a tenth of its size, its printable area starting at (10, 20).
class ScreenDrawing : public ::testing::Test {
  protected:
    static constexpr double kScale = 0.1;
    QImage image{500, 700, QImage::Format_RGB32};

    template <typename Draw>
    QRect ink(Draw draw) {
        image.fill(Qt::white);
        QPainter painter(&image);
        {
            ScreenDeviceContext dc(painter, 4360, 6415, 600, kScale, QPointF(10, 20));
            dc.selectFont(dc.createFont(font(-83)));
            draw(dc);
        }
        EXPECT_TRUE(painter.transform().isIdentity()) << "the painter is left as it was";
        return inkOf(image);
    }
};

TEST(ScreenDeviceContext, fonts_have_the_pdf_printers_metrics_for_the_same_record) {
    TempDir dir;
    DeviceMode mode;
    PdfDeviceContext pdf(std::make_unique<FolderSink>(dir.path()), mode);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    ScreenDeviceContext screen(painter, pdf.printableWidth(), pdf.printableHeight(),
                               pdf.dotsPerInchY(), 0.1, QPointF());
    for (const FontRequest& lf :
         {font(-83), font(-50, "Liberation Mono"), font(120), font(0), font(-1), font(-200000)}) {
        SCOPED_TRACE(lf.height);
        pdf.selectFont(pdf.createFont(lf));
        screen.selectFont(screen.createFont(lf));
        const TextMetrics a = pdf.textMetrics(), b = screen.textMetrics();
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.internalLeading, b.internalLeading);
        EXPECT_EQ(a.externalLeading, b.externalLeading);
        EXPECT_EQ(a.aveCharWidth, b.aveCharWidth);
    }
}

TEST_F(ScreenDrawing, text_lands_at_its_device_units_times_the_scale_from_the_origin) {
    const QRect at = ink([](DeviceContext& dc) { dc.drawTextAt(1000, 2000, "HHHH"); });
    ASSERT_FALSE(at.isNull());
    // (1000, 2000) device units: pixel (110, 220); the font's cell is about 9 pixels high.
    EXPECT_NEAR(at.left(), 110, 2);
    EXPECT_GE(at.top(), 220);
    EXPECT_LE(at.bottom(), 220 + 10);
    // Four cells of 0.6 em: about 4 × 50 device units, 20 pixels.
    EXPECT_NEAR(at.width(), 20, 3);
}

TEST_F(ScreenDrawing, text_drawn_from_the_right_ends_at_the_rectangles_right_edge) {
    const QRect at = ink([](DeviceContext& dc) {
        dc.drawTextRight("Page  1", Rect{0, 0, 4360, 6415});
    });
    ASSERT_FALSE(at.isNull());
    EXPECT_NEAR(at.right(), 10 + 436, 2);
    EXPECT_GE(at.top(), 20);
}

TEST_F(ScreenDrawing, a_clipped_line_leaves_no_ink_right_of_its_clip) {
    const QRect whole = ink([](DeviceContext& dc) {
        dc.drawTextClipped(0, 0, Rect{0, 0, 4360, 100}, "HHHHHHHHHHHHHHHHHHHH");
    });
    const QRect clipped = ink([](DeviceContext& dc) {
        dc.drawTextClipped(0, 0, Rect{0, 0, 500, 100}, "HHHHHHHHHHHHHHHHHHHH");
    });
    ASSERT_FALSE(whole.isNull());
    ASSERT_FALSE(clipped.isNull());
    EXPECT_GT(whole.right(), 10 + 90);
    EXPECT_LE(clipped.right(), 10 + 50);
    EXPECT_NEAR(clipped.left(), whole.left(), 1);
    EXPECT_TRUE(ink([](DeviceContext& dc) {
                    dc.drawTextClipped(0, 0, Rect{0, 0, 0, 100}, "HHHH");
                }).isNull())
        << "an empty clip draws nothing";
}

// Listing lines stand on the cells of the fixed-pitch grid: what follows a wide character, a
// mark or a character the font lacks (outlined as a box) starts on the cell its widths give.
TEST_F(ScreenDrawing, a_clipped_line_puts_each_cluster_on_its_own_cells) {
    const Rect clip{0, 0, 4360, 100};
    const QRect plain = ink([&](DeviceContext& dc) { dc.drawTextClipped(0, 0, clip, "aaaaH"); });
    for (const char* text :
         {"\u4E2D\u6587H", "e\u0301\u0301aaaH", "a\u200Ba\u200Daa\u2060H", "\uE000\uE001aaH"}) {
        SCOPED_TRACE(text);
        const QRect line = ink([&](DeviceContext& dc) { dc.drawTextClipped(0, 0, clip, text); });
        ASSERT_FALSE(line.isNull());
        EXPECT_NEAR(line.right(), plain.right(), 1);
    }
    // The box is drawn: ink from the first cell on, where the font has no glyph.
    const QRect boxes = ink([&](DeviceContext& dc) { dc.drawTextClipped(0, 0, clip, "\uE000"); });
    ASSERT_FALSE(boxes.isNull());
    EXPECT_NEAR(boxes.left(), plain.left(), 2);
}

// Ink in each row of an image: how many pixels are darker than mid-grey.
std::vector<int> inkRows(const QImage& image) {
    std::vector<int> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++rows[size_t(y)];
    return rows;
}

// The preview draws a family's missing bold and italic as the PDF printer does: the regular
// face stroked, and slanted about its baseline, on the same cells.
TEST_F(ScreenDrawing,
       a_family_without_bold_and_italic_faces_draws_its_regular_face_stroked_and_slanted) {
    using namespace font_files;
    ASSERT_EQ(addFontData(renamed(kMonoRegular, "Single Mono", "Regular")), 1);
    // Each style of "lIl" drawn on its own image, at an em of 100 pixels.
    auto draw = [&](int weight, bool italic) {
        image.fill(Qt::white);
        QPainter painter(&image);
        ScreenDeviceContext dc(painter, 4360, 6415, 600, kScale, QPointF(10, 20));
        FontRequest lf = font(-1000, "Single Mono");
        lf.weight = weight;
        lf.italic = italic;
        dc.selectFont(dc.createFont(lf));
        dc.drawTextClipped(0, 0, Rect{0, 0, 4000, 2000}, "lIl");
        painter.end();
        return image.copy();
    };
    const QImage regular = draw(kWeightNormal, false);
    const QImage bold = draw(kWeightBold, false);
    const QImage italic = draw(kWeightNormal, true);
    auto total = [](const QImage& i) {
        int sum = 0;
        for (int n : inkRows(i)) sum += n;
        return sum;
    };
    // A stroke of an em over 24 (4 pixels) adds about that much to each stem.
    EXPECT_GT(total(bold), total(regular) * 5 / 4);
    // Slanted, the ink moves right above the baseline and stays where it was at the baseline.
    const QRect plainInk = inkOf(regular);
    ASSERT_FALSE(plainInk.isNull());
    auto leftmost = [](const QImage& i, int row) {
        for (int x = 0; x < i.width(); ++x)
            if (qGray(i.pixel(x, row)) < 128) return x;
        return -1;
    };
    const int baselineRow = plainInk.bottom() - 2;
    EXPECT_NEAR(leftmost(italic, baselineRow), leftmost(regular, baselineRow), 2);
    EXPECT_GE(leftmost(italic, plainInk.top() + 2), leftmost(regular, plainInk.top() + 2) + 10);
}

TEST_F(ScreenDrawing, pages_and_documents_always_succeed_and_are_counted) {
    ink([](DeviceContext& dc) {
        EXPECT_GE(dc.startDoc("a.c"), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(dc.startPage(), 0);
            EXPECT_GE(dc.endPage(), 0);
        }
        EXPECT_GE(dc.endDoc(), 0);
        EXPECT_EQ(dc.lastDocumentPages(), 3);
    });
}

}  // namespace
