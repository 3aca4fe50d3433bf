/*
 * Builds the About box from the IDD_ABOUT template, makes OK accept it, and fills the build-line
 * label from the program file's modification time. buildLine and onInitDialog both find that label
 * through m_target.
 */
#include "dialogs/about_dialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "dialogs/about_text.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "resources/reamwise/command_ids.h"
#include "resources/reamwise/resource_widgets.h"

AboutDialog::AboutDialog(QString programPath, QWidget* parent)
    : QDialog(parent), m_programPath(std::move(programPath)) {
    m_controls = buildDialog(this, *dialogTemplate(IDD_ABOUT));
    auto* ok = static_cast<QPushButton*>(control(IDOK));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
    // Must be set before onInitDialog, which looks the label up by it.
    m_target = IDC_BUILD_LINE;
    onInitDialog();
}

QWidget* AboutDialog::control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QString AboutDialog::buildLine() const {
    auto* label = qobject_cast<QLabel*>(control(m_target));
    return label ? label->text() : QString();
}

void AboutDialog::onInitDialog() {
    const std::string path = QFile::encodeName(m_programPath).toStdString();
    std::optional<std::tm> modified;
    // An unreadable time leaves modified empty, and the line reads "unknown date".
    if (auto t = platform::modificationTime(path)) modified = platform::toLocalTime(*t);
    auto* label = qobject_cast<QLabel*>(control(m_target));
    // Without such a label the box shows no build line.
    if (!label) return;
    label->setText(QString::fromStdString(formatBuildLine(path, modified)));
}
