// Settings files that are links, have other names, belong to someone else or are far too
// large: a write goes to the file itself and keeps what it is, or changes nothing and says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/cups/lpoptions.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "support/temp_dir.h"

namespace {

using platform::IniFile;

// Used as both the user id and the group id: the owner given to target files when the test runs as
// root, and the ids the child of asNobody switches to.
constexpr uid_t kNobody = 65534;

// The struct is zero-initialised, so when stat fails every field returned reads as 0.
struct stat statOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// Runs `body` in a child process as the user nobody; its exit status (0 when it returned true).
int asNobody(const std::function<bool()>& body) {
    // The child runs `body` with a copy of the parent's memory, so a lambda that captures by
    // reference sees the parent's values, and its result comes back only through the exit status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group must be changed before the user: once setuid drops root, setgid is no longer
        // allowed. Exit code 3 marks a failed switch, apart from body's 0 or 1; _exit skips the
        // atexit handlers and stdio buffers copied from the parent.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // 0 when `body` returned true, 1 when it returned false, 3 when the switch of user failed, and
    // -1 when the child did not exit normally, for example when a signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The three files a link may stand for: a settings file is written at the file the link leads
// to, which keeps its owner, its mode and its other names; the lock stays beside the link.
TEST(SettingsFiles, a_linked_file_is_written_where_it_is_and_keeps_owner_mode_and_links) {
    // Each case names its file under shared/ and home/.cups/, writes through the link, and gives
    // the whole text the target must hold afterwards.
    struct Case {
        const char* name;
        std::function<bool(const std::string& path, std::string& error)> write;
        const char* expected;
    } cases[] = {
        {"win.ini",
         [](const std::string& path, std::string& error) {
             IniFile ini(path);
             // This writes the value the file already has, so the expected text equals the
             // starting text; the checks are on how the file was written.
             const bool ok = ini.writeString("windows", "Device", "Print to PDF,PDF,");
             error = ini.lastError();
             return ok;
         },
         "[windows]\nDevice=Print to PDF,PDF,\n"},
        {"quill.ini",
         [](const std::string& path, std::string& error) {
             IniFile ini(path);
             const bool ok = ini.writeString("Reamwise", "Columns", "3");
             error = ini.lastError();
             return ok;
         },
         "[windows]\nDevice=Print to PDF,PDF,\n[Reamwise]\nColumns=3\n"},
        {"lpoptions",
         [](const std::string& path, std::string& error) {
             ::setenv("HOME", std::filesystem::path(path).parent_path().parent_path().c_str(), 1);
             // storeLpoptions is given no path: HOME was just set to dir/home, the link's parent's
             // parent, and the expected text shows the Dest line landing in the target.
             return platform::cups::storeLpoptions("testq", "", {{"orientation-requested", "4"}},
                                                   error);
         },
         "[windows]\nDevice=Print to PDF,PDF,\nDest testq orientation-requested=4\n"},
    };
    const char* home = std::getenv("HOME");
    // HOME is saved because the lpoptions case changes it for the whole process; it is set back
    // after the loop.
    const std::string oldHome = home ? home : "";
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target =
            dir.write("shared/" + std::string(c.name), "[windows]\nDevice=Print to PDF,PDF,\n");
        ::chmod(target.c_str(), 0640);
        // Only root can give the target to another user. Run this way, the writer's own owner
        // would differ from the one to be kept; without root, both are the test's user.
        if (root) {
            ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
        }
        // A second name for the same inode: if the write put a new file in place of the old one,
        // other-name would keep the old text, and the checks below would fail.
        std::filesystem::create_hard_link(target, dir / "shared/other-name");
        const std::string link = dir / "home/.cups/" + std::string(c.name);
        std::filesystem::create_directories(dir / "home/.cups");
        std::filesystem::create_symlink(target, link);
        const struct stat before = statOf(target);

        std::string error;
        ASSERT_TRUE(c.write(link, error)) << c.name << ": " << error;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
        EXPECT_EQ(dir.read("shared/" + std::string(c.name)), c.expected) << c.name;
        EXPECT_EQ(dir.read("shared/other-name"), c.expected) << c.name << ": the link was split";
        const struct stat after = statOf(target);
        // An unchanged inode means the target was rewritten in place and not replaced.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
        EXPECT_EQ(after.st_mode & 07777, 0640u) << c.name;
        std::vector<std::string> expected{c.name, "other-name"};
        std::sort(expected.begin(), expected.end());
        // Only the file and its second name remain in shared/: no temporary or backup file is left
        // beside the target.
        EXPECT_EQ(filesIn(dir / "shared"), expected)
            << c.name << ": nothing beside the file it leads to";
        // The lock is made next to the link, in home/.cups, and never in the folder of the target.
        EXPECT_TRUE(std::filesystem::exists(link + ".lock")) << c.name;
    }
    ::setenv("HOME", oldHome.c_str(), 1);
}

// With a single name, nothing else can see the inode, so the file may be replaced whole; only its
// text, owner, group and mode are checked, not its inode.
TEST(SettingsFiles, a_linked_file_with_one_name_is_replaced_whole_with_its_owner_and_mode) {
    TempDir dir;
    const std::string target = dir.write("shared/win.ini", "[windows]\nDevice=a,PDF,\n");
    ::chmod(target.c_str(), 0604);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    }
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_symlink(target, dir / "config/win.ini");
    const struct stat before = statOf(target);
    IniFile ini(dir / "config/win.ini");
    ASSERT_TRUE(ini.writeString("windows", "Device", "b,PDF,")) << ini.lastError();
    EXPECT_EQ(dir.read("shared/win.ini"), "[windows]\nDevice=b,PDF,\n");
    const struct stat after = statOf(target);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(filesIn(dir / "shared"), std::vector<std::string>{"win.ini"});
}

TEST(SettingsFiles, a_linked_file_whose_owner_cannot_be_kept_is_left_as_it_is) {
    // nobody may write the file but not give a new one root's name: nothing changes.
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user's";
    TempDir dir;
    // The user nobody must be able to reach shared/ and config/ through this folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string target = dir.write("shared/win.ini", "[windows]\nDevice=a,PDF,\n");
    ::chmod(target.c_str(), 0666);
    ::chmod((dir / "shared").c_str(), 0777);
    std::filesystem::create_directories(dir / "config");
    ::chown((dir / "config").c_str(), kNobody, kNobody);
    std::filesystem::create_symlink(target, dir / "config/win.ini");
    // Both conditions are checked inside the child and reported as exit status 0, because the
    // child's IniFile does not exist in the parent.
    const int status = asNobody([&] {
        IniFile ini(dir / "config/win.ini");
        return !ini.writeString("windows", "Device", "b,PDF,") &&
               ini.lastError().find("its owner could not be kept") != std::string::npos;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("shared/win.ini"), "[windows]\nDevice=a,PDF,\n");
    // The target still belongs to root: no file owned by nobody took its place.
    EXPECT_EQ(statOf(target).st_uid, 0u);
    EXPECT_EQ(filesIn(dir / "shared"), std::vector<std::string>{"win.ini"});
}

TEST(SettingsFiles, a_file_over_the_limit_is_neither_read_nor_written) {
    TempDir dir;
    const std::string header = "[Reamwise]\nColumns=3\n";
    struct Case {
        std::size_t size;
        bool used;
    } cases[] = {
        {platform::kMaxSettingsBytes, true},
        {platform::kMaxSettingsBytes + 1, false},
    };
    for (const Case& c : cases) {
        // The file is exactly c.size bytes: the 21 bytes of the header are followed by semicolons,
        // which gives the limit itself and then one byte more.
        const std::string text = header + std::string(c.size - header.size(), ';');
        const std::string path = dir.write("quill.ini", text);
        std::string error;
        const platform::IniSnapshot snapshot = platform::loadIniFile(path, error);
        // Above the limit the file is not read at all, so the default 2 comes back in place of the
        // 3 it holds.
        EXPECT_EQ(snapshot.readInt("Reamwise", "Columns", 2), c.used ? 3 : 2) << c.size;
        EXPECT_EQ(error,
                  c.used ? "" : path + ": is larger than 1 MiB, too large for a settings file");
        IniFile ini(path);
        EXPECT_EQ(ini.readInt("Reamwise", "Columns", 2), c.used ? 3 : 2) << c.size;
        // At the limit the write succeeds; one byte over, it fails, and the check below shows the
        // file unchanged byte for byte.
        EXPECT_EQ(ini.writeString("Reamwise", "Tabs", "4"), c.used) << c.size;
        if (!c.used) {
            EXPECT_NE(ini.lastError().find("is larger than 1 MiB; it is left as it is"),
                      std::string::npos)
                << ini.lastError();
            EXPECT_EQ(dir.read("quill.ini"), text);
        }
    }
}

}  // namespace
