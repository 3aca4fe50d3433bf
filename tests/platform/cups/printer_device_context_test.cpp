// The orientation escape of the built-in printers' device contexts, and the PDF printer's
// stored defaults.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/cups/private_cupsd.h"
#include "platform/devices/pdf_driver.h"
#include "platform/drivers/printer_drivers.h"
#include "platform/system/profile.h"
#include "support/temp_dir.h"

namespace {

using namespace platform;

// The input buffer for the paper-orientation escape: a 32-bit orientation followed by four
// reserved words; a shorter buffer is refused.
struct OrientationRecord {
    std::uint32_t orientation;
    std::uint32_t reserved[4];
};

// Each test gets fresh config, home and output folders, so the PDF printer's stored defaults start
// from nothing and no test sees another's profile.
class PdfPrinterTest : public ::testing::Test {
  protected:
    // A PDF printer context whose output goes to m_out, with no device mode passed in.
    std::unique_ptr<DeviceContext> printerDC() {
        return PdfDriver().createDeviceContext(PdfDriver::kDeviceName, m_out.path(), nullptr);
    }
    // The reserved words are zeroed; the escape returns the new orientation on success and -1 when
    // it refuses.
    static int setOrientation(DeviceContext& dc, std::uint32_t orientation) {
        OrientationRecord record{orientation, {}};
        return dc.escape(kEscapePaperOrientation, &record, sizeof record);
    }

    TempDir m_config;
    TempDir m_home;
    TempDir m_out;
    // The environment members come after the folders, so they are set after the folders exist and
    // restored before the folders are removed.
    ScopedEnv m_configEnv{"XDG_CONFIG_HOME", m_config.path()};
    ScopedEnv m_homeEnv{"HOME", m_home.path()};
};

TEST_F(PdfPrinterTest, orientation_escape_reads_and_changes_the_documents_that_follow) {
    auto dc = printerDC();
    ASSERT_TRUE(dc);
    // A null buffer of size zero only asks for the current orientation; a fresh context is
    // portrait.
    EXPECT_EQ(dc->escape(kEscapePaperOrientation, nullptr, 0), kOrientPortrait);
    FontRequest lf;
    lf.height = -83;
    lf.setFaceName("Courier New");
    const DeviceContext::FontId font = dc->createFont(lf);
    dc->selectFont(font);
    const TextMetrics metrics = dc->textMetrics();
    // Taken before the change, so the swap of the two sizes can be checked afterwards.
    const int width = dc->printableWidth(), height = dc->printableHeight();

    EXPECT_EQ(setOrientation(*dc, kOrientLandscape), kOrientLandscape);
    EXPECT_EQ(dc->escape(kEscapePaperOrientation, nullptr, 0), kOrientLandscape);
    // Going to landscape swaps the printable width and height exactly, with no rounding.
    EXPECT_EQ(dc->printableWidth(), height);
    EXPECT_EQ(dc->printableHeight(), width);
    // The font made before the change is still selected and still the same font.
    EXPECT_EQ(dc->textMetrics().height, metrics.height);
    EXPECT_EQ(dc->textMetrics().aveCharWidth, metrics.aveCharWidth);
    EXPECT_EQ(dc->selectFont(font), font);

    ASSERT_GE(dc->startDoc("turned"), 0);
    dc->startPage();
    dc->drawTextAt(0, 0, "sideways");
    // No change in the middle of a document.
    EXPECT_EQ(setOrientation(*dc, kOrientPortrait), -1);
    dc->endPage();
    ASSERT_GE(dc->endDoc(), 0);
    // The document title "turned" names the output file in m_out.
    PdfInfo pdf = pdfInfo(m_out / "turned.pdf");
    EXPECT_EQ(pdf.pages, 1);
    // A page wider than it is tall shows that the landscape setting reached the PDF.
    EXPECT_GT(pdf.width, pdf.height);
    // The escape changes the context only, not the printer's stored defaults.
    EXPECT_EQ(PdfDriver::storedDefaults().orientation, kOrientPortrait);
}

TEST_F(PdfPrinterTest, orientation_escape_refuses_bad_input_and_other_escapes) {
    auto dc = printerDC();
    ASSERT_TRUE(dc);
    // 0, 3 and the largest 32-bit value each return -1.
    for (std::uint32_t bad : {0u, 3u, 0xFFFFFFFFu}) EXPECT_EQ(setOrientation(*dc, bad), -1) << bad;
    const std::uint16_t tooShort = kOrientLandscape;
    // A buffer smaller than the full record is refused even though the value it holds is valid.
    EXPECT_EQ(dc->escape(kEscapePaperOrientation, &tooShort, sizeof tooShort), -1);
    // None of the refused calls changed the orientation.
    EXPECT_EQ(dc->escape(kEscapePaperOrientation, nullptr, 0), kOrientPortrait);
    // Another escape number gives 0, unlike the -1 a known escape returns for bad input.
    EXPECT_EQ(dc->escape(31, nullptr, 0), 0);
}

TEST_F(PdfPrinterTest, the_printer_is_found_whatever_the_case_of_its_name) {
    // The stored Orientation=2 must be found and read back as landscape under every spelling
    // below.
    m_config.write("win.ini", "[Print to PDF]\nOrientation=2\n");
    for (const char* name : {"Print to PDF", "print to pdf", "PRINT TO PDF", "Print To Pdf"}) {
        DeviceMode mode;
        // kCopySettingsOut fills mode with the printer's current settings.
        EXPECT_EQ(PdfDriver().exchangeSettings(&mode, name, "", nullptr, kCopySettingsOut),
                  kSettingsOk)
            << name;
        EXPECT_EQ(mode.orientation, kOrientLandscape) << name;
        EXPECT_TRUE(PdfDriver().createDeviceContext(name, m_out.path(), nullptr)) << name;
        // printerSettings finds the printer by the same case-blind match.
        EXPECT_TRUE(printerSettings(DeviceNames{"pdf", name, ""}).has_value()) << name;
    }
    // Case is the only freedom: a trailing space, a hyphen for a space or an empty name all fail
    // to match.
    for (const char* name : {"Print to PDF ", "Print-to-PDF", ""}) {
        DeviceMode mode;
        EXPECT_LT(PdfDriver().exchangeSettings(&mode, name, "", nullptr, kCopySettingsOut), 0)
            << name;
        EXPECT_FALSE(PdfDriver().createDeviceContext(name, m_out.path(), nullptr)) << name;
    }
}

TEST_F(PdfPrinterTest, storing_defaults_writes_only_the_keys_that_change) {
    PdfDriver driver;
    DeviceMode mode;
    // The full current settings are read first, so only the orientation differs in what is stored
    // next.
    ASSERT_EQ(driver.exchangeSettings(&mode, PdfDriver::kDeviceName, "", nullptr, kCopySettingsOut),
              kSettingsOk);
    mode.orientation = kOrientLandscape;
    // Merging in the changed mode and storing it as the defaults writes to win.ini under the
    // fixture's XDG_CONFIG_HOME.
    ASSERT_EQ(driver.exchangeSettings(nullptr, PdfDriver::kDeviceName, "", &mode,
                                      kMergeSettingsIn | kStoreAsDefaults),
              kSettingsOk);
    // The paper keeps following the system's: only the orientation is written.
    EXPECT_EQ(m_config.read("win.ini"), "[Print to PDF]\nOrientation=2\n");
    DeviceMode back;
    // Reading back gives the stored landscape together with the same paper size as before.
    driver.exchangeSettings(&back, PdfDriver::kDeviceName, "", nullptr, kCopySettingsOut);
    EXPECT_EQ(back.orientation, kOrientLandscape);
    EXPECT_EQ(back.paperSize, mode.paperSize);
    // An unknown printer name fails even on a driver that has just succeeded.
    EXPECT_LT(driver.exchangeSettings(&back, "Not a PDF printer", "", nullptr, kCopySettingsOut),
              0);
}

TEST_F(PdfPrinterTest, storing_defaults_fails_when_the_profile_cannot_be_written) {
    // The profile folder lies under a plain file, so nothing can be written there.
    const std::string blocker = m_config.write("plain-file", "");
    // This override comes after the fixture's and is undone first when the test ends.
    ScopedEnv unwritable("XDG_CONFIG_HOME", blocker + "/config");
    DeviceMode mode = PdfDriver::storedDefaults();
    mode.orientation = kOrientLandscape;
    // The failed write gives a negative result instead of success.
    EXPECT_LT(PdfDriver().exchangeSettings(nullptr, PdfDriver::kDeviceName, "", &mode,
                                           kMergeSettingsIn | kStoreAsDefaults),
              0);
    // After the failure the stored orientation is still portrait.
    EXPECT_EQ(PdfDriver::storedDefaults().orientation, kOrientPortrait);
}

}  // namespace
