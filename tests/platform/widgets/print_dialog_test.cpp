/*
 * Builds PrintDialog from a printer list, the selected printer, its DeviceMode and a SettingsOf
 * callback, then checks what the controls show and what names() and mode() give back. Picking
 * another printer asks the callback for its settings, and these replace what the controls showed.
 * A mode without the orientation bit leaves the orientation buttons disabled and its value
 * unchanged, and an unnamed paper size shows as "Paper N". A selected printer missing from the
 * list is put first, and an empty list disables OK.
 */
#include "platform/widgets/print_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cstdlib>
#include <string>

#include "platform/drivers/printer_drivers.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

const DeviceNames kPdf{"PDF", "Print to PDF", ""};
const DeviceNames kOffice{"CUPS", "Office", "ipp://office"};

// One copy, an empty leading string and a default last member. By default the mode carries the
// orientation, paper-size and copies bits.
DeviceMode modeOf(int orientation, int paper,
                  std::uint32_t fields = kHasOrientation | kHasPaperSize | kHasCopies) {
    return DeviceMode{"", fields, orientation, paper, 1, {}};
}

// Office answers landscape Letter and every other printer portrait A4, so a change of printer is
// visible in the controls.
PrintDialog::SettingsOf Settings() {
    return [](const DeviceNames& p) -> std::optional<DeviceMode> {
        if (p == kOffice) return modeOf(kOrientLandscape, kPaperLetter);
        return modeOf(kOrientPortrait, kPaperA4);
    };
}

}  // namespace

// After accept(), mode() holds the orientation, paper and copies set in the controls, and names()
// holds the chosen printer.
TEST(PrintDialog, it_starts_on_the_selection_and_ok_keeps_what_the_user_set) {
    PrintDialog dialog(PrintDialogKind::Print, {kPdf, kOffice}, kPdf,
                       modeOf(kOrientPortrait, kPaperA4), Settings());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(dialog.printerBox()->currentIndex(), 0);
    EXPECT_TRUE(dialog.portraitButton()->isChecked());
    EXPECT_EQ(dialog.paperBox()->currentText(), QStringLiteral("A4"));

    dialog.landscapeButton()->setChecked(true);
    // Paper is chosen by its listed name, so "A5" must be among the entries for findText to find
    // it.
    dialog.paperBox()->setCurrentIndex(dialog.paperBox()->findText(QStringLiteral("A5")));
    dialog.copiesBox()->setValue(3);
    dialog.accept();
    ASSERT_TRUE(dialog.mode().has_value());
    EXPECT_EQ(dialog.mode()->orientation, kOrientLandscape);
    EXPECT_EQ(dialog.mode()->paperSize, kPaperA5);
    EXPECT_EQ(dialog.mode()->copies, 3);
    EXPECT_EQ(dialog.names(), kPdf);
}

TEST(PrintDialog, picking_another_printer_takes_that_printers_settings) {
    PrintDialog dialog(PrintDialogKind::Setup, {kPdf, kOffice}, kPdf,
                       modeOf(kOrientPortrait, kPaperA4), Settings());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Setup"));
    // The Setup kind hides the copies box, while the Print kind shows it.
    EXPECT_FALSE(dialog.copiesBox()->isVisibleTo(&dialog));

    // Choosing Office asks the callback, and the controls switch to its landscape Letter.
    dialog.printerBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.names(), kOffice);
    EXPECT_TRUE(dialog.landscapeButton()->isChecked());
    EXPECT_EQ(dialog.paperBox()->currentText(), QStringLiteral("Letter"));
    dialog.accept();
    EXPECT_EQ(dialog.mode()->orientation, kOrientLandscape);
    EXPECT_EQ(dialog.mode()->paperSize, kPaperLetter);
}

TEST(PrintDialog, a_printer_without_orientation_offers_none_and_keeps_its_value) {
    PrintDialog dialog(PrintDialogKind::Setup, {kPdf}, kPdf,
                       modeOf(kOrientLandscape, 256, kHasPaperSize), Settings());
    EXPECT_FALSE(dialog.portraitButton()->isEnabled());
    // 256 matches no named paper, so it is listed by its number.
    EXPECT_EQ(dialog.paperBox()->currentText(), QStringLiteral("Paper 256"));
    // Checking the disabled button from code does not change the result: accept keeps the
    // landscape value given.
    dialog.portraitButton()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.mode()->orientation, kOrientLandscape);
    EXPECT_EQ(dialog.mode()->paperSize, 256);
}

TEST(PrintDialog, a_selected_printer_missing_from_the_list_heads_it) {
    PrintDialog dialog(PrintDialogKind::Print, {kPdf}, kOffice, modeOf(kOrientPortrait, kPaperA4),
                       Settings());
    // Office, selected but not in the list, is added ahead of PDF and made current.
    ASSERT_EQ(dialog.printerBox()->count(), 2);
    EXPECT_EQ(dialog.printerBox()->currentIndex(), 0);
    EXPECT_EQ(dialog.printerBox()->currentText(), QStringLiteral("Office on ipp://office"));
    EXPECT_EQ(dialog.names(), kOffice);
}

TEST(PrintDialog, without_a_selection_it_offers_the_first_printer_and_without_printers_no_ok) {
    // With no selection and no mode, the first printer is taken, with its settings from the
    // callback: Office's landscape.
    PrintDialog first(PrintDialogKind::Print, {kOffice, kPdf}, std::nullopt, std::nullopt,
                      Settings());
    EXPECT_EQ(first.names(), kOffice);
    EXPECT_TRUE(first.landscapeButton()->isChecked());

    PrintDialog none(PrintDialogKind::Print, {}, std::nullopt, std::nullopt, Settings());
    auto* buttons = none.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // With no printers there is nothing to print on, so OK is disabled and names() is empty.
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(none.names().has_value());
}

TEST(PrintDialog, copies_are_greyed_for_the_pdf_printer_which_writes_one_copy) {
    // The built-in PDF printer's own settings, read from an empty settings folder, next to a
    // printer that prints copies.
    TempDir config;
    // XDG_CONFIG_HOME is pointed at an empty folder so printerSettings finds no saved settings.
    // The old value is put back at the end.
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const auto pdfMode = platform::printerSettings(kPdf);
    ASSERT_TRUE(pdfMode.has_value());
    PrintDialog::SettingsOf settings = [&](const DeviceNames& p) -> std::optional<DeviceMode> {
        if (p == kOffice) return modeOf(kOrientPortrait, kPaperA4);
        return platform::printerSettings(p);
    };

    PrintDialog dialog(PrintDialogKind::Print, {kPdf, kOffice}, kPdf, pdfMode, settings);
    EXPECT_TRUE(dialog.copiesBox()->isVisibleTo(&dialog));
    // With the PDF printer's own settings the copies box shows but is disabled at 1.
    EXPECT_FALSE(dialog.copiesBox()->isEnabled());
    EXPECT_EQ(dialog.copiesBox()->value(), 1);

    dialog.printerBox()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.copiesBox()->isEnabled());
    dialog.copiesBox()->setValue(2);

    // Back on PDF, the 2 set for Office is dropped and the box returns to 1, which accept() keeps.
    dialog.printerBox()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.copiesBox()->isEnabled());
    EXPECT_EQ(dialog.copiesBox()->value(), 1);
    dialog.accept();
    ASSERT_TRUE(dialog.mode().has_value());
    EXPECT_EQ(dialog.mode()->copies, 1);
    if (before)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}
