// A settings file that cannot be written while the window runs: each dialog that stores its
// settings tells the user, who keeps the choice for this session only, and nothing else changes.
#include <QFontDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dialogs/options_dialog.h"
#include "frame_fixture.h"
#include "platform/widgets/print_dialog.h"
#include "resources/reamwise/command_ids.h"
#include "support/tmpfs_mount.h"

namespace {

int Accept(QDialog& dialog) {
    dialog.accept();
    return dialog.result();
}

// The closing sentence that each could-not-save warning shares, telling the user the choice lasts
// only for this session.
const QString kKept = QStringLiteral(". They hold until the program ends.");

TEST_F(FrameTest, a_dialog_whose_settings_cannot_be_written_says_so_and_its_choice_holds_for_now) {
    // One case per dialog that stores its settings: the command that opens it, an answer that
    // changes one setting, and a check that the change is in effect.
    struct Case {
        const char* what;
        Command command;
        std::function<int(QDialog&)> answer;
        std::function<bool(const ListingFrame&)> chosen;  ///< the user's choice is in effect
    };
    const Case cases[] = {
        {"options", Command::Options,
         [](QDialog& d) {
             dynamic_cast<OptionsDialog&>(d).columnsEdit()->setText(QStringLiteral("3"));
             return Accept(d);
         },
         [](const ListingFrame& f) { return f.settings().columns == 3; }},
        {"font", Command::Font,
         [](QDialog& d) {
             auto& fonts = dynamic_cast<QFontDialog&>(d);
             QFont larger = fonts.currentFont();
             larger.setPointSize(20);
             fonts.setCurrentFont(larger);
             return Accept(d);
         },
         [](const ListingFrame& f) { return f.settings().font.height == -20; }},
        {"printer setup", Command::PrinterSetup,
         [](QDialog& d) {
             dynamic_cast<platform::PrintDialog&>(d).landscapeButton()->setChecked(true);
             return Accept(d);
         },
         [](const ListingFrame& f) {
             return f.printerSelection().mode->orientation == platform::kOrientLandscape;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a profile holding only AutoStart=0, so any key written later would
        // show up in the map comparison.
        profile = MemoryProfile();
        profile.values["AutoStart"] = "0";
        warnings.clear();
        make();
        const ListingSettings before = frame->settings();
        ASSERT_FALSE(c.chosen(*frame));

        // From here every write to the profile fails, but reads still work.
        profile.failWrites = true;
        answerDialog = c.answer;
        frame->onCommand(c.command);

        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], "The settings could not be saved in the settings file" + kKept);
        EXPECT_TRUE(c.chosen(*frame));
        // The failed save leaves the profile exactly as it was, while the choice still applies to
        // the frame.
        EXPECT_EQ(profile.values, (std::map<std::string, std::string>{{"AutoStart", "0"}}));
        // The orientation kept in the settings is the stored one, so it is stored as soon as
        // the file can be written again.
        EXPECT_EQ(frame->settings().landscape, before.landscape);

        profile.failWrites = false;
        // With writing possible again, the dialog is cancelled. That gives no second warning and
        // does not undo the choice kept for the session.
        answerDialog = [](QDialog& d) {
            d.reject();
            return d.result();
        };
        frame->onCommand(c.command);
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(c.chosen(*frame));
        // The frame is dropped so that the next case's make() builds a new one on the fresh
        // profile.
        frame.reset();
    }
}

TEST_F(FrameTest, a_read_only_or_full_profile_folder_is_named_with_the_reason) {
    struct Case {
        const char* what;
        std::function<bool(TmpfsMount&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"read-only", [](TmpfsMount& disk) { return disk.makeReadOnly(); },
         "Read-only file system"},
        {"full",
         [](TmpfsMount& disk) {
             // Writes 64 blocks of 4096 bytes, 256 KiB in all, into a 64 KiB file system. The loop
             // stops at the first failed write, and the case reports success only when the stream
             // has failed, meaning the disk is full.
             std::ofstream fill(disk / "filler", std::ios::binary);
             const std::string block(4096, 'x');
             for (int i = 0; i < 64 && fill; ++i)
                 fill.write(block.data(), block.size()), fill.flush();
             return !fill;
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 64 KiB tmpfs. Where mounting is refused, the test is skipped, not failed.
        TmpfsMount disk(64 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system is not permitted here";
        const std::string stored = "[Reamwise]\nAutoStart=0\nColumns=2\n";
        std::ofstream(disk / "quill.ini") << stored;
        platform::IniFile ini(disk / "quill.ini");
        // The frame reads and writes this real ini file. The pointer is set back to the in-memory
        // profile at the end of each case.
        frameProfile = &ini;
        warnings.clear();
        make();
        // The disk is spoiled only after make(), so loading the settings works and only the save
        // after the dialog fails.
        ASSERT_TRUE(c.spoil(disk));

        answerDialog = [](QDialog& d) {
            dynamic_cast<OptionsDialog&>(d).columnsEdit()->setText(QStringLiteral("3"));
            return Accept(d);
        };
        frame->onCommand(Command::Options);

        ASSERT_EQ(warnings.size(), 1u);
        const QString path = QString::fromStdString(disk / "quill.ini");
        // The warning names the file's full path and ends with the system's own reason, followed
        // by the shared closing sentence.
        EXPECT_TRUE(warnings[0].startsWith("The settings could not be saved in " + path + ": "))
            << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].endsWith(QString(c.reason) + kKept)) << warnings[0].toStdString();
        EXPECT_EQ(frame->settings().columns, 3);
        std::ifstream in(disk / "quill.ini");
        // The failed save leaves the stored file byte for byte as it was, while the frame uses 3
        // columns.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
        // Only the file, its lock (which stays by design) and the filler: no temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
            const std::string name = entry.path().filename();
            EXPECT_TRUE(name == "quill.ini" || name == "quill.ini.lock" || name == "filler")
                << "left behind: " << name;
        }
        // The full warning is printed so its wording for each case can be seen in the test output.
        std::printf("%s: %s\n", c.what, warnings[0].toStdString().c_str());
        frame.reset();
        frameProfile = &profile;
    }
}

}  // namespace
