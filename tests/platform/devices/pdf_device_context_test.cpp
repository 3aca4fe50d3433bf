/*
 * Tests of the PDF device context: its page geometry and font metrics in 600ths of an inch, and
 * the files it leaves behind. In its default mode each document becomes "title.pdf" in the sink's
 * folder, never over an existing file, and only after endDoc of a document with pages. In Joined
 * mode, finished documents gather into one named file, which is written only at endJoined, and
 * documents left unfinished are dropped. Folders that cannot be written make startDoc fail, with a
 * reason naming the folder.
 */
#include "platform/devices/pdf_device_context.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "platform/printing/output_sinks.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

using namespace platform;

// kHasCopies is set even though no copy count is given here; the geometry depends only on
// orientation and paper size.
DeviceMode a4(int orientation = kOrientPortrait) {
    DeviceMode m;
    m.fields = kHasOrientation | kHasPaperSize | kHasCopies;
    m.orientation = orientation;
    m.paperSize = kPaperA4;
    return m;
}

// Every context from one TempDir writes into the same folder, which lets the file-name tests see
// each other's files.
std::unique_ptr<PdfDeviceContext> contextIn(const TempDir& dir, const DeviceMode& mode = a4()) {
    return std::make_unique<PdfDeviceContext>(std::make_unique<FolderSink>(dir.path()), mode);
}

// One page of listing-like text: a clipped line, a heading drawn from the right.
void printTwoPages(DeviceContext& dc) {
    FontRequest lf;
    lf.height = -83;  // 10 points at 600 dpi
    lf.setFaceName("Courier New");
    dc.selectFont(dc.createFont(lf));
    ASSERT_GE(dc.startDoc("main.c"), 0);
    dc.startPage();
    dc.drawTextAt(0, 0, "/src/main.c");
    // The rectangle spans the whole printable area, so the heading ends at the right margin on the
    // top line.
    dc.drawTextRight("Page  1", Rect{0, 0, dc.printableWidth(), dc.printableHeight()});
    dc.drawTextClipped(0, 200, Rect{0, 200, 3000, 300}, "   1: int main(void) {");
    ASSERT_GE(dc.endPage(), 0);
    dc.startPage();
    // 600 units of 50 each hold 12 characters: "   2: return" is exactly 12, and every character
    // after it falls outside the rectangle.
    dc.drawTextClipped(0, 200, Rect{0, 200, 600, 300}, "   2: return clipped_after_a_few_letters;");
    ASSERT_GE(dc.endPage(), 0);
}

TEST(PdfDeviceContext, geometry_follows_paper_and_orientation) {
    TempDir dir;
    auto portrait = contextIn(dir);
    auto landscape = contextIn(dir, a4(kOrientLandscape));
    EXPECT_EQ(portrait->dotsPerInchY(), 600);
    // A4 less half an inch all round, in 600ths of an inch.
    EXPECT_EQ(portrait->printableWidth(), 4360);
    // A4 is 210 by 297 mm, about 8.27 by 11.69 inches; one inch less, at 600 dpi, is 4360.6 and
    // 6415.7, cut down to whole units.
    EXPECT_EQ(portrait->printableHeight(), 6415);
    EXPECT_EQ(landscape->printableWidth(), portrait->printableHeight());
    EXPECT_EQ(landscape->printableHeight(), portrait->printableWidth());
}

TEST(PdfDeviceContext, listing_font_metrics_are_fixed_pitch_in_device_units) {
    TempDir dir;
    auto dc = contextIn(dir);
    FontRequest lf;
    lf.height = -83;
    lf.setFaceName("Courier New");
    dc->selectFont(dc->createFont(lf));
    TextMetrics tm = dc->textMetrics();
    EXPECT_EQ(tm.aveCharWidth, 50);  // 0.6 em, as every Courier-compatible face
    EXPECT_GT(tm.height, 83);
    // The -83 asks for the character height itself, so everything above 83 in the cell height is
    // internal leading.
    EXPECT_EQ(tm.internalLeading, tm.height - 83);
}

TEST(PdfDeviceContext, a_finished_document_is_a_pdf_with_its_text_and_pages) {
    TempDir dir;
    auto dc = contextIn(dir);
    printTwoPages(*dc);
    ASSERT_GE(dc->endDoc(), 0) << dc->lastError();
    // The file name is the document title with ".pdf" added, placed in the sink's folder.
    EXPECT_EQ(dc->destination(), dir / "main.c.pdf");
    EXPECT_EQ(dc->lastDocumentPages(), 2);
    // No temporary or partial file remains beside the finished one.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"main.c.pdf"});
    EXPECT_EQ(pdfPages(dir / "main.c.pdf"), 2);
    std::string text = pdfText(dir / "main.c.pdf");
    EXPECT_NE(text.find("/src/main.c"), std::string::npos) << text;
    // A regex is used because text extraction may not keep the two spaces of "Page  1".
    EXPECT_TRUE(std::regex_search(text, std::regex("Page +1"))) << text;
    EXPECT_NE(text.find("1: int main(void) {"), std::string::npos) << text;
    // The second line is cut at its rectangle: 600 dots hold 12 characters of 50.
    EXPECT_NE(text.find("2: return"), std::string::npos) << text;
    EXPECT_EQ(text.find("clipped_after"), std::string::npos) << text;
}

TEST(PdfDeviceContext, text_outside_ascii_is_drawn_and_reads_back) {
    TempDir dir;
    auto dc = contextIn(dir);
    ASSERT_GE(dc->startDoc("résumé.txt"), 0);
    dc->startPage();
    dc->drawTextAt(0, 0, "/home/zoë/résumé.txt");
    dc->endPage();
    ASSERT_GE(dc->endDoc(), 0);
    EXPECT_EQ(dc->destination(), dir / "résumé.txt.pdf");
    EXPECT_NE(pdfText(dc->destination()).find("/home/zoë/résumé.txt"), std::string::npos);
}

TEST(PdfDeviceContext, never_overwrites_an_existing_file) {
    TempDir dir;
    dir.write("main.c.pdf", "keep me");
    auto dc = contextIn(dir);
    printTwoPages(*dc);
    ASSERT_GE(dc->endDoc(), 0);
    // An existing name gets " (2)" before the extension, and the old file is kept unchanged.
    EXPECT_EQ(dc->destination(), dir / "main.c (2).pdf");
    EXPECT_EQ(dir.read("main.c.pdf"), "keep me");
}

TEST(PdfDeviceContext, an_unfinished_or_empty_document_leaves_nothing_behind) {
    TempDir dir;
    {
        auto dc = contextIn(dir);
        // Both pages are finished, but the context is destroyed before endDoc, so no file is
        // written.
        printTwoPages(*dc);  // cancelled: the context goes away before endDoc
    }
    {
        auto dc = contextIn(dir);
        ASSERT_GE(dc->startDoc("empty.c"), 0);
        EXPECT_GE(dc->endDoc(), 0);
        // A document with no page yields no file, and the destination is empty.
        EXPECT_EQ(dc->destination(), "");
    }
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// One page with `text`, as a document of its own.
void printOnePage(DeviceContext& dc, const std::string& title, const std::string& text) {
    ASSERT_GE(dc.startDoc(title), 0);
    ASSERT_GE(dc.startPage(), 0);
    dc.drawTextAt(0, 0, text);
    ASSERT_GE(dc.endPage(), 0);
    ASSERT_GE(dc.endDoc(), 0);
}

TEST(PdfDeviceContext, joined_documents_make_one_file_from_which_an_unfinished_one_is_left_out) {
    TempDir dir;
    dir.write("all.pdf", "the old file");
    PdfDeviceContext dc(std::make_unique<NamedFileSink>(dir / "all.pdf"), a4(),
                        PdfDeviceContext::Documents::Joined);
    printOnePage(dc, "first.c", "first document");
    EXPECT_EQ(dc.lastDocumentPages(), 1);
    EXPECT_EQ(dc.destination(), dir / "all.pdf");
    // A document that stops in the middle of a page, and one that has no page.
    ASSERT_GE(dc.startDoc("broken.c"), 0);
    ASSERT_GE(dc.startPage(), 0);
    dc.drawTextAt(0, 0, "broken page one");
    ASSERT_GE(dc.endPage(), 0);
    ASSERT_GE(dc.startPage(), 0);
    dc.drawTextAt(0, 0, "broken page two");
    // A document with no page adds nothing to the joined file.
    ASSERT_GE(dc.startDoc("empty.c"), 0);
    ASSERT_GE(dc.endDoc(), 0);
    EXPECT_EQ(dc.destination(), "") << "an empty document went nowhere";
    printOnePage(dc, "last.c", "last document");
    // The joined file is replaced only at endJoined, so until then the old content and the old
    // name remain.
    EXPECT_EQ(dir.read("all.pdf"), "the old file") << "nothing is replaced before the end";
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"all.pdf"});

    // endJoined returns the number of documents that went in: first.c and last.c.
    EXPECT_EQ(dc.endJoined(), 2) << dc.lastError();
    const std::string text = pdfText(dir / "all.pdf");
    EXPECT_NE(text.find("first document"), std::string::npos) << text;
    EXPECT_NE(text.find("last document"), std::string::npos) << text;
    EXPECT_EQ(text.find("broken"), std::string::npos) << text;
    EXPECT_EQ(pdfPages(dir / "all.pdf"), 2);
    EXPECT_EQ(pdfFaults(dir / "all.pdf"), "");
    // The title is taken from the first document, plus a count of the others.
    EXPECT_EQ(pdfInfo(dir / "all.pdf", "Title"), "first.c and 1 more listing");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"all.pdf"});
}

TEST(PdfDeviceContext, joined_documents_that_print_nothing_or_are_cancelled_write_nothing) {
    TempDir dir;
    {
        PdfDeviceContext dc(std::make_unique<NamedFileSink>(dir / "all.pdf"), a4(),
                            PdfDeviceContext::Documents::Joined);
        ASSERT_GE(dc.startDoc("empty.c"), 0);
        ASSERT_GE(dc.endDoc(), 0);
        // With no finished document, endJoined returns 0 and leaves the old file, here one that
        // does not exist, as it was.
        EXPECT_EQ(dc.endJoined(), 0);
    }
    {
        PdfDeviceContext dc(std::make_unique<NamedFileSink>(dir / "all.pdf"), a4(),
                            PdfDeviceContext::Documents::Joined);
        printOnePage(dc, "first.c", "first document");
    }  // gone before endJoined(): the run was cancelled
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{});
}

TEST(PdfDeviceContext, an_unwritable_folder_fails_to_start_the_document_with_a_reason) {
    // When this returns true, the test returns at once without running its own checks.
    if (rerunAsNobody()) return;  // root writes into read-only folders
    TempDir dir;
    ::chmod(dir.path().c_str(), 0555);
    auto dc = contextIn(dir);
    EXPECT_LT(dc->startDoc("main.c"), 0);
    EXPECT_NE(dc->lastError().find("Permission denied"), std::string::npos) << dc->lastError();
}

TEST(PdfDeviceContext, a_folder_that_is_gone_or_is_a_file_fails_to_start_the_document) {
    TempDir dir;
    std::string file = dir.write("file.txt", "");
    // One folder does not exist and the other is a regular file; both must fail at startDoc,
    // before anything is written.
    for (std::string folder : {dir / "gone", file}) {
        auto dc = std::make_unique<PdfDeviceContext>(std::make_unique<FolderSink>(folder), a4());
        EXPECT_LT(dc->startDoc("main.c"), 0);
        // The error message begins with the folder's path and a colon.
        EXPECT_NE(dc->lastError().find(folder + ": "), std::string::npos) << dc->lastError();
    }
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"file.txt"});
}

}  // namespace
