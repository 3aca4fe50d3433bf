// The listing printer's icons, built into the program.
#pragma once

#include <QIcon>

/// The program's icon resource `id` (IDI_MAIN, the listing printer's main icon, in every size
/// built in); a null icon for an unknown one.
QIcon programIcon(int id);
