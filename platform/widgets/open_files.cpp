#include "platform/widgets/open_files.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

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

std::optional<std::vector<std::string>> chooseOpenFiles(QWidget* parent,
                                                        const OpenFilesRequest& request) {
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
