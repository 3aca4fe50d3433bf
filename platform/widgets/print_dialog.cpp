/*
 * Builds the print or print-setup dialog over a list of printers and keeps its controls in step
 * with the chosen printer's DeviceMode. The constructor puts the starting printer first when the
 * list lacks it. Picking another printer fetches its mode through settingsOf, and showMode refills
 * the orientation, paper and copies controls from the mode, enabling each only where the mode's
 * fields flag it. accept writes the controls back into the flagged fields only, so names() and
 * mode() then hold the choice.
 */
#include "platform/widgets/print_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform {

namespace {

// The papers always offered, in this order; showMode appends a mode's other paper code after them.
constexpr int kPapers[] = {kPaperA4, kPaperLetter, kPaperLegal, kPaperA3, kPaperA5};

// Device "X" with output "Y" reads "X on Y"; for the "PDF" driver, or an empty output, the device
// alone is shown.
QString printerLabel(const DeviceNames& p) {
    QString label = QString::fromStdString(p.device);
    if (!p.output.empty() && p.driver != "PDF")
        label += QStringLiteral(" on ") + QString::fromStdString(p.output);
    return label;
}

}  // namespace

// Known codes get their name; any other code shows its number, e.g. 9999 gives "Paper 9999".
QString paperName(int paperSize) {
    switch (paperSize) {
        case kPaperLetter:
            return QStringLiteral("Letter");
        case kPaperLegal:
            return QStringLiteral("Legal");
        case kPaperA3:
            return QStringLiteral("A3");
        case kPaperA4:
            return QStringLiteral("A4");
        case kPaperA5:
            return QStringLiteral("A5");
        default:
            return QStringLiteral("Paper %1").arg(paperSize);
    }
}

PrintDialog::PrintDialog(PrintDialogKind kind, std::vector<DeviceNames> printers,
                         std::optional<DeviceNames> names, std::optional<DeviceMode> mode,
                         SettingsOf settingsOf, QWidget* parent)
    : QDialog(parent),
      m_printers(std::move(printers)),
      m_names(std::move(names)),
      m_mode(std::move(mode)),
      m_settingsOf(std::move(settingsOf)) {
    const bool printing = kind == PrintDialogKind::Print;
    setWindowTitle(printing ? QStringLiteral("Print") : QStringLiteral("Print Setup"));

    // The current printer heads the list even when the platform no longer lists it.
    int current = -1;
    for (size_t i = 0; i < m_printers.size(); ++i)
        if (m_names && m_printers[i] == *m_names) current = int(i);
    // Inserting at the front moves the other entries down by one, so the starting printer is at
    // index 0.
    if (m_names && current < 0) {
        m_printers.insert(m_printers.begin(), *m_names);
        current = 0;
    }

    m_printer = new QComboBox(this);
    for (const DeviceNames& p : m_printers) m_printer->addItem(printerLabel(p));
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"));
    m_landscape = new QRadioButton(QStringLiteral("&Landscape"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_portrait);
    group->addButton(m_landscape);
    auto* orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    m_paper = new QComboBox(this);
    m_copies = new QSpinBox(this);  // owned also where it is not shown
    m_copies->setRange(1, 999);

    auto* form = m_form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), m_printer);
    form->addRow(QString(), m_status);
    form->addRow(QStringLiteral("Paper &size:"), m_paper);
    // Setup has no copies row and hides the spin box, so accept leaves the mode's copies as they
    // were.
    if (printing)
        form->addRow(QStringLiteral("&Copies:"), m_copies);
    else
        m_copies->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    if (printing) buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Print"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(buttons);

    // The index is set before the signal is connected, so the starting printer keeps the given
    // mode instead of having settingsOf called for it.
    if (current >= 0) m_printer->setCurrentIndex(current);
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this](int i) { choosePrinter(i); });
    // With no printers OK is disabled; with printers but no starting one, the first is chosen and
    // its mode fetched through settingsOf.
    if (m_printers.empty()) {
        showStatus(QStringLiteral("No printers are installed."));
        buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    } else if (current < 0) {
        choosePrinter(0);
    }
    // Fills the controls from the starting mode; after choosePrinter this repeats what it already
    // did.
    showMode();
}

void PrintDialog::choosePrinter(int index) {
    // Ignores -1, which the combo box reports when it is emptied, and any index past the list.
    if (index < 0 || size_t(index) >= m_printers.size()) return;
    m_names = m_printers[size_t(index)];
    // Without settingsOf the mode becomes empty, which showMode reports as an unavailable printer.
    m_mode = m_settingsOf ? m_settingsOf(*m_names) : std::nullopt;
    showMode();
}

void PrintDialog::showMode() {
    const bool have = m_mode.has_value();
    // With no mode every flag reads 0, so all three controls are disabled.
    const std::uint32_t fields = have ? m_mode->fields : 0;
    // No printer and no mode leaves the status as it was, e.g. the constructor's "No printers"
    // message.
    if (m_names && !have)
        showStatus(QStringLiteral("This printer is not available now."));
    else if (have)
        showStatus(QString());

    const bool orientable = fields & kHasOrientation;
    m_portrait->setEnabled(orientable);
    m_landscape->setEnabled(orientable);
    // Without a mode, or with any orientation but landscape, Portrait is checked; the button group
    // keeps the two exclusive.
    const bool landscape = have && m_mode->orientation == kOrientLandscape;
    (landscape ? m_landscape : m_portrait)->setChecked(true);

    // The list is rebuilt on every call, so a paper appended for one printer does not stay for the
    // next.
    m_paper->clear();
    m_paper->setEnabled(fields & kHasPaperSize);
    for (int code : kPapers) m_paper->addItem(paperName(code), code);
    if (have) {
        // A code outside kPapers is appended under paperName's fallback and selected, so accept
        // hands back the same code.
        int at = m_paper->findData(m_mode->paperSize);
        if (at < 0) {
            m_paper->addItem(paperName(m_mode->paperSize), m_mode->paperSize);
            at = m_paper->count() - 1;
        }
        m_paper->setCurrentIndex(at);
    }

    m_copies->setEnabled(fields & kHasCopies);
    // A mode's copies below 1 show as 1, the spin box's lowest value.
    m_copies->setValue(have ? std::max(1, m_mode->copies) : 1);
}

void PrintDialog::showStatus(const QString& text) {
    m_status->setText(text);
    // The row is hidden along with the empty text, so an empty status takes no space.
    m_form->setRowVisible(m_status, !text.isEmpty());
}

void PrintDialog::accept() {
    // Only flagged fields are written, so the others keep the driver's values; without a mode
    // nothing is written and names() alone carries the choice.
    if (m_mode) {
        if (m_mode->fields & kHasOrientation)
            m_mode->orientation = m_landscape->isChecked() ? kOrientLandscape : kOrientPortrait;
        if (m_mode->fields & kHasPaperSize) m_mode->paperSize = m_paper->currentData().toInt();
        // Copies are written only when the spin box is shown, that is, in the print dialog.
        if (m_mode->fields & kHasCopies && m_copies->isVisibleTo(this))
            m_mode->copies = m_copies->value();
    }
    QDialog::accept();
}

}  // namespace platform
