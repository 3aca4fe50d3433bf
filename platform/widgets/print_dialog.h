// The print and print-setup dialogs: the printer, its orientation and paper size and, when
// printing, the number of copies, over the printers the platform lists.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "platform/printing/printer_records.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace platform {

enum class PrintDialogKind {
    Print,  ///< "Print": confirms a print run, with copies
    Setup,  ///< "Print Setup": chooses the printer and its setup
};

class PrintDialog : public QDialog {
  public:
    /// The settings of a printer, as its driver reports them.
    using SettingsOf = std::function<std::optional<DeviceMode>(const DeviceNames&)>;

    /// A dialog over `printers` starting on `names` with `mode` (either may be empty). The
    /// chosen printer's settings come from `settingsOf` when the user picks another one.
    PrintDialog(PrintDialogKind kind, std::vector<DeviceNames> printers,
                std::optional<DeviceNames> names, std::optional<DeviceMode> mode,
                SettingsOf settingsOf, QWidget* parent = nullptr);

    /// The selection as it stands: after OK, what the user chose.
    const std::optional<DeviceNames>& names() const { return m_names; }
    const std::optional<DeviceMode>& mode() const { return m_mode; }

    QComboBox* printerBox() const { return m_printer; }
    QRadioButton* portraitButton() const { return m_portrait; }
    QRadioButton* landscapeButton() const { return m_landscape; }
    QComboBox* paperBox() const { return m_paper; }
    QSpinBox* copiesBox() const { return m_copies; }

    void accept() override;

  private:
    void choosePrinter(int index);
    void showMode();
    void showStatus(const QString& text);

    std::vector<DeviceNames> m_printers;
    std::optional<DeviceNames> m_names;
    std::optional<DeviceMode> m_mode;
    SettingsOf m_settingsOf;
    QFormLayout* m_form;
    QComboBox* m_printer;
    QLabel* m_status;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QComboBox* m_paper;
    QSpinBox* m_copies;
};

/// The name of a paper code as the dialog lists it ("A4", "Letter", ...).
QString paperName(int paperSize);

}  // namespace platform
