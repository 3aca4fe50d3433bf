// Lines cut at their box: what is left of the box's right edge is drawn, what is right of it is
// not, on the rendered page; and the lines of one column share one clip.
#include <gtest/gtest.h>

#include <string>

#include "platform/devices/pdf_device_context.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// A page rendered in grey at 100 dots per inch: one byte a pixel, 0 black, 255 white.
struct Raster {
    int width = 0;
    int height = 0;
    std::string pixels;

    // Whether any pixel of columns [left, right) and rows [top, bottom) is darker than mid grey.
    bool inked(int left, int right, int top, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (std::uint8_t(pixels[size_t(y) * size_t(width) + size_t(x)]) < 128) return true;
        return false;
    }
};

Raster render(const std::string& pdf) {
    const std::string pgm =
        commandOutput("pdftoppm -r 100 -gray -f 1 -l 1 '" + pdf + "' 2>/dev/null");
    Raster r;
    int max = 0, consumed = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &r.width, &r.height, &max, &consumed) != 3)
        return r;
    r.pixels = pgm.substr(size_t(consumed) + 1);
    if (r.pixels.size() < size_t(r.width) * size_t(r.height)) r = Raster{};
    return r;
}

DeviceMode a4() {
    DeviceMode m;
    m.fields = kHasOrientation | kHasPaperSize;
    m.orientation = kOrientPortrait;
    m.paperSize = kPaperA4;
    return m;
}

TEST(PdfClip, a_line_is_cut_at_the_right_edge_of_its_box_and_the_column_shares_one_clip) {
    TempDir dir;
    PdfDeviceContext dc(std::make_unique<FolderSink>(dir.path()), a4());
    FontRequest lf;
    lf.height = -83;
    lf.setFaceName("Liberation Mono");
    dc.selectFont(dc.createFont(lf));
    ASSERT_GE(dc.startDoc("clip"), 0);
    dc.startPage();
    // Two columns of 20 lines, one after the other; every line runs past its column, whose
    // edge is at one inch (600 units) and at three inches: 100 dots and 300 dots right of
    // the margin.
    const std::string line(40, 'M');
    for (int left : {0, 1200}) {
        for (int row = 0; row < 20; ++row) {
            const int top = 600 + 100 * row;
            dc.drawTextClipped(left, top, Rect{left, top, left + 600, top + 100}, line);
        }
    }
    ASSERT_GE(dc.endPage(), 0);
    ASSERT_GE(dc.endDoc(), 0) << dc.lastError();

    // The margin is half an inch: the first column's edge is at 150 dots, the second's at
    // 350; the lines lie between 150 and 350 dots from the top.
    const Raster page = render(dc.destination());
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(page.inked(140, 149, 150, 350)) << "the glyph across the edge shows its left part";
    EXPECT_FALSE(page.inked(152, 248, 150, 350)) << "nothing right of the first column's edge";
    EXPECT_TRUE(page.inked(340, 349, 150, 350));
    EXPECT_FALSE(page.inked(352, 500, 150, 350)) << "nothing right of the second column's edge";

    // Glyphs that would start right of the edge are not in the document at all.
    const std::string text = pdfText(dc.destination());
    EXPECT_EQ(text.find(std::string(14, 'M')), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(13, 'M')), std::string::npos) << text;

    const std::string content = commandOutput("qpdf --qdf --object-streams=disable '" +
                                              dc.destination() + "' - 2>/dev/null");
    size_t clips = 0;
    for (size_t at = content.find(" re W n"); at != std::string::npos;
         at = content.find(" re W n", at + 1))
        ++clips;
    EXPECT_EQ(clips, 2u) << "one clip a column";
}

}  // namespace
