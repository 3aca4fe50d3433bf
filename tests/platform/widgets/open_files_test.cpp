#include "platform/widgets/open_files.h"

#include <gtest/gtest.h>

using platform::OpenFilter;
using platform::qtFilterText;

TEST(OpenFiles, filters_read_as_qt_names_them_and_star_dot_star_matches_every_name) {
    EXPECT_EQ(qtFilterText({"C++ Files", {"*.cpp", "*.h"}}),
              QStringLiteral("C++ Files (*.cpp *.h)"));
    EXPECT_EQ(qtFilterText({"Text Files", {"*.txt"}}), QStringLiteral("Text Files (*.txt)"));
    EXPECT_EQ(qtFilterText({"All Files (*.*)", {"*.*"}}), QStringLiteral("All Files (*)"));
    EXPECT_EQ(qtFilterText({"Windows Source Files", {"*.c*", "*.h*", "*.rc", "*.def", "*.dlg"}}),
              QStringLiteral("Windows Source Files (*.c* *.h* *.rc *.def *.dlg)"));
}
