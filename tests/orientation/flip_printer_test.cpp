// The orientation switch's logic against test doubles of the platform's printer driver and
// device context.
#include "orientation/flip_printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doubles/recording_device_context.h"

namespace {

using namespace orientation;

TEST(GetPrinterDriver, splits_device_driver_and_port) {
    struct Fields {
        std::string device, driver, port;
    };
    struct Case {
        const char* entry;
        Fields parsed;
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
        std::optional<platform::DeviceNames> parsed = printerOfEntry(c.entry);
        ASSERT_TRUE(parsed) << c.entry;
        EXPECT_EQ(parsed->device, c.parsed.device) << c.entry;
        EXPECT_EQ(parsed->driver, c.parsed.driver) << c.entry;
        EXPECT_EQ(parsed->output, c.parsed.port) << c.entry;
    }
    EXPECT_FALSE(printerOfEntry(""));
}

TEST(GetPrinterDriver, keeps_an_entry_longer_than_79_characters_whole) {
    const std::string device(100, 'q');
    std::optional<platform::DeviceNames> parsed = printerOfEntry(device + ",CUPS,");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->device, device);
    EXPECT_EQ(parsed->driver, "CUPS.DRV");
}

// One printer driver and its device context that behave as each test sets up; every call on
// them is recorded in order.
class FakePrinter {
  public:
    std::string entry = "Office Laser,LASER,LPT1:";

    // The driver.
    bool driverLoads = true;
    bool answersSettings = true;  ///< false: every exchangeSettings call fails
    int sizeResult = int(sizeof(platform::DeviceMode));
    int driverOrientation = DMORIENT_PORTRAIT;
    bool driverStoresChanges = true;
    bool readsSettings = true;   ///< false: reading the settings (mode 2) fails
    bool storesDefaults = true;  ///< false: storing the defaults (mode 9) fails
    std::string storeError;      ///< the driver's reason for a failed store

    // The device context.
    bool dcCreated = true;
    int dcOrientation = DMORIENT_PORTRAIT;
    bool dcTakesChanges = true;

    std::vector<std::string> calls;
    std::vector<std::string> messages;  // "caption|text"

    /// The switch's services on this printer, with the entry as set now.
    SwitchServices services() {
        return {entry,
                [this](std::string_view fileName) -> std::unique_ptr<platform::PrinterDriver> {
                    calls.push_back("loadPrinterDriver " + std::string(fileName));
                    if (!driverLoads) return nullptr;
                    return std::make_unique<Driver>(*this);
                },
                [this](const std::string& text, const std::string& caption) {
                    messages.push_back(caption + "|" + text);
                }};
    }

  private:
    struct Driver : platform::PrinterDriver {
        explicit Driver(FakePrinter& p) : fake(p) {}
        ~Driver() override { fake.calls.push_back("~PrinterDriver"); }
        std::string name() const override { return "LASER"; }
        std::vector<platform::DeviceNames> printers() override { return {}; }
        int exchangeSettings(platform::DeviceMode* out, const std::string& device,
                             const std::string& port, const platform::DeviceMode* in,
                             int mode) override {
            fake.calls.push_back(
                "exchangeSettings " + std::to_string(mode) + " " + device + "|" + port +
                (in && mode != platform::kCopySettingsOut ? " in=" + std::to_string(in->orientation)
                                                          : ""));
            if (!fake.answersSettings) return -1;
            if (mode == platform::kSettingsSize) return fake.sizeResult;
            if (mode == platform::kCopySettingsOut && !fake.readsSettings) return -1;
            if ((mode & platform::kStoreAsDefaults) && !fake.storesDefaults) return -1;
            if ((mode & platform::kMergeSettingsIn) && in && fake.driverStoresChanges)
                fake.driverOrientation = in->orientation;
            if ((mode & platform::kCopySettingsOut) && out)
                out->orientation = fake.driverOrientation;
            return platform::kSettingsOk;
        }
        std::string lastError() const override { return fake.storeError; }
        std::unique_ptr<platform::DeviceContext> createDeviceContext(
            const std::string& device, const std::string& port,
            const platform::DeviceMode* mode) override {
            fake.calls.push_back("createDeviceContext " + device + "|" + port +
                                 (mode ? " with mode" : ""));
            if (!fake.dcCreated) return nullptr;
            return std::make_unique<DC>(fake);
        }
        FakePrinter& fake;
    };
    struct DC : platform::RecordingDeviceContext {
        explicit DC(FakePrinter& p) : fake(p) {}
        ~DC() override { fake.calls.push_back("~DeviceContext"); }
        int escape(int code, const void* input, std::size_t size) override {
            if (!input) {
                fake.calls.push_back("escape " + std::to_string(code));
                return fake.dcOrientation;
            }
            OrientationRecord record;
            std::memcpy(&record, input, sizeof record);
            fake.calls.push_back("escape " + std::to_string(code) +
                                 " in=" + std::to_string(record.orientation) +
                                 " size=" + std::to_string(size));
            if (fake.dcTakesChanges) fake.dcOrientation = int(record.orientation);
            return 1;
        }
        FakePrinter& fake;
    };
};

using Calls = std::vector<std::string>;
const std::string kDriverFailure =
    std::string("PORTRAIT|") + kDriverMessage + " Printer \"Office Laser\", driver \"LASER.DRV\".";
const std::string kNamelessFailure =
    std::string("PORTRAIT|") + kDriverMessage + " Printer \"Nameless\", driver \".DRV\".";

// The calls of a switch that reads the settings record's size, finds none, and sets the
// orientation through the escape on the printer's device context.
const Calls kThroughEscape = {"loadPrinterDriver LASER.DRV",
                              "exchangeSettings 0 Office Laser|LPT1:",
                              "~PrinterDriver",
                              "loadPrinterDriver LASER.DRV",
                              "createDeviceContext Office Laser|LPT1:",
                              "escape 30",
                              "escape 30 in=2 size=20",
                              "escape 30",
                              "~DeviceContext",
                              "~PrinterDriver"};

TEST(FlipPrinter, changes_the_orientation_through_the_settings_and_stores_it) {
    FakePrinter fake;
    EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
    EXPECT_EQ(fake.calls,
              (Calls{"loadPrinterDriver LASER.DRV", "exchangeSettings 0 Office Laser|LPT1:",
                     "exchangeSettings 2 Office Laser|LPT1:",
                     "exchangeSettings 9 Office Laser|LPT1: in=2",
                     "exchangeSettings 2 Office Laser|LPT1:", "~PrinterDriver"}));
    EXPECT_TRUE(fake.messages.empty());
}

TEST(FlipPrinter, a_printer_already_in_the_orientation_is_only_read) {
    FakePrinter fake;
    fake.driverOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
    EXPECT_EQ(fake.calls,
              (Calls{"loadPrinterDriver LASER.DRV", "exchangeSettings 0 Office Laser|LPT1:",
                     "exchangeSettings 2 Office Laser|LPT1:", "~PrinterDriver"}));
    EXPECT_TRUE(fake.messages.empty());

    FakePrinter escapeOnly;
    escapeOnly.sizeResult = 0;
    escapeOnly.dcOrientation = DMORIENT_PORTRAIT;
    EXPECT_EQ(flipPrinter(escapeOnly.services(), DMORIENT_PORTRAIT), DMORIENT_PORTRAIT);
    EXPECT_EQ(escapeOnly.calls, (Calls{"loadPrinterDriver LASER.DRV",
                                       "exchangeSettings 0 Office Laser|LPT1:", "~PrinterDriver",
                                       "loadPrinterDriver LASER.DRV",
                                       "createDeviceContext Office Laser|LPT1:", "escape 30",
                                       "~DeviceContext", "~PrinterDriver"}));
}

// A driver keeps no settings record when it reports none (0), fails the size query (-1), or
// answers no settings call at all; the switch then sets the orientation through the escape.
TEST(FlipPrinter, a_driver_without_a_settings_record_is_tried_through_the_escape) {
    struct Case {
        int sizeResult;
        bool answersSettings;
    };
    for (const Case& c : {Case{0, true}, Case{-1, true}, Case{1, false}}) {
        FakePrinter fake;
        fake.sizeResult = c.sizeResult;
        fake.answersSettings = c.answersSettings;
        EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), DMORIENT_LANDSCAPE);
        EXPECT_EQ(fake.calls, kThroughEscape) << c.sizeResult << " " << c.answersSettings;
        EXPECT_TRUE(fake.messages.empty());
    }
}

TEST(FlipPrinter, reports_a_missing_default_printer_without_loading_a_driver) {
    FakePrinter fake;
    fake.entry = "";
    EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), -1);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(fake.messages, (Calls{"PORTRAIT|Can't find default printer."}));
}

// Neither way works when no driver has the entry's name, or when the driver keeps no settings
// record and makes no device context.
TEST(FlipPrinter, reports_a_driver_that_can_do_neither) {
    FakePrinter missing;
    missing.entry = "Nameless";
    missing.driverLoads = false;
    EXPECT_EQ(flipPrinter(missing.services(), DMORIENT_PORTRAIT), -1);
    EXPECT_EQ(missing.calls, (Calls{"loadPrinterDriver .DRV", "loadPrinterDriver .DRV"}));
    EXPECT_EQ(missing.messages, (Calls{kNamelessFailure}));

    FakePrinter unable;
    unable.entry = "Nameless";
    unable.sizeResult = 0;
    unable.dcCreated = false;
    EXPECT_EQ(flipPrinter(unable.services(), DMORIENT_PORTRAIT), -1);
    EXPECT_EQ(unable.calls,
              (Calls{"loadPrinterDriver .DRV", "exchangeSettings 0 Nameless|", "~PrinterDriver",
                     "loadPrinterDriver .DRV", "createDeviceContext Nameless|", "~PrinterDriver"}));
    EXPECT_EQ(unable.messages, (Calls{kNamelessFailure}));
}

TEST(FlipPrinter, an_orientation_of_0_from_the_driver_fails_without_trying_the_escape) {
    FakePrinter fake;
    fake.driverOrientation = 0;
    fake.driverStoresChanges = false;
    EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), 0);
    for (const std::string& call : fake.calls)
        EXPECT_EQ(call.find("createDeviceContext"), std::string::npos);
    EXPECT_EQ(fake.messages, (Calls{kDriverFailure}));
}

// A read of the settings that fails leaves no orientation, whichever was asked for: the
// switch fails with the driver message and does not try the escape.
TEST(FlipPrinter, a_failed_read_of_the_settings_is_the_driver_message) {
    for (short wanted : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
        FakePrinter fake;
        fake.readsSettings = false;
        EXPECT_EQ(flipPrinter(fake.services(), wanted), 0) << wanted;
        EXPECT_EQ(fake.messages, Calls{kDriverFailure}) << wanted;
        for (const std::string& call : fake.calls)
            EXPECT_EQ(call.find("createDeviceContext"), std::string::npos);
    }
}

// A driver that takes the orientation but cannot store it as the printer's default fails the
// switch with its reason, and the escape is not tried in its place.
TEST(FlipPrinter, a_store_that_fails_is_reported_with_the_drivers_reason) {
    struct Case {
        std::string reason;
        std::string message;
    };
    const Case cases[] = {
        {"win.ini: Permission denied",
         "PORTRAIT|Can't store the printer's new orientation: win.ini: Permission denied"},
        {"", "PORTRAIT|Can't store the printer's new orientation."},
    };
    for (const Case& c : cases) {
        FakePrinter fake;
        fake.storesDefaults = false;
        fake.storeError = c.reason;
        EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), kStoreFailed);
        EXPECT_FALSE(isValidOrientation(kStoreFailed));
        EXPECT_EQ(fake.messages, Calls{c.message});
        EXPECT_EQ(fake.calls,
                  (Calls{"loadPrinterDriver LASER.DRV", "exchangeSettings 0 Office Laser|LPT1:",
                         "exchangeSettings 2 Office Laser|LPT1:",
                         "exchangeSettings 9 Office Laser|LPT1: in=2",
                         "exchangeSettings 2 Office Laser|LPT1:", "~PrinterDriver"}));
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
        FakePrinter fake;
        if (c.throughEscape) fake.sizeResult = 0;
        fake.driverOrientation = c.reported;
        fake.driverStoresChanges = false;
        fake.dcOrientation = c.reported;
        fake.dcTakesChanges = false;
        EXPECT_EQ(flipPrinter(fake.services(), DMORIENT_LANDSCAPE), c.result) << c.reported;
        EXPECT_EQ(fake.messages, c.message ? Calls{kDriverFailure} : Calls{}) << c.reported;
        EXPECT_EQ(isValidOrientation(c.result), !c.message);
    }
}

}  // namespace
