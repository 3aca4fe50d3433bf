#include "platform/widgets/open_files.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace platform {

QString qtFilterText(const OpenFilter& filter) {
    QStringList patterns;
    for (const std::string& p : filter.patterns)
        patterns << (p == "*.*" ? QStringLiteral("*") : QString::fromStdString(p));
    QString description = QString::fromStdString(filter.description);
    const int open = int(description.lastIndexOf(QLatin1Char('(')));
    if (open > 0 && description.endsWith(QLatin1Char(')')))
        description = description.left(open).trimmed();
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {

// The file dialog keeps its history and layout in the user settings of Qt's own name
// (QtProject.conf in the user's config folder) when it is destroyed. The programs keep no
// such state: while a dialog lives, user settings go to a private folder that is removed
// with it, and then point back where they were.
class PrivateDialogSettings {
  public:
    PrivateDialogSettings() {
        if (m_folder.isValid()) setUserPath(m_folder.path());
    }
    ~PrivateDialogSettings() {
        if (m_folder.isValid())
            setUserPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    PrivateDialogSettings(const PrivateDialogSettings&) = delete;
    PrivateDialogSettings& operator=(const PrivateDialogSettings&) = delete;

  private:
    static void setUserPath(const QString& path) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }
    QTemporaryDir m_folder;
};

// The file dialog that takes a typed name that exists as it is typed: the default extension
// goes only to a name without one that does not exist. What Qt's dialog does with the names
// (opening a folder, saying a file is not found) is left to it.
class OpenFilesDialog : public QFileDialog {
  public:
    OpenFilesDialog(QWidget* parent, std::string defaultExtension)
        : QFileDialog(parent), m_defaultExtension(std::move(defaultExtension)) {}

    /// The files chosen, once the dialog was accepted.
    std::vector<std::string> chosen() const {
        if (!m_chosen.empty()) return m_chosen;
        std::vector<std::string> paths;
        for (const QString& file : selectedFiles())
            paths.push_back(QFile::encodeName(file).toStdString());
        return paths;
    }

    void accept() override {
        std::vector<std::string> names;
        for (const QString& file : namesGiven()) {
            names.push_back(typedFileName(QFile::encodeName(file).toStdString(), m_defaultExtension,
                                          pathExists));
            if (!isRegularFile(names.back())) {
                QFileDialog::accept();
                return;
            }
        }
        if (names.empty()) {
            QFileDialog::accept();
            return;
        }
        m_chosen = std::move(names);
        QDialog::accept();
    }

  private:
    // The names in the name field, as full paths in the folder shown; the files selected in
    // the list when the field is empty. (The list selects the typed names that exist, and
    // only those, so it alone would drop a name that still needs its extension.)
    QStringList namesGiven() const {
        const auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field || field->text().trimmed().isEmpty()) return selectedFiles();
        QStringList paths;
        for (const std::string& name : typedNames(QFile::encodeName(field->text()).toStdString()))
            paths << directory().absoluteFilePath(QFile::decodeName(name.c_str()));
        return paths;
    }

    std::string m_defaultExtension;
    std::vector<std::string> m_chosen;
};

}  // namespace

std::optional<std::vector<std::string>> chooseOpenFiles(QWidget* parent,
                                                        const OpenFilesRequest& request) {
    PrivateDialogSettings settings;  // outlives the dialog, which writes on destruction
    OpenFilesDialog dialog(parent, request.defaultExtension);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(QString::fromStdString(request.folder));
    QStringList filters;
    for (const OpenFilter& f : request.filters) filters << qtFilterText(f);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

}  // namespace platform
