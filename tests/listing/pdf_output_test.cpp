// Listings printed on the built-in PDF printer are documents a validator accepts (qpdf
// --check), whatever their layout, for pages without text, and beside a cancelled file; and
// a short listing stays small.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listing/print_run.h"
#include "platform/devices/pdf_driver.h"
#include "support/pdf_text.h"
#include "support/reporting_host.h"
#include "support/temp_dir.h"

namespace {

// The program around a print run on the PDF printer writing into `folder`, in `orientation`,
// that cancels the file being printed at line `cancelAt` of the run (never when 0).
class PdfHost : public ReportingHost {
  public:
    // An A4 page in the given orientation. The default cancelAt of 0 never fires because the
    // counter is incremented before it is compared and so is at least 1.
    PdfHost(std::string folder, int orientation = platform::kOrientPortrait, int cancelAt = 0)
        : ReportingHost({platform::PdfDriver::kDriverName, platform::PdfDriver::kDeviceName,
                         std::move(folder)},
                        mode(orientation)),
          m_cancelAt(cancelAt) {
        listing.timeFormat = "%Y-%m-%d";
    }

    // Each call adds one to the count. Only the call that brings the count to exactly m_cancelAt
    // answers Cancel.
    PumpResult pumpMessages() override {
        ReportingHost::pumpMessages();
        return ++m_lines == m_cancelAt ? PumpResult::Cancel : PumpResult::Continue;
    }

  private:
    static platform::DeviceMode mode(int orientation) {
        platform::DeviceMode m;
        // The flags mark orientation and paper size as the fields of this mode that are set.
        m.fields = platform::kHasOrientation | platform::kHasPaperSize;
        m.orientation = orientation;
        m.paperSize = platform::kPaperA4;
        return m;
    }
    int m_cancelAt;
    int m_lines = 0;
};

// `lines` lines of C-like source, numbered in their text.
std::string source(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += "v" + std::to_string(i) + " = (x * 2) / 3; // (a) \\ {b}\n";
    return text;
}

class PdfListings : public ::testing::Test {
  protected:
    TempDir sources;
    TempDir out;
};

TEST_F(PdfListings, every_layout_makes_a_valid_document_with_its_title_and_text) {
    struct Case {
        const char* name;
        int orientation;
        int columns;
        bool header;
        bool lineNumbers;
    };
    const Case cases[] = {
        {"portrait, two columns", platform::kOrientPortrait, 2, true, true},
        {"landscape", platform::kOrientLandscape, 2, true, true},
        {"four columns", platform::kOrientPortrait, 4, true, true},
        {"landscape, six columns", platform::kOrientLandscape, 6, true, false},
        {"one column, no heading", platform::kOrientPortrait, 1, false, false},
    };
    const std::string file = sources.write("main.c", source(500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfHost host(out.path(), c.orientation);
        host.listing.columns = c.columns;
        host.listing.header = c.header;
        host.listing.lineNumbers = c.lineNumbers;
        host.files.addToQueue({file});
        ASSERT_EQ(printQueue(host), RunResult::Completed);

        const std::string pdf = out / "main.c.pdf";
        EXPECT_EQ(pdfFaults(pdf), "");
        EXPECT_GE(pdfPages(pdf), 2);
        EXPECT_EQ(pdfInfo(pdf, "Title"), "main.c");
        EXPECT_EQ(pdfInfo(pdf, "Creator"), "reamwise");
        EXPECT_FALSE(pdfInfo(pdf, "CreationDate").empty());
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("v1 = (x"), std::string::npos) << text;
        EXPECT_NE(text.find("v500 = (x"), std::string::npos);
        // Every case writes main.c.pdf, so removing it keeps one case's file from being checked in
        // the next.
        std::filesystem::remove(pdf);
    }
}

TEST_F(PdfListings, pages_without_text_and_an_empty_file_make_no_invalid_document) {
    const std::string blank = sources.write("blank.txt", std::string(300, '\n'));
    const std::string empty = sources.write("empty.txt", "");
    const std::string next = sources.write("next.c", source(3));
    PdfHost host(out.path());
    host.listing.header = 0;
    host.listing.lineNumbers = 0;
    host.files.addToQueue({blank, empty, next});
    ASSERT_EQ(printQueue(host), RunResult::Completed);

    // The empty file prints nothing; the blank pages are pages with no text on them.
    EXPECT_EQ(filesIn(out.path()), (std::vector<std::string>{"blank.txt.pdf", "next.c.pdf"}));
    EXPECT_GE(pdfPages(out / "blank.txt.pdf"), 2);
    EXPECT_EQ(pdfFaults(out / "blank.txt.pdf"), "");
    EXPECT_EQ(pdfFaults(out / "next.c.pdf"), "");
}

TEST_F(PdfListings, the_files_beside_a_cancelled_one_are_valid_documents) {
    const std::string before = sources.write("before.c", source(150));
    const std::string cancelled = sources.write("cancelled.c", source(2000));
    const std::string after = sources.write("after.c", source(150));
    {
        // 150 + 700 counts the 150 lines of before.c and then stops 700 lines into cancelled.c.
        // The stopped run leaves after.c queued, and the second host prints it.
        PdfHost host(out.path(), platform::kOrientPortrait, 150 + 700);  // within cancelled.c
        host.files.addToQueue({before, cancelled, after});
        EXPECT_EQ(printQueue(host), RunResult::Stopped);
        EXPECT_EQ(host.queued(), std::vector<std::string>{after});
    }
    PdfHost host(out.path());
    host.files.addToQueue({after});
    ASSERT_EQ(printQueue(host), RunResult::Completed);

    // No PDF is left for the cancelled file.
    EXPECT_EQ(filesIn(out.path()), (std::vector<std::string>{"after.c.pdf", "before.c.pdf"}));
    for (const char* pdf : {"before.c.pdf", "after.c.pdf"}) {
        EXPECT_EQ(pdfFaults(out / pdf), "") << pdf;
        // v150 is the last line of each 150-line file, so the whole file is there.
        EXPECT_NE(pdfText(out / pdf).find("v150 = (x * 2) / 3; // (a) \\ {b}"), std::string::npos)
            << pdf;
    }
}

TEST_F(PdfListings, a_one_page_listing_of_a_small_source_file_is_small) {
    const std::string file = sources.write("small.c", source(60));
    PdfHost host(out.path());
    host.files.addToQueue({file});
    ASSERT_EQ(printQueue(host), RunResult::Completed);
    // Sixty lines fit on one page, and the document must stay within 20 KiB.
    EXPECT_EQ(pdfPages(out / "small.c.pdf"), 1);
    EXPECT_LE(std::filesystem::file_size(out / "small.c.pdf"), 20u * 1024);
}

}  // namespace
