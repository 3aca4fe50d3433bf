// The PDF writer's bookmarks, page labels, links, pages moved to the front and several pages
// a sheet, read back with libqpdf.
#include "support/pdf_navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/pdf_writer.h"
#include "support/font_files.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace {

using platform::PdfWriter;
using Bookmarks = std::vector<std::pair<std::string, int>>;

class PdfNavigationTest : public ::testing::Test {
  protected:
    TempDir dir;
    PdfWriter writer{dir / "out.pdf"};
    int font = 0;

    PdfNavigationTest() {
        std::string error;
        EXPECT_TRUE(writer.begin(error)) << error;
        auto program = std::make_shared<PdfWriter::Font>();
        program->program = font_files::read(font_files::kMonoRegular);
        program->facts = *platform::readFontFacts(program->program, error);
        program->name = program->shownName = "LiberationMono";
        font = writer.addFont(program);
        std::uint16_t glyphs[128];
        int widths[128];
        for (int c = 0; c < 128; ++c) glyphs[c] = std::uint16_t(c), widths[c] = 600;
        writer.setAsciiGlyphs(font, glyphs, widths);
    }

    // A page of A4 whose one line reads `text`; with `link`, the line links to that page.
    void page(const std::string& text, int link = -1) {
        writer.beginPage(595, 842, 600, 36, 36);
        writer.text(font, 83, 0, 100, text);
        if (link >= 0) writer.addLink({0, 30, 2000, 120}, link);
        std::string error;
        ASSERT_TRUE(writer.endPage(error)) << error;
    }

    PdfNavigation finish() {
        std::string error;
        EXPECT_TRUE(writer.finish("doc", error)) << error;
        EXPECT_EQ(pdfFaults(dir / "out.pdf"), "");
        return readPdfNavigation(dir / "out.pdf");
    }
};

TEST_F(PdfNavigationTest, pages_drawn_last_go_first_and_links_bookmarks_and_labels_follow_them) {
    page("a one");
    page("b one");
    page("b two");
    page("contents", 1);  // drawn last, shown first: a link to b's first page
    writer.movePagesToFront(3);
    // Each list in two parts: the second goes after the first.
    writer.addOutlineItems({{"/src/a.c", 1}});
    writer.addOutlineItems({{"/src/b.c", 2}, {"beyond the end", 9}});
    writer.addLabelRanges({{0, "Contents ", 1}});
    writer.addLabelRanges({{1, "a.c ", 1}, {2, "b.c ", 1}});
    const PdfNavigation pdf = finish();

    EXPECT_EQ(pdf.pages, 4);
    EXPECT_EQ(pdf.bookmarks, (Bookmarks{{"/src/a.c", 1}, {"/src/b.c", 2}}));
    EXPECT_EQ(pdf.labels, (std::vector<std::string>{"Contents 1", "a.c 1", "b.c 1", "b.c 2"}));
    EXPECT_EQ(pdf.links, (std::vector<std::vector<int>>{{1}, {}, {}, {}}));
    const std::string first = commandOutput("pdftotext -l 1 '" + dir / "out.pdf" + "' -");
    EXPECT_NE(first.find("contents"), std::string::npos) << first;
}

TEST_F(PdfNavigationTest, four_pages_a_sheet_are_forms_whose_text_stays_and_links_go_to_sheets) {
    writer.setPagesPerSheet(4);
    for (int i = 1; i <= 5; ++i) page("page " + std::to_string(i), i == 1 ? 4 : -1);
    writer.addOutlineItems({{"last", 4}});
    writer.addLabelRanges({{0, "a.c ", 1}});
    const PdfNavigation pdf = finish();

    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.forms, (std::vector<int>{4, 1}));
    EXPECT_EQ(pdf.bookmarks, (Bookmarks{{"last", 1}}));
    EXPECT_EQ(pdf.links, (std::vector<std::vector<int>>{{1}, {}}));
    EXPECT_EQ(pdf.labels, (std::vector<std::string>{"a.c 1", "a.c 5"}));
    const std::string text = pdfText(dir / "out.pdf");
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(text.find("page " + std::to_string(i)), std::string::npos) << text;
    // Four pages a sheet keep the paper as it is.
    EXPECT_NE(commandOutput("pdfinfo '" + dir / "out.pdf" + "'").find("595 x 842"),
              std::string::npos);
}

}  // namespace
