#include "shell/installed_fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

bool fontFamilyInstalled(const std::string& face) {
    const QString wanted = QString::fromStdString(face);
    for (const QString& family : QFontDatabase::families())
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}
