// The CUPS driver against a private scheduler: destinations, defaults in lpoptions, jobs.
#include "platform/cups/cups_driver.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cups/private_cupsd.h"
#include "platform/devices/pdf_driver.h"
#include "platform/drivers/printer_drivers.h"

namespace {

using namespace platform;

// The field flags mark orientation, paper and copies as set, so a driver reading the mode takes
// exactly these three values.
DeviceMode settings(int orientation, int paper, int copies) {
    DeviceMode m;
    m.fields = kHasOrientation | kHasPaperSize | kHasCopies;
    m.orientation = orientation;
    m.paperSize = paper;
    m.copies = copies;
    return m;
}

// The output of `lpoptions -p` is the destination's options as name=value pairs on one line. The
// tests search it for single pairs.
std::string lpoptions(const std::string& queue) {
    return runCommand({"lpoptions", "-p", queue}).out;
}

// Draws `pages` pages of one line each.
int printPages(DeviceContext& dc, const std::string& title, int pages) {
    // Stops with -1 as soon as startDoc or any endPage fails, and otherwise returns endDoc's
    // result. The result of startPage is not checked.
    if (dc.startDoc(title) < 0) return -1;
    for (int page = 1; page <= pages; ++page) {
        dc.startPage();
        dc.drawTextAt(0, 0, "page " + std::to_string(page));
        if (dc.endPage() < 0) return -1;
    }
    return dc.endDoc();
}

// The files with a name in the temporary folder, where the documents are written.
std::vector<std::string> leftoverJobFiles() {
    // Lists every non-directory entry of TMPDIR. Tests expect it empty, so the driver's document
    // files must be gone or unnamed once a document ends.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("TMPDIR")))
        if (!entry.is_directory()) names.push_back(entry.path().string());
    return names;
}

using CupsDriverTest = CupsdTest;

TEST_F(CupsDriverTest, lists_every_destination_and_names_the_default) {
    CupsDriver driver;
    std::vector<DeviceNames> printers = driver.printers();
    // CUPS destinations carry an empty third name, so the whole triple has to match.
    EXPECT_NE(std::find(printers.begin(), printers.end(), DeviceNames{"CUPS", "testq", ""}),
              printers.end());
    EXPECT_NE(std::find(printers.begin(), printers.end(), DeviceNames{"CUPS", "other", ""}),
              printers.end());
    // The fixture's scheduler has testq as its default.
    ASSERT_TRUE(driver.systemDefault());
    EXPECT_EQ(driver.systemDefault()->device, "testq");

    // The platform's list has the PDF printer first, then the CUPS destinations; without a
    // Device entry in win.ini the CUPS default is the default printer.
    std::vector<DeviceNames> all = listPrinters();
    // At least the PDF printer plus the two CUPS queues, testq and other.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front().driver, "PDF");
    // No win.ini Device entry exists here, so the default comes from CUPS.
    EXPECT_EQ(defaultPrinter(), (DeviceNames{"CUPS", "testq", ""}));
    ASSERT_TRUE(loadPrinterDriver("cups.drv"));
}

// The entry text keeps what win.ini says, even an entry that names no printer; only an absent
// key falls back to the system's default printer.
TEST_F(CupsDriverTest, the_default_printer_entry_is_win_ini_s_as_written_else_the_cups_default) {
    // With no Device key, the entry is built from the CUPS default as "device,driver,".
    EXPECT_EQ(defaultPrinterEntry(), "testq,CUPS,");

    config().write("win.ini", "[windows]\nDevice=other, CUPS, \n");
    // Only the trailing blank is dropped; spaces after the commas stay in the entry text.
    // defaultPrinter still parses it as other on CUPS, so parsing trims around each field.
    EXPECT_EQ(defaultPrinterEntry(), "other, CUPS,");
    EXPECT_EQ(defaultPrinter(), (DeviceNames{"CUPS", "other", ""}));

    // A name without commas and an empty value are both returned as written. Neither yields a
    // printer, and neither falls back to CUPS.
    for (const std::string entry : {"Nameless", ""}) {
        config().write("win.ini", "[windows]\nDevice=" + entry + "\n");
        EXPECT_EQ(defaultPrinterEntry(), entry);
        EXPECT_FALSE(defaultPrinter()) << entry;
    }
}

// Storing new defaults for testq must rewrite only that destination's line. Another destination's
// options and the user's own default destination must survive.
TEST_F(CupsDriverTest, stores_only_the_changed_orientation_and_keeps_every_other_destination) {
    // The user's own default destination, and an option of another destination.
    ASSERT_EQ(runCommand({"lpoptions", "-d", "other"}).status, 0);
    ASSERT_EQ(runCommand({"lpoptions", "-p", "other", "-o", "sides=two-sided-long-edge"}).status,
              0);
    CupsDriver driver;
    DeviceMode mode;
    // kCopySettingsOut fills `mode` with the destination's current settings.
    ASSERT_EQ(driver.exchangeSettings(&mode, "testq", "", nullptr, kCopySettingsOut), kSettingsOk);
    // The test printer's own defaults: A4 from its description, portrait, one copy.
    EXPECT_EQ(mode.orientation, kOrientPortrait);
    EXPECT_EQ(mode.paperSize, kPaperA4);
    EXPECT_EQ(mode.copies, 1);
    EXPECT_EQ(mode.fields, kHasOrientation | kHasPaperSize | kHasCopies);

    mode.orientation = kOrientLandscape;
    // Only the orientation differs from testq's defaults. So only orientation-requested=4 (IPP
    // landscape) is stored, and media stays out of lpoptions.
    ASSERT_EQ(
        driver.exchangeSettings(nullptr, "testq", "", &mode, kMergeSettingsIn | kStoreAsDefaults),
        kSettingsOk);
    const std::string testq = lpoptions("testq");
    EXPECT_NE(testq.find("orientation-requested=4"), std::string::npos) << testq;
    EXPECT_EQ(testq.find("media="), std::string::npos) << testq;
    EXPECT_NE(lpoptions("other").find("sides=two-sided-long-edge"), std::string::npos);
    // A fresh driver still sees "other" as the default, so storing did not drop the user's
    // `lpoptions -d` choice.
    EXPECT_EQ(CupsDriver().systemDefault(), (DeviceNames{"CUPS", "other", ""}));

    DeviceMode back;
    // Reading back merges the stored lpoptions over the printer's defaults, giving landscape.
    ASSERT_EQ(driver.exchangeSettings(&back, "testq", "", nullptr, kCopySettingsOut), kSettingsOk);
    EXPECT_EQ(back.orientation, kOrientLandscape);

    back.orientation = kOrientPortrait;
    back.paperSize = kPaperLetter;
    back.copies = 3;
    ASSERT_EQ(
        driver.exchangeSettings(nullptr, "testq", "", &back, kMergeSettingsIn | kStoreAsDefaults),
        kSettingsOk);
    const std::string changed = lpoptions("testq");
    // Portrait is stored as IPP's 3 rather than removed, next to the new paper and copies.
    EXPECT_NE(changed.find("orientation-requested=3"), std::string::npos) << changed;
    EXPECT_NE(changed.find("media=na_letter_8.5x11in"), std::string::npos) << changed;
    EXPECT_NE(changed.find("copies=3"), std::string::npos) << changed;
}

// The user's lpoptions holds options but names no default destination: the server's default
// is the user's, as lpstat says, and stays so when the server's changes.
TEST_F(CupsDriverTest, an_lpoptions_without_a_default_leaves_the_default_to_the_server) {
    // The file is written directly, with no Default line, so it holds options for testq and for
    // the instance testq/copy only.
    std::filesystem::create_directories(std::filesystem::path(lpoptionsPath()).parent_path());
    std::ofstream(lpoptionsPath()) << "Dest testq sides=two-sided-long-edge\n"
                                      "Dest testq/copy number-up=2\n";
    EXPECT_EQ(CupsDriver().systemDefault(), (DeviceNames{"CUPS", "testq", ""}));
    // With no user default, a fresh driver follows the server's default as it changes.
    ASSERT_EQ(runCommand({"lpadmin", "-d", "other"}).status, 0);
    EXPECT_EQ(CupsDriver().systemDefault(), (DeviceNames{"CUPS", "other", ""}));

    // Storing the orientation keeps every line and adds no default.
    CupsDriver driver;
    DeviceMode mode;
    ASSERT_EQ(driver.exchangeSettings(&mode, "testq/copy", "", nullptr, kCopySettingsOut),
              kSettingsOk);
    mode.orientation = kOrientLandscape;
    ASSERT_EQ(driver.exchangeSettings(nullptr, "testq/copy", "", &mode,
                                      kMergeSettingsIn | kStoreAsDefaults),
              kSettingsOk);
    std::ifstream in(lpoptionsPath());
    // The file must match byte for byte: line order and existing options are kept, and the new
    // option is appended to the instance's own line.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "Dest testq sides=two-sided-long-edge\n"
              "Dest testq/copy number-up=2 orientation-requested=4\n");
    EXPECT_EQ(CupsDriver().systemDefault(), (DeviceNames{"CUPS", "other", ""}));
    ASSERT_EQ(driver.exchangeSettings(&mode, "testq/copy", "", nullptr, kCopySettingsOut),
              kSettingsOk);
    EXPECT_EQ(mode.orientation, kOrientLandscape);
}

TEST_F(CupsDriverTest, reads_what_lpoptions_set_including_reverse_orientations) {
    // orientation-requested=5 is IPP's reverse landscape, and "Letter" is a short media name
    // rather than an IPP one.
    ASSERT_EQ(runCommand({"lpoptions", "-p", "testq", "-o", "orientation-requested=5", "-o",
                          "media=Letter", "-o", "copies=2"})
                  .status,
              0);
    DeviceMode mode;
    ASSERT_EQ(CupsDriver().exchangeSettings(&mode, "testq", "", nullptr, kCopySettingsOut),
              kSettingsOk);
    // Reverse landscape has no separate value in the mode and reads as plain landscape.
    EXPECT_EQ(mode.orientation, kOrientLandscape);
    EXPECT_EQ(mode.paperSize, kPaperLetter);
    EXPECT_EQ(mode.copies, 2);
}

TEST_F(CupsDriverTest, unknown_destination_is_refused) {
    CupsDriver driver;
    DeviceMode mode;
    EXPECT_LT(driver.exchangeSettings(&mode, "nosuch", "", nullptr, kCopySettingsOut), 0);
    // Even a size query (kSettingsSize with no modes) fails for an unknown destination.
    EXPECT_LT(driver.exchangeSettings(nullptr, "nosuch", "", nullptr, kSettingsSize), 0);
    EXPECT_EQ(driver.createDeviceContext("nosuch", "", nullptr), nullptr);
    // A failed call must not create lpoptions.
    EXPECT_FALSE(std::filesystem::exists(lpoptionsPath()));
}

TEST_F(CupsDriverTest, a_document_becomes_one_job_with_its_title_and_settings) {
    const size_t before = jobs("testq").size();
    DeviceMode mode = settings(kOrientLandscape, kPaperLetter, 2);
    auto dc = CupsDriver().createDeviceContext("testq", "", &mode);
    ASSERT_TRUE(dc);
    // Landscape makes the printable area wider than high.
    EXPECT_GT(dc->printableWidth(), dc->printableHeight());
    ASSERT_GE(printPages(*dc, "notes.txt", 3), 0) << dc->lastError();

    std::vector<JobInfo> all = waitForCompletedJobs("testq", before + 1);
    ASSERT_EQ(all.size(), before + 1);
    const JobInfo& last = all.back();
    EXPECT_EQ(last.state, "completed");
    // After endDoc, the context reports the queue and the number of the job it submitted.
    EXPECT_EQ(dc->destination(), "testq (job " + std::to_string(last.id) + ")");
    JobInfo details = job(last.id, {"orientation-requested", "media", "copies"});
    EXPECT_EQ(details.title, "notes.txt");
    EXPECT_EQ(details.attributes["orientation-requested"], "landscape");
    EXPECT_EQ(details.attributes["media"], "na_letter_8.5x11in");
    EXPECT_EQ(details.attributes["copies"], "2");

    // The queue's file holds the PDF as submitted: letter paper, landscape, three pages.
    PdfInfo pdf = pdfInfo(cupsd().outputPath("testq"));
    EXPECT_EQ(pdf.title, "notes.txt");
    EXPECT_EQ(pdf.pages, 3);
    // PDF sizes are in points, at 72 per inch, so landscape letter is 11 by 8.5 inches, or 792 by
    // 612.
    EXPECT_NEAR(pdf.width, 792, 1);
    EXPECT_NEAR(pdf.height, 612, 1);
    EXPECT_TRUE(leftoverJobFiles().empty());
}

// The first context is destroyed mid-document and must submit nothing. The second ends a document
// that has no pages, which must also submit nothing.
TEST_F(CupsDriverTest, an_unfinished_document_is_not_submitted) {
    const size_t before = jobs("testq").size();
    {
        auto dc = CupsDriver().createDeviceContext("testq", "", nullptr);
        ASSERT_TRUE(dc);
        ASSERT_GE(dc->startDoc("cancelled.txt"), 0);
        dc->startPage();
        dc->drawTextAt(0, 0, "never printed");
        dc->endPage();
        // The document being written has no name in the temporary folder.
        EXPECT_TRUE(leftoverJobFiles().empty()) << leftoverJobFiles().front();
    }  // the context goes without endDoc, as a cancelled print run leaves it
    auto dc = CupsDriver().createDeviceContext("testq", "", nullptr);
    ASSERT_GE(dc->startDoc("empty.txt"), 0);
    ASSERT_GE(dc->endDoc(), 0);  // a document without pages prints nothing
    // One count covers both contexts: neither added a job.
    EXPECT_EQ(jobs("testq").size(), before);
    EXPECT_TRUE(leftoverJobFiles().empty());
}

TEST_F(CupsDriverTest, a_refused_job_fails_the_document_with_the_reason) {
    // cupsreject makes the queue refuse new jobs while it stays listed, so the context is still
    // created.
    ASSERT_EQ(runCommand({"cupsreject", "other"}).status, 0);
    auto dc = CupsDriver().createDeviceContext("other", "", nullptr);
    ASSERT_TRUE(dc);
    EXPECT_LT(printPages(*dc, "refused.txt", 1), 0);
    // The error starts with the queue name and a colon, followed by a non-empty reason from the
    // scheduler.
    EXPECT_NE(dc->lastError().find("other: "), std::string::npos) << dc->lastError();
    EXPECT_GT(dc->lastError().size(), std::string("other: ").size());
    EXPECT_TRUE(leftoverJobFiles().empty());
    // Lets the queue accept jobs again for the other tests that share the scheduler.
    ASSERT_EQ(runCommand({"cupsaccept", "other"}).status, 0);
}

// Without a server the driver has no printers and refuses every call, and the platform falls
// back to the PDF printer.
TEST(CupsDriverWithoutServer, has_no_printers_and_the_pdf_printer_is_the_default) {
    // A plain test without the fixture. Config and home point at empty folders, so no win.ini or
    // user lpoptions can name a printer.
    TempDir config, home;
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    ScopedEnv homeEnv("HOME", home.path());
    NoServer none;
    // Points libcups at an address where no scheduler answers. cupsSetServer(nullptr) below
    // restores the default server.
    cupsSetServer(none.server().c_str());

    CupsDriver driver;
    DeviceMode mode;
    EXPECT_TRUE(driver.printers().empty());
    EXPECT_FALSE(driver.systemDefault());
    EXPECT_LT(driver.exchangeSettings(&mode, "testq", "", nullptr, kCopySettingsOut), 0);
    EXPECT_EQ(driver.createDeviceContext("testq", "", nullptr), nullptr);
    std::vector<DeviceNames> all = listPrinters();
    // Only the PDF printer remains, and with no other source it also becomes the default.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].device, PdfDriver::kDeviceName);
    ASSERT_TRUE(defaultPrinter());
    EXPECT_EQ(defaultPrinter()->driver, "PDF");

    cupsSetServer(nullptr);
}

TEST(CupsMediaNames, map_to_paper_codes_and_back) {
    struct Case {
        const char* media;
        int paper;
    };
    // Both IPP media names and short names like "A4" map to paper codes. Sizes without a code,
    // empty strings and null all give 0.
    const Case cases[] = {
        {"iso_a4_210x297mm", kPaperA4},
        {"na_letter_8.5x11in", kPaperLetter},
        {"na_legal_8.5x14in", kPaperLegal},
        {"iso_a3_297x420mm", kPaperA3},
        {"iso_a5_148x210mm", kPaperA5},
        {"A4", kPaperA4},
        {"Letter", kPaperLetter},
        {"oe_photo-l_3.5x5in", 0},
        {"iso_b5_176x250mm", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paperSizeFromMedia(c.media), c.paper) << (c.media ? c.media : "(null)");
    // For each supported code, media name and back must give the same code.
    for (int paper : {kPaperA4, kPaperLetter, kPaperLegal, kPaperA3, kPaperA5})
        EXPECT_EQ(paperSizeFromMedia(mediaFromPaperSize(paper).c_str()), paper) << paper;
    EXPECT_EQ(mediaFromPaperSize(kPaperA4), "iso_a4_210x297mm");
    // A paper code with no media name maps to an empty string.
    EXPECT_EQ(mediaFromPaperSize(4711), "");
}

}  // namespace
