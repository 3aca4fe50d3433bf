/*
 * Builds the Options dialog from its template, fills its controls from the caller's settings and
 * writes back through the same pointers only when OK validates everything. The constructor
 * connects OK to accept and Cancel to reject, then initialises the controls. A later
 * editTextHandling call with a non-null pointer enables the encoding box and the three text check
 * boxes. accept reads the controls, checks them through the options_values functions, and on any
 * refusal calls the beep callback and leaves the dialog open.
 */
#include "dialogs/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/options_values.h"
#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/resource_widgets.h"

OptionsDialog::OptionsDialog(int* columns, int* tabs, bool* header, bool* lineNumbers,
                             bool* autoStart, std::function<void()> beep, QWidget* parent)
    : QDialog(parent),
      m_columns(columns),
      m_tabs(tabs),
      m_header(header),
      m_lineNumbers(lineNumbers),
      m_autoStart(autoStart),
      m_beep(std::move(beep)) {
    // m_controls maps template ids to the widgets built here; every lookup below depends on it, so
    // it is filled before the connects and onInitDialog.
    m_controls = buildDialog(this, *dialogTemplate(IDD_OPTIONS));
    connect(static_cast<QPushButton*>(control(IDOK)), &QPushButton::clicked, this,
            &OptionsDialog::accept);
    connect(static_cast<QPushButton*>(control(IDCANCEL)), &QPushButton::clicked, this,
            &QDialog::reject);
    onInitDialog();
}

// The typed getters below static_cast this result, so each id they use must name a control of the
// matching widget type.
QWidget* OptionsDialog::control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QLineEdit* OptionsDialog::columnsEdit() const {
    return static_cast<QLineEdit*>(control(IDC_COLUMNS));
}

QLineEdit* OptionsDialog::tabsEdit() const {
    return static_cast<QLineEdit*>(control(IDC_TABS));
}

QCheckBox* OptionsDialog::checkBox(int id) const {
    return static_cast<QCheckBox*>(control(id));
}

QComboBox* OptionsDialog::encodingBox() const {
    return static_cast<QComboBox*>(control(IDC_ENCODING));
}

void OptionsDialog::onInitDialog() {
    // Numbers show as unsigned 16-bit text, so a stored -1 appears as 65535.
    columnsEdit()->setText(QString::fromStdString(dialogNumberText(*m_columns)));
    tabsEdit()->setText(QString::fromStdString(dialogNumberText(*m_tabs)));
    checkBox(IDC_HEADER)->setChecked(*m_header);
    checkBox(IDC_LINE_NUMBERS)->setChecked(*m_lineNumbers);
    checkBox(IDC_AUTO_START)->setChecked(*m_autoStart);
    // The text handling controls start disabled; only editTextHandling with a non-null pointer
    // enables them.
    for (int id : {IDC_WRAP, IDC_FORM_FEED, IDC_HIGHLIGHT}) checkBox(id)->setEnabled(false);
    encodingBox()->setEnabled(false);
    columnsEdit()->setFocus();
}

void OptionsDialog::editTextHandling(TextHandling* values) {
    m_text = values;
    // A null pointer leaves the controls greyed, and accept then skips the encoding check.
    if (!m_text) return;
    encodingBox()->setEnabled(true);
    // An empty encoding shows as the ASCII name that dialogEncodingText supplies.
    encodingBox()->setCurrentText(QString::fromStdString(dialogEncodingText(m_text->encoding)));
    const std::pair<int, bool> boxes[] = {{IDC_WRAP, m_text->wrap},
                                          {IDC_FORM_FEED, m_text->formFeed},
                                          {IDC_HIGHLIGHT, m_text->highlight}};
    for (const auto& [id, on] : boxes) {
        checkBox(id)->setEnabled(true);
        checkBox(id)->setChecked(on);
    }
}

void OptionsDialog::accept() {
    const auto values =
        validateOptions(columnsEdit()->text().toStdString(), tabsEdit()->text().toStdString(),
                        checkBox(IDC_HEADER)->isChecked(), checkBox(IDC_LINE_NUMBERS)->isChecked(),
                        checkBox(IDC_AUTO_START)->isChecked());
    // The encoding is read only while text handling is edited; otherwise it stays empty and is
    // never checked.
    std::optional<std::string> encoding;
    if (m_text) encoding = readDialogEncoding(encodingBox()->currentText().toStdString());
    // Nothing is stored unless both numbers and, when edited, the encoding are accepted, so the
    // pointed-to settings never receive a partial update.
    if (!values || (m_text && !encoding)) {
        if (m_beep) m_beep();
        return;
    }
    *m_columns = values->columns;
    *m_tabs = values->tabs;
    *m_header = values->header;
    *m_lineNumbers = values->lineNumbers;
    *m_autoStart = values->autoStart;
    if (m_text)
        *m_text = {*encoding, checkBox(IDC_WRAP)->isChecked(),
                   checkBox(IDC_FORM_FEED)->isChecked(), checkBox(IDC_HIGHLIGHT)->isChecked()};
    // The dialog closes with OK only after every value has been stored.
    QDialog::accept();
}
