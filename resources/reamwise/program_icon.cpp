/*
 * Builds the main icon from PNG files in Qt's resource system at four sizes; any other id gives a
 * null QIcon.
 */
#include "resources/reamwise/program_icon.h"

#include "resources/reamwise/command_ids.h"

QIcon programIcon(int id) {
    if (id != IDI_MAIN) return {};
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/reamwise/reamwise-%1.png").arg(size), QSize(size, size));
    return icon;
}
