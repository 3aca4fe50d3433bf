/*
 * Checks OptionsDialog, which edits the listing settings through the pointers passed in, and also
 * a TextHandling record once editTextHandling is called. accept validates the fields first: a
 * refused number or encoding calls the beep callback and leaves the dialog open with nothing
 * written, and reject writes nothing. Controls are reached by command id through control and
 * checkBox. The tests also fix captions, tab order, label mnemonics and where the text handling
 * controls sit.
 */
#include "dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

#include "dialogs/options_values.h"
#include "resources/reamwise/command_ids.h"

namespace {

// Values the dialog writes back to. Their defaults are what each test expects to stay when nothing
// is accepted.
struct Fields {
    int columns = 2, tabs = 8;
    bool header = true, lineNumbers = false, autoStart = true;
};

}  // namespace

TEST(OptionsDialog, it_opens_on_the_settings_with_its_caption_and_controls) {
    Fields f;
    // -1 read as an unsigned 16-bit dialog number shows as 65535.
    f.columns = -1;  // a hand-edited profile
    OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Reamwise Options"));
    EXPECT_EQ(dialog.columnsEdit()->text(), QStringLiteral("65535"));
    EXPECT_EQ(dialog.tabsEdit()->text(), QStringLiteral("8"));
    EXPECT_TRUE(dialog.checkBox(IDC_HEADER)->isChecked());
    EXPECT_FALSE(dialog.checkBox(IDC_LINE_NUMBERS)->isChecked());
    EXPECT_TRUE(dialog.checkBox(IDC_AUTO_START)->isChecked());
    // The OK button's caption is Ok, and it is the default button, so Enter accepts the dialog.
    EXPECT_EQ(static_cast<QPushButton*>(dialog.control(IDOK))->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.control(IDOK))->isDefault());
    EXPECT_EQ(dialog.checkBox(IDC_AUTO_START)->text(),
              QStringLiteral("Start Printing Automatically"));
}

TEST(OptionsDialog, tab_order_is_template_order_so_automatic_start_comes_after_cancel) {
    Fields f;
    OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart, nullptr);
    const std::vector<QWidget*> expected = {
        dialog.control(IDC_COLUMNS),      dialog.control(IDC_TABS), dialog.control(IDC_HEADER),
        dialog.control(IDC_LINE_NUMBERS), dialog.control(IDOK),     dialog.control(IDCANCEL),
        dialog.control(IDC_AUTO_START)};
    // Starting from the columns field, each step moves to the next widget that can take focus and
    // is shown, and it must land on the next expected control.
    QWidget* w = expected.front();
    for (size_t i = 1; i < expected.size(); ++i) {
        do w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dialog));
        EXPECT_EQ(w, expected[i]) << "stop " << i;
    }
    // The labels' mnemonics lead to their fields.
    std::map<QString, QWidget*> buddies;
    // Each label's text, with its mnemonic marker, maps to its buddy, the control that the label's
    // shortcut key leads to.
    for (QLabel* label : dialog.findChildren<QLabel*>()) buddies[label->text()] = label->buddy();
    EXPECT_EQ(buddies[QStringLiteral("&Columns per Page")], dialog.control(IDC_COLUMNS));
    EXPECT_EQ(buddies[QStringLiteral("&Tab Stop Interval")], dialog.control(IDC_TABS));
}

TEST(OptionsDialog, ok_with_a_refused_number_beeps_stays_open_and_changes_nothing) {
    Fields f;
    int beeps = 0;
    OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart,
                         [&] { ++beeps; });
    // Shown so that isVisible tells whether accept closed the dialog.
    dialog.show();
    // Empty, non-numeric, negative, too large and zero column counts are all refused.
    for (const char* text : {"", "abc", "-2", "70000", "0"}) {
        dialog.columnsEdit()->setText(QString::fromLatin1(text));
        // Unchecking the header box shows that a refusal discards the other edits too, since
        // f.header stays true.
        dialog.checkBox(IDC_HEADER)->setChecked(false);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << text;
        EXPECT_EQ(dialog.columnsEdit()->text(), QString::fromLatin1(text));
    }
    // One beep for each refused accept.
    EXPECT_EQ(beeps, 5);
    EXPECT_EQ(f.columns, 2);
    EXPECT_TRUE(f.header);
}

TEST(OptionsDialog, ok_with_valid_numbers_writes_through_the_pointers_and_cancel_does_not) {
    Fields f;
    {
        OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart, nullptr);
        dialog.columnsEdit()->setText(QStringLiteral("9"));
        // The dialog is rejected and then destroyed at the end of this scope, so the typed 9 never
        // reaches the settings.
        dialog.reject();
    }
    EXPECT_EQ(f.columns, 2);

    OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart, nullptr);
    dialog.columnsEdit()->setText(QStringLiteral("3"));
    dialog.tabsEdit()->setText(QStringLiteral("4"));
    dialog.checkBox(IDC_HEADER)->setChecked(false);
    dialog.checkBox(IDC_LINE_NUMBERS)->setChecked(true);
    dialog.checkBox(IDC_AUTO_START)->setChecked(false);
    // One accept writes all five values through their pointers.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.columns, 3);
    EXPECT_EQ(f.tabs, 4);
    EXPECT_FALSE(f.header);
    EXPECT_TRUE(f.lineNumbers);
    EXPECT_FALSE(f.autoStart);
}

TEST(OptionsDialog, the_text_handling_controls_sit_below_the_other_controls) {
    Fields f;
    // Encoding utf-8, wrap off and form feed on.
    TextHandling text{"utf-8", false, true};
    OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart, nullptr);
    const std::pair<int, const char*> boxes[] = {{IDC_WRAP, "&Wrap Long Lines"},
                                                 {IDC_FORM_FEED, "&Form Feed Starts a New Page"},
                                                 {IDC_HIGHLIGHT, "Highlight &Source Code"}};
    int lowestOther = 0;
    // The lowest bottom edge of all the other controls; the encoding box must start below it.
    for (int id :
         {IDC_COLUMNS, IDC_TABS, IDC_HEADER, IDC_LINE_NUMBERS, IDC_AUTO_START, IDOK, IDCANCEL})
        lowestOther = std::max(lowestOther, dialog.control(id)->geometry().bottom());
    QComboBox* encoding = dialog.encodingBox();
    ASSERT_NE(encoding, nullptr);
    EXPECT_GT(encoding->geometry().top(), lowestOther);
    EXPECT_FALSE(encoding->isEnabled());
    EXPECT_TRUE(encoding->isEditable());
    EXPECT_GE(encoding->findText(QStringLiteral("auto")), 0);
    EXPECT_GE(encoding->findText(QStringLiteral("latin1")), 0);
    int above = encoding->geometry().bottom();
    for (const auto& [id, label] : boxes) {
        QCheckBox* box = dialog.checkBox(id);
        ASSERT_NE(box, nullptr) << label;
        EXPECT_EQ(box->text(), QString::fromUtf8(label));
        EXPECT_GT(box->geometry().top(), above) << label;
        // Each box must fit inside the dialog's height.
        EXPECT_LE(box->geometry().bottom(), dialog.height()) << label;
        above = box->geometry().bottom();
        EXPECT_FALSE(box->isEnabled()) << "greyed until the dialog edits them: " << label;
    }

    // Handing over the record fills the controls from it and enables them.
    dialog.editTextHandling(&text);
    EXPECT_EQ(encoding->currentText(), QStringLiteral("utf-8"));
    EXPECT_TRUE(encoding->isEnabled());
    EXPECT_FALSE(dialog.checkBox(IDC_WRAP)->isChecked());
    EXPECT_TRUE(dialog.checkBox(IDC_FORM_FEED)->isChecked());
    EXPECT_TRUE(dialog.checkBox(IDC_WRAP)->isEnabled());

    encoding->setCurrentText(QStringLiteral("ascii"));
    dialog.checkBox(IDC_WRAP)->setChecked(true);
    dialog.checkBox(IDC_HIGHLIGHT)->setChecked(true);
    // Reject leaves the record untouched.
    dialog.reject();
    EXPECT_EQ(text, (TextHandling{"utf-8", false, true})) << "cancel keeps them";

    // Accepting the same dialog afterwards writes the edits: ascii is stored as an empty encoding,
    // and wrap and highlight become set.
    dialog.accept();
    EXPECT_EQ(text, (TextHandling{"", true, true, true}));
}

TEST(OptionsDialog, an_encoding_iconv_does_not_know_beeps_and_keeps_the_dialog_open) {
    Fields f;
    TextHandling text{"", false, false};
    int beeps = 0;
    OptionsDialog dialog(&f.columns, &f.tabs, &f.header, &f.lineNumbers, &f.autoStart,
                         [&beeps] { ++beeps; });
    dialog.editTextHandling(&text);
    // An encoding that iconv cannot open fails validation.
    dialog.encodingBox()->setCurrentText(QStringLiteral("latin-2000"));
    dialog.accept();
    EXPECT_EQ(beeps, 1);
    // The failed accept leaves the dialog's result Rejected and the encoding unchanged.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(text.encoding, "");

    dialog.encodingBox()->setCurrentText(QStringLiteral("cp1252"));
    // cp1252 passes, so accept writes it without another beep.
    dialog.accept();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(text.encoding, "cp1252");
}
