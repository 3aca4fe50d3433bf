// The orientation switch's logic against test doubles of the driver loader and device
// contexts.
#include "orientation/flip_printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace orientation;

TEST(ParseDeviceEntry, splits_device_driver_and_port) {
    struct Case {
        const char* entry;
        PrintDriver parsed;
    };
    const Case cases[] = {
        {"Office Laser,LASER,LPT1:", {"Office Laser", "LASER.DRV", "LPT1:"}},
        {"Dot Matrix,  DOTS.DRV,  LPT2:", {"Dot Matrix", "DOTS.DRV", "LPT2:"}},
        {"Office Laser,LASER,FILE:,LPT1:", {"Office Laser", "LASER.DRV", "FILE:,LPT1:"}},
        {"Plain,TEXT", {"Plain", "TEXT.DRV", ""}},
        {"Plain", {"Plain", ".DRV", ""}},
        // Fields keep their trailing blanks; only blanks after a comma are skipped, and only
        // spaces count as blanks.
        {"Laser ,LASER ,LPT1: ", {"Laser ", "LASER .DRV", "LPT1: "}},
        {"Laser,\tLASER,LPT1:", {"Laser", "\tLASER.DRV", "LPT1:"}},
        // The character after the first comma's blanks is examined too: a second comma there
        // ends an empty driver field.
        {"Laser,,LPT1:", {"Laser", ".DRV", "LPT1:"}},
        {"Laser,  ,LPT1:", {"Laser", ".DRV", "LPT1:"}},
        {",PDF,/tmp", {"", "PDF.DRV", "/tmp"}},
        // A driver with any "." is used as written.
        {"Print to PDF,pdf.drv,/home/me/out", {"Print to PDF", "pdf.drv", "/home/me/out"}},
        {"Laser,A.B.C,", {"Laser", "A.B.C", ""}},
    };
    for (const Case& c : cases) {
        std::optional<PrintDriver> parsed = ParseDeviceEntry(c.entry);
        ASSERT_TRUE(parsed) << c.entry;
        EXPECT_EQ(parsed->pPrintType, c.parsed.pPrintType) << c.entry;
        EXPECT_EQ(parsed->pPrintDriver, c.parsed.pPrintDriver) << c.entry;
        EXPECT_EQ(parsed->pPrintPort, c.parsed.pPrintPort) << c.entry;
    }
    EXPECT_FALSE(ParseDeviceEntry(""));
}

TEST(ParseDeviceEntry, keeps_an_entry_longer_than_79_characters_whole) {
    const std::string device(100, 'q');
    std::optional<PrintDriver> parsed = ParseDeviceEntry(device + ",CUPS,");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->pPrintType, device);
    EXPECT_EQ(parsed->pPrintDriver, "CUPS.DRV");
}

// A platform whose one driver and one device context behave as each test sets up, and which
// records every operation in order.
class FakePlatform : public SwitchPlatform {
  public:
    std::string entry = "Office Laser,LASER,LPT1:";

    // The driver library.
    bool libraryLoads = true;
    bool hasExtDeviceMode = true;
    int sizeResult = int(sizeof(platform::DevMode));
    int driverOrientation = DMORIENT_PORTRAIT;
    bool driverStoresChanges = true;

    // The device context.
    bool dcCreated = true;
    int dcOrientation = DMORIENT_PORTRAIT;
    bool dcTakesChanges = true;

    std::vector<std::string> calls;
    std::vector<std::string> messages;  // "caption|text"

    std::string deviceEntry() override { return entry; }

    std::unique_ptr<DriverLibrary> loadLibrary(const std::string& fileName) override {
        calls.push_back("LoadLibrary " + fileName);
        if (!libraryLoads) return nullptr;
        return std::make_unique<Library>(*this);
    }

    std::unique_ptr<PrinterDC> createDC(const std::string& driver, const std::string& device,
                                        const std::string& port) override {
        calls.push_back("CreateDC " + driver + "|" + device + "|" + port);
        if (!dcCreated) return nullptr;
        return std::make_unique<DC>(*this);
    }

    void messageBox(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + "|" + text);
    }

  private:
    struct Proc : ExtDeviceModeProc {
        explicit Proc(FakePlatform& p) : fake(p) {}
        int call(platform::DevMode* out, const std::string& device, const std::string& port,
                 const platform::DevMode* in, int mode) override {
            fake.calls.push_back(
                "ExtDeviceMode " + std::to_string(mode) + " " + device + "|" + port +
                (in && mode != DM_OUT_BUFFER ? " in=" + std::to_string(in->orientation) : ""));
            if (mode == DM_SIZE) return fake.sizeResult;
            if ((mode & DM_IN_BUFFER) && in && fake.driverStoresChanges)
                fake.driverOrientation = in->orientation;
            if ((mode & DM_OUT_BUFFER) && out) out->orientation = fake.driverOrientation;
            return 1;
        }
        FakePlatform& fake;
    };
    struct Library : DriverLibrary {
        explicit Library(FakePlatform& p) : fake(p), proc(p) {}
        ~Library() override { fake.calls.push_back("FreeLibrary"); }
        ExtDeviceModeProc* extDeviceMode() override {
            fake.calls.push_back("GetProcAddress ExtDeviceMode");
            return fake.hasExtDeviceMode ? &proc : nullptr;
        }
        FakePlatform& fake;
        Proc proc;
    };
    struct DC : PrinterDC {
        explicit DC(FakePlatform& p) : fake(p) {}
        ~DC() override { fake.calls.push_back("DeleteDC"); }
        int escape(int code, const void* input, std::size_t size) override {
            if (!input) {
                fake.calls.push_back("Escape " + std::to_string(code));
                return fake.dcOrientation;
            }
            OrientRecord record;
            std::memcpy(&record, input, sizeof record);
            fake.calls.push_back("Escape " + std::to_string(code) +
                                 " in=" + std::to_string(record.Orientation) +
                                 " size=" + std::to_string(size));
            if (fake.dcTakesChanges) fake.dcOrientation = int(record.Orientation);
            return 1;
        }
        FakePlatform& fake;
    };
};

using Calls = std::vector<std::string>;
const std::string kDriverFailure = std::string("PORTRAIT|") + kDriverMessage;

TEST(FlipPrinter, changes_the_orientation_through_ExtDeviceMode_and_stores_it) {
    FakePlatform fake;
    EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
    EXPECT_EQ(fake.calls,
              (Calls{"LoadLibrary LASER.DRV", "GetProcAddress ExtDeviceMode",
                     "ExtDeviceMode 0 Office Laser|LPT1:", "ExtDeviceMode 2 Office Laser|LPT1:",
                     "ExtDeviceMode 9 Office Laser|LPT1: in=2",
                     "ExtDeviceMode 2 Office Laser|LPT1:", "FreeLibrary"}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST(FlipPrinter, a_printer_already_in_the_orientation_is_only_read) {
    FakePlatform fake;
    fake.driverOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
    EXPECT_EQ(fake.calls, (Calls{"LoadLibrary LASER.DRV", "GetProcAddress ExtDeviceMode",
                                 "ExtDeviceMode 0 Office Laser|LPT1:",
                                 "ExtDeviceMode 2 Office Laser|LPT1:", "FreeLibrary"}));
    EXPECT_TRUE(fake.messages.empty());

    FakePlatform escapeOnly;
    escapeOnly.libraryLoads = false;
    escapeOnly.dcOrientation = DMORIENT_PORTRAIT;
    EXPECT_EQ(FlipPrinter(escapeOnly, DMORIENT_PORTRAIT), DMORIENT_PORTRAIT);
    EXPECT_EQ(escapeOnly.calls,
              (Calls{"LoadLibrary LASER.DRV", "CreateDC LASER.DRV|Office Laser|LPT1:", "Escape 30",
                     "DeleteDC"}));
}

TEST(FlipPrinter, falls_back_to_the_escape_when_the_driver_or_its_entry_point_is_missing) {
    for (bool loads : {false, true}) {
        FakePlatform fake;
        fake.libraryLoads = loads;
        fake.hasExtDeviceMode = false;
        EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
        Calls expected = {"LoadLibrary LASER.DRV"};
        if (loads) expected.insert(expected.end(), {"GetProcAddress ExtDeviceMode", "FreeLibrary"});
        expected.insert(expected.end(), {"CreateDC LASER.DRV|Office Laser|LPT1:", "Escape 30",
                                         "Escape 30 in=2 size=20", "Escape 30", "DeleteDC"});
        EXPECT_EQ(fake.calls, expected) << "library loads: " << loads;
        EXPECT_TRUE(fake.messages.empty());
    }
}

TEST(FlipPrinter, reports_a_missing_default_printer_without_loading_a_driver) {
    FakePlatform fake;
    fake.entry = "";
    EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), -1);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(fake.messages, (Calls{"PORTRAIT|Can't find default printer."}));
}

TEST(FlipPrinter, reports_a_driver_that_can_do_neither) {
    FakePlatform fake;
    fake.entry = "Nameless";
    fake.libraryLoads = false;
    fake.dcCreated = false;
    EXPECT_EQ(FlipPrinter(fake, DMORIENT_PORTRAIT), -1);
    EXPECT_EQ(fake.calls, (Calls{"LoadLibrary .DRV", "CreateDC .DRV|Nameless|"}));
    EXPECT_EQ(fake.messages, (Calls{kDriverFailure}));
}

TEST(FlipPrinter, an_orientation_of_0_from_the_driver_fails_without_trying_the_escape) {
    FakePlatform fake;
    fake.driverOrientation = 0;
    fake.driverStoresChanges = false;
    EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), 0);
    for (const std::string& call : fake.calls) EXPECT_EQ(call.find("CreateDC"), std::string::npos);
    EXPECT_EQ(fake.messages, (Calls{kDriverFailure}));
}

TEST(FlipPrinter, a_driver_without_a_settings_record_is_tried_through_the_escape) {
    for (int size : {0, -1}) {
        FakePlatform fake;
        fake.sizeResult = size;
        EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
        EXPECT_EQ(fake.calls, (Calls{"LoadLibrary LASER.DRV", "GetProcAddress ExtDeviceMode",
                                     "ExtDeviceMode 0 Office Laser|LPT1:", "FreeLibrary",
                                     "CreateDC LASER.DRV|Office Laser|LPT1:", "Escape 30",
                                     "Escape 30 in=2 size=20", "Escape 30", "DeleteDC"}))
            << size;
    }
}

// Success is any valid orientation, even one the driver kept instead of the one asked for;
// anything else is reported with the value returned.
TEST(FlipPrinter, judges_the_orientation_reported_last) {
    struct Case {
        bool throughEscape;
        int reported;
        int result;
        bool message;
    };
    const Case cases[] = {
        {false, DMORIENT_PORTRAIT, DMORIENT_PORTRAIT, false},
        {true, DMORIENT_PORTRAIT, DMORIENT_PORTRAIT, false},
        {false, 7, 7, true},
        {true, 0, 0, true},
        {true, -3, -3, true},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.libraryLoads = !c.throughEscape;
        fake.driverOrientation = c.reported;
        fake.driverStoresChanges = false;
        fake.dcOrientation = c.reported;
        fake.dcTakesChanges = false;
        EXPECT_EQ(FlipPrinter(fake, DMORIENT_LANDSCAPE), c.result) << c.reported;
        EXPECT_EQ(fake.messages, c.message ? Calls{kDriverFailure} : Calls{}) << c.reported;
        EXPECT_EQ(IsValidOrientation(c.result), !c.message);
    }
}

}  // namespace
