#include "dialogs/options_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/options_values.h"
#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/resource_widgets.h"

OptionsDialog::OptionsDialog(int* columns, int* tabs, int* header, int* lineNumbers, int* autoStart,
                             std::function<void()> beep, QWidget* parent)
    : QDialog(parent),
      m_pColumns(columns),
      m_pTabs(tabs),
      m_pHeader(header),
      m_pLineNumbers(lineNumbers),
      m_pAutoStart(autoStart),
      m_beep(std::move(beep)) {
    m_controls = BuildDialog(this, *LoadDialogTemplate(IDD_OPTIONS));
    connect(static_cast<QPushButton*>(control(IDOK)), &QPushButton::clicked, this,
            &OptionsDialog::accept);
    connect(static_cast<QPushButton*>(control(IDCANCEL)), &QPushButton::clicked, this,
            &QDialog::reject);
    OnInitDialog();
}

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

void OptionsDialog::OnInitDialog() {
    columnsEdit()->setText(QString::fromStdString(DialogNumberText(*m_pColumns)));
    tabsEdit()->setText(QString::fromStdString(DialogNumberText(*m_pTabs)));
    checkBox(IDC_HEADER)->setChecked(*m_pHeader != 0);
    checkBox(IDC_LINE_NUMBERS)->setChecked(*m_pLineNumbers != 0);
    checkBox(IDC_AUTO_START)->setChecked(*m_pAutoStart != 0);
    columnsEdit()->setFocus();
}

void OptionsDialog::accept() {
    const auto values =
        ValidateOptions(columnsEdit()->text().toStdString(), tabsEdit()->text().toStdString(),
                        checkBox(IDC_HEADER)->isChecked(), checkBox(IDC_LINE_NUMBERS)->isChecked(),
                        checkBox(IDC_AUTO_START)->isChecked());
    if (!values) {
        if (m_beep) m_beep();
        return;
    }
    *m_pColumns = values->columns;
    *m_pTabs = values->tabs;
    *m_pHeader = values->header ? 1 : 0;
    *m_pLineNumbers = values->lineNumbers ? 1 : 0;
    *m_pAutoStart = values->autoStart ? 1 : 0;
    QDialog::accept();
}
