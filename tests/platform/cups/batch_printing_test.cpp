// reamwise --batch printing on a CUPS destination of the private scheduler.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cups/private_cupsd.h"

namespace {

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of the listing\n";
    return text;
}

using BatchPrintingTest = CupsdTest;

TEST_F(BatchPrintingTest, each_file_becomes_a_completed_job_with_the_pages_of_the_listing) {
    TempDir work;
    const std::string shortFile = work.write("Short.txt", numberedLines(3));
    const std::string longFile = work.write("long.txt", numberedLines(400));
    std::filesystem::create_directory(work / "pdf");

    // The same listing on the PDF printer, on the same paper, gives the pages to expect.
    config().write("win.ini", "[windows]\nDevice=Print to PDF,PDF," + work / "pdf" +
                                  "\n[Print to PDF]\nPaperSize=9\n");
    CommandResult reference = runCommand({REAMWISE_PROGRAM, "--batch", longFile});
    ASSERT_EQ(reference.status, 0) << reference.err;
    const int pages = pdfInfo(work / "pdf/long.txt.pdf").pages;
    ASSERT_GT(pages, 1);

    // Without a Device entry the CUPS default destination is the default printer.
    config().write("win.ini", "");
    const size_t before = jobs("testq").size();
    CommandResult result = runCommand({REAMWISE_PROGRAM, "--batch", shortFile, longFile});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("printed to testq (job "), std::string::npos) << result.err;

    std::vector<JobInfo> all = waitForCompletedJobs("testq", before + 2);
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before].title, "short.txt");
    EXPECT_EQ(all[before + 1].title, "long.txt");
    for (size_t i = before; i < all.size(); ++i) EXPECT_EQ(all[i].state, "completed");
    // The queue's file holds the last job: the PDF of the long listing.
    EXPECT_EQ(pdfInfo(cupsd().outputPath("testq")).pages, pages);
}

}  // namespace
