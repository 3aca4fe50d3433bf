#include "platform/widgets/open_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using platform::OpenFilter;
using platform::qtFilterText;

namespace {

// Runs the dialog of `request` and types `typed` into its name field once it is up, as a user
// would, then presses Open. A message box the dialog raises over itself (a name not found) is
// closed and counted in `refusals`, and the dialog cancelled.
std::optional<std::vector<std::string>> chooseTyping(const platform::OpenFilesRequest& request,
                                                     const QString& typed, int* refusals) {
    QTimer accept;
    bool typedOnce = false;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (modal) {
                ++*refusals;
                modal->close();
            }
            return;
        }
        if (typedOnce) {
            dialog->reject();
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return;
        name->setText(typed);
        typedOnce = true;
        // Queued, so that a message box the dialog raises runs in its own loop, not in this
        // timer's handler, and the timer can close it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    accept.start(20);
    const auto chosen = platform::chooseOpenFiles(nullptr, request);
    accept.stop();
    return chosen;
}

}  // namespace

TEST(OpenFiles, filters_read_as_qt_names_them_and_star_dot_star_matches_every_name) {
    EXPECT_EQ(qtFilterText({"C++ Files", {"*.cpp", "*.h"}}),
              QStringLiteral("C++ Files (*.cpp *.h)"));
    EXPECT_EQ(qtFilterText({"Text Files", {"*.txt"}}), QStringLiteral("Text Files (*.txt)"));
    EXPECT_EQ(qtFilterText({"All Files (*.*)", {"*.*"}}), QStringLiteral("All Files (*)"));
    EXPECT_EQ(qtFilterText({"Windows Source Files", {"*.c*", "*.h*", "*.rc", "*.def", "*.dlg"}}),
              QStringLiteral("Windows Source Files (*.c* *.h* *.rc *.def *.dlg)"));
}

TEST(OpenFiles, the_dialog_leaves_nothing_in_the_users_settings_folder) {
    TempDir config;
    TempDir files;
    files.write("a.txt", "a\n");
    const char* before = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);

    // Chooses the file offered, once the dialog is up. A message box the dialog raises over
    // itself (a file its folder model has not listed yet) is closed, and the choice made again.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (modal) modal->close();
            return;
        }
        // Typed into the name field: selectFile() leaves the field alone once it has the
        // focus, which it may or may not have by the first tick.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return;
        name->setText(QString::fromStdString(files / "a.txt"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    accept.start(20);
    platform::OpenFilesRequest request;
    request.folder = files.path();
    request.filters = {{"Text Files", {"*.txt"}}};
    const auto chosen = platform::chooseOpenFiles(nullptr, request);
    accept.stop();

    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, std::vector<std::string>{files / "a.txt"});
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(config.path()))
        left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
    if (before)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(OpenFiles, a_typed_name_that_exists_is_taken_as_typed_and_others_get_the_default_extension) {
    TempDir files;
    files.write("Makefile", "all:\n");
    files.write("main.cpp", "int main() {}\n");
    platform::OpenFilesRequest request;
    request.folder = files.path();
    request.filters = {{"C++ Files", {"*.cpp", "*.h"}}, {"All Files (*.*)", {"*.*"}}};
    request.defaultExtension = "cpp";
    struct Case {
        const char* typed;
        std::optional<std::vector<std::string>> chosen;
        int refusals;
    } cases[] = {
        {"Makefile", std::vector<std::string>{files / "Makefile"}, 0},
        {"main", std::vector<std::string>{files / "main.cpp"}, 0},
        {"\"Makefile\" \"main\"", std::vector<std::string>{files / "Makefile", files / "main.cpp"},
         0},
        {"gone", std::nullopt, 1},  // "gone.cpp" is not there either: the dialog says so
    };
    for (const Case& c : cases) {
        int refusals = 0;
        EXPECT_EQ(chooseTyping(request, QString::fromUtf8(c.typed), &refusals), c.chosen)
            << c.typed;
        EXPECT_EQ(refusals, c.refusals) << c.typed;
    }
}
