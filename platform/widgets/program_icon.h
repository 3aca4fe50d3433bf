#pragma once

#include <QIcon>

namespace platform {

/// The program's icon resource `id` (2 is the listing printer's main icon); a null icon for
/// an unknown one.
QIcon ProgramIcon(int id);

}  // namespace platform
