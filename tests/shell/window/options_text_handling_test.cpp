// The Options dialog's text handling boxes in the window: what is ticked holds at once and is
// stored, and keys the user did not change are not written.
#include <QCheckBox>
#include <QComboBox>

#include "dialogs/options_dialog.h"
#include "frame_fixture.h"
#include "resources/reamwise/command_ids.h"

namespace {

TEST_F(FrameTest, options_store_only_the_text_handling_keys_that_changed) {
    make();
    answerDialog = [](QDialog& d) {
        auto& options = dynamic_cast<OptionsDialog&>(d);
        EXPECT_FALSE(options.checkBox(IDC_WRAP)->isChecked());
        EXPECT_TRUE(options.checkBox(IDC_WRAP)->isEnabled());
        options.checkBox(IDC_WRAP)->setChecked(true);
        d.accept();
        return d.result();
    };
    frame->onCommand(Command::Options);
    EXPECT_TRUE(frame->settings().wrap);
    EXPECT_EQ(frame->settings().encoding, "");
    EXPECT_EQ(profile.values["Wrap"], "1");
    EXPECT_EQ(profile.values.count("Encoding"), 0u);
    EXPECT_EQ(profile.values.count("FormFeed"), 0u);

    answerDialog = [](QDialog& d) {
        auto& options = dynamic_cast<OptionsDialog&>(d);
        EXPECT_TRUE(options.checkBox(IDC_WRAP)->isChecked()) << "opens on the setting in force";
        options.encodingBox()->setCurrentText(QStringLiteral("auto"));
        d.accept();
        return d.result();
    };
    frame->onCommand(Command::Options);
    EXPECT_EQ(frame->settings().encoding, "auto");
    EXPECT_EQ(profile.values["Encoding"], "auto");
    EXPECT_EQ(profile.values["Wrap"], "1");
    EXPECT_EQ(profile.values.count("FormFeed"), 0u);
}

}  // namespace
