#include "platform/widgets/open_files.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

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

}  // namespace

std::optional<std::vector<std::string>> chooseOpenFiles(QWidget* parent,
                                                        const OpenFilesRequest& request) {
    PrivateDialogSettings settings;  // outlives the dialog, which writes on destruction
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(QString::fromStdString(request.folder));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    QStringList filters;
    for (const OpenFilter& f : request.filters) filters << qtFilterText(f);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& file : dialog.selectedFiles())
        paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

}  // namespace platform
