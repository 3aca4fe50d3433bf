// reamwise --batch printing on a CUPS destination of the private scheduler.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/cups/private_cupsd.h"

namespace {

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of the listing\n";
    return text;
}

using BatchPrintingTest = CupsdTest;

// Prints the long listing once to the PDF printer to learn its page count. It then prints both
// files in one batch run to the default CUPS queue and compares the last job's PDF with that
// count.
TEST_F(BatchPrintingTest, each_file_becomes_a_completed_job_with_the_pages_of_the_listing) {
    TempDir work;
    const std::string shortFile = work.write("Short.txt", numberedLines(3));
    const std::string longFile = work.write("long.txt", numberedLines(400));
    std::filesystem::create_directory(work / "pdf");

    // The same listing on the PDF printer, on the same paper, gives the pages to expect.
    config().write("win.ini", "[windows]\nDevice=Print to PDF,PDF," + work / "pdf" +
                                  "\n[Print to PDF]\nPaperSize=9\n");
    // With the Device entry above, the run writes its PDF into work/pdf, named after the input
    // file with ".pdf" added.
    CommandResult reference = runCommand({REAMWISE_PROGRAM, "--batch", longFile});
    ASSERT_EQ(reference.status, 0) << reference.err;
    const int pages = pdfInfo(work / "pdf/long.txt.pdf").pages;
    // More than one page is required, or an equal page count would not show that the whole listing
    // reached the queue.
    ASSERT_GT(pages, 1);

    // Without a Device entry the CUPS default destination is the default printer.
    config().write("win.ini", "");
    // The scheduler is shared by the fixture's tests, so earlier jobs may already be listed. The
    // two new jobs are expected at indices `before` and `before + 1`.
    const size_t before = jobs("testq").size();
    CommandResult result = runCommand({REAMWISE_PROGRAM, "--batch", shortFile, longFile});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("printed to testq (job "), std::string::npos) << result.err;

    // The jobs come back in the order of the command line: the short file first, then the long
    // one.
    std::vector<JobInfo> all = waitForCompletedJobs("testq", before + 2);
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before].title, "Short.txt") << "the job keeps the name's capitals";
    EXPECT_EQ(all[before + 1].title, "long.txt");
    for (size_t i = before; i < all.size(); ++i) EXPECT_EQ(all[i].state, "completed");
    // The queue's file holds the last job: the PDF of the long listing.
    EXPECT_EQ(pdfInfo(cupsd().outputPath("testq")).pages, pages);
}

// The queue and job number a batch run reports ("printed to QUEUE (job N)"), or {"", 0}.
std::pair<std::string, int> reportedJob(const std::string& err) {
    // The queue is captured as a run of non-space characters and the number as digits, from the
    // first match only. For example, "printed to other/duplex (job 12)" gives {"other/duplex",
    // 12}.
    std::smatch found;
    if (!std::regex_search(err, found, std::regex("printed to ([^ ]+) \\(job ([0-9]+)\\)")))
        return {"", 0};
    return {found[1], std::stoi(found[2])};
}

// Each case checks one step of the order: an explicit -P or --printer beats win.ini's Device
// entry, which beats LPDEST, which beats PRINTER.
TEST_F(BatchPrintingTest, dash_p_else_win_ini_else_lpdest_or_printer_chooses_the_queue) {
    TempDir work;
    const std::string file = work.write("a.txt", numberedLines(3));
    // Stores an option on the instance other/duplex so that the run after the loop can check that
    // the option reaches its job.
    ASSERT_EQ(
        runCommand({"lpoptions", "-p", "other/duplex", "-o", "sides=two-sided-long-edge"}).status,
        0);
    // One run per case: win.ini's Device entry, extra environment entries, extra command-line
    // options, and the queue the run must report.
    struct Case {
        const char* deviceEntry;  // win.ini's, or null for none
        std::vector<std::string> env;
        std::vector<std::string> options;
        const char* queue;
    } cases[] = {
        {nullptr, {"PRINTER=other"}, {}, "other"},
        {nullptr, {"LPDEST=other", "PRINTER=testq"}, {}, "other"},
        {nullptr, {"PRINTER=lp"}, {}, "testq"},  // the placeholder names no printer
        {"testq,CUPS,", {"PRINTER=other"}, {}, "testq"},
        {"testq,CUPS,", {"LPDEST=testq"}, {"-P", "OTHER"}, "other"},
        {nullptr, {}, {"--printer=other/duplex"}, "other/duplex"},
    };
    // The config is rewritten on every pass, so a Device entry from one case cannot carry into the
    // next.
    for (const Case& c : cases) {
        config().write("win.ini", c.deviceEntry
                                      ? std::string("[windows]\nDevice=") + c.deviceEntry + "\n"
                                      : "");
        std::vector<std::string> argv = {REAMWISE_PROGRAM, "--batch"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        argv.push_back(file);
        // Both variables are emptied first so that values from the test's own environment cannot
        // choose the queue; the case's entries follow them. In the case with -P OTHER, the report
        // must still say "other", the queue's own spelling.
        std::vector<std::string> env = {"LPDEST=", "PRINTER="};
        env.insert(env.end(), c.env.begin(), c.env.end());
        const CommandResult result = runCommand(argv, env);
        EXPECT_EQ(result.status, 0) << result.err;
        // The message names the case's environment and options, since the cases carry no label.
        EXPECT_EQ(reportedJob(result.err).first, c.queue)
            << ::testing::PrintToString(c.env) << " " << ::testing::PrintToString(c.options) << ": "
            << result.err;
    }
    // The instance's own options go with its jobs.
    const CommandResult duplex =
        runCommand({REAMWISE_PROGRAM, "-P", "other/duplex", file}, {"LPDEST=", "PRINTER="});
    // This run has no --batch flag, yet it still submits a job and reports its number. The
    // instance's stored sides option must be on that job.
    EXPECT_EQ(job(reportedJob(duplex.err).second, {"sides"}).attributes["sides"],
              "two-sided-long-edge");

    // A name that is no printer is refused, naming those that are.
    config().write("win.ini", "");
    // The missing printer is named two ways: by -P, and by PRINTER with no Device entry.
    for (const auto& [argv, env] :
         std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{REAMWISE_PROGRAM, "-P", "nope", file}, {}},
             {{REAMWISE_PROGRAM, "--batch", file}, {"PRINTER=nope"}}}) {
        // Counting both queues proves that the refused run submitted nothing anywhere.
        const size_t before = jobs("testq").size() + jobs("other").size();
        const CommandResult refused = runCommand(argv, env);
        // The refusal exits with status 2 and quotes both the bad name and each existing
        // destination, including instances.
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("\"nope\""), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("\"testq\""), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("\"other/duplex\""), std::string::npos) << refused.err;
        EXPECT_EQ(jobs("testq").size() + jobs("other").size(), before);
    }

    // Each printer is a line of tab-separated name and driver. With win.ini emptied above, testq
    // carries a third field, "default".
    const CommandResult list = runCommand({REAMWISE_PROGRAM, "--list-printers"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("Print to PDF\tPDF\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("testq\tCUPS\tdefault\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("other\tCUPS\n"), std::string::npos) << list.out;
}

// The run's options come in both spellings, "--option value" and "--option=value". They must reach
// the job, yet neither lpoptions nor the program's own ini file may be created.
TEST_F(BatchPrintingTest, job_options_and_copies_of_the_run_reach_the_job_and_nothing_is_stored) {
    TempDir work;
    const std::string file = work.write("a.txt", numberedLines(3));
    const CommandResult result =
        runCommand({REAMWISE_PROGRAM, "-P", "testq", "--option", "sides=two-sided-long-edge",
                    "--option=number-up=2", "--copies=3", "--landscape", "--paper=letter", file});
    ASSERT_EQ(result.status, 0) << result.err;
    const int id = reportedJob(result.err).second;
    ASSERT_GT(id, 0) << result.err;
    JobInfo details = job(id, {"sides", "number-up", "copies", "orientation-requested", "media"});
    EXPECT_EQ(details.attributes["sides"], "two-sided-long-edge");
    EXPECT_EQ(details.attributes["number-up"], "2");
    EXPECT_EQ(details.attributes["copies"], "3");
    EXPECT_EQ(details.attributes["orientation-requested"], "landscape");
    // --paper=letter must reach the job under its IPP media name.
    EXPECT_EQ(details.attributes["media"], "na_letter_8.5x11in");
    EXPECT_FALSE(std::filesystem::exists(lpoptionsPath())) << "the run stores nothing";
    EXPECT_FALSE(std::filesystem::exists(config() / "quill.ini"));
}

// The page selection and the pages per sheet are passed to the scheduler as job attributes.
TEST_F(BatchPrintingTest, pages_and_pages_a_sheet_reach_the_job_as_its_attributes) {
    TempDir work;
    const std::string file = work.write("a.txt", numberedLines(3));
    const CommandResult result =
        runCommand({REAMWISE_PROGRAM, "-P", "testq", "--pages=1-2,4-", "--nup=4", file});
    ASSERT_EQ(result.status, 0) << result.err;
    const int id = reportedJob(result.err).second;
    ASSERT_GT(id, 0) << result.err;
    JobInfo details = job(id, {"page-ranges", "number-up"});
    // The open range "4-" reaches the job with the largest 32-bit int as its upper bound.
    EXPECT_EQ(details.attributes["page-ranges"], "1-2,4-2147483647");
    EXPECT_EQ(details.attributes["number-up"], "4");
}

}  // namespace
