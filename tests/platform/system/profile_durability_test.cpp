// Settings survive a writer that is killed at any moment, a second process writing at the
// same time, and a disk that is full: the profile file is always whole, one of the states
// a write would have left, and no key written by anyone is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/profile.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace {

using platform::IniFile;
using Clock = std::chrono::steady_clock;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in `folder` other than the profile and its lock file.
std::vector<std::string> strayFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name != "quill.ini" && name != "quill.ini.lock") names.push_back(name);
    }
    return names;
}

// A folder on a memory file system when there is one, so that thousands of synced writes
// take seconds, not minutes.
class FastFolder {
  public:
    FastFolder() {
        std::string pattern =
            std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                ? "/dev/shm/reamwise-test-XXXXXX"
                : (std::filesystem::temp_directory_path() / "reamwise-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~FastFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

// A settings file of some size, so that a write takes long enough to be interrupted.
std::string settingsText() {
    std::string text =
        "; reamwise settings\n[Reamwise]\nColumns=2\nFontFace=Courier New\nCounter=0\n";
    text += "[Padding]\n";
    for (int i = 0; i < 2000; ++i)
        text += "Line" + std::to_string(i) + "=" + std::string(24, 'x') + "\n";
    return text;
}

TEST(ProfileDurability, a_writer_killed_at_any_moment_leaves_the_file_as_it_was_or_as_it_became) {
    TempDir dir;  // a real disk: every write is synced, the window for a kill is wide
    const std::string path = dir.write("quill.ini", settingsText());
    const std::string initial = dir.read("quill.ini");
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 30000);

    int rounds = 0, midWrite = 0;
    long last = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (rounds < 60 && Clock::now() < deadline) {
        ++rounds;
        const long start = last;
        pid_t child = ::fork();
        if (child == 0) {
            // Writes the counter up from where it stands until killed; stops by itself too.
            IniFile ini(path);
            const auto stop = Clock::now() + std::chrono::seconds(5);
            for (long v = start + 1; Clock::now() < stop; ++v)
                ini.writeString("Reamwise", "Counter", std::to_string(v));
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // Whole, and exactly what a finished write of some value left: nothing else changed.
        const std::string now = dir.read("quill.ini");
        std::string value;
        ASSERT_TRUE(platform::findIniValue(now, "Reamwise", "Counter", value))
            << "round " << rounds;
        last = std::stol(value);
        ASSERT_GE(last, start);
        ASSERT_EQ(now, platform::setIniValue(initial, "Reamwise", "Counter", value))
            << "round " << rounds << ": the file is not a state any write left";
        // A killed writer leaves at most its one temporary file, which the next write replaces.
        const auto stray = strayFiles(dir.path());
        ASSERT_LE(stray.size(), 1u);
        if (!stray.empty()) {
            EXPECT_EQ(stray.front(), ".quill.ini.tmp");
            ++midWrite;
        }
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("Reamwise", "Counter", "done")) << ini.lastError();
    EXPECT_TRUE(strayFiles(dir.path()).empty());
    EXPECT_EQ(ini.readString("Reamwise", "FontFace", ""), "Courier New");
    EXPECT_GT(midWrite, 0) << "no kill landed in the middle of a write";
    std::printf(
        "kill during write: %d writers killed, %d in the middle of a write, %ld writes "
        "finished, 0 files damaged\n",
        rounds, midWrite, last);
}

TEST(ProfileDurability, two_processes_writing_different_keys_lose_neither) {
    constexpr int kWrites = 1500;  // per process
    constexpr int kKeys = 40;      // per process
    FastFolder dir;
    const std::string path = dir / "quill.ini";
    ASSERT_TRUE(IniFile(path).writeString("Reamwise", "Columns", "2"));

    // Each writer cycles through its own keys, writing the write's number, and checks after
    // every write that its own keys still hold what it last wrote. It reports the writes it
    // made and the keys it found lost.
    auto writer = [&](char prefix, int pipeOut) {
        IniFile ini(path);
        std::vector<std::string> mine(kKeys);
        int writes = 0, lost = 0;
        const auto stop = Clock::now() + std::chrono::seconds(30);
        for (; writes < kWrites && Clock::now() < stop; ++writes) {
            const int key = writes % kKeys;
            mine[size_t(key)] = std::to_string(writes);
            if (!ini.writeString("Reamwise", prefix + std::to_string(key), mine[size_t(key)]))
                ++lost;
            for (int k = 0; k < kKeys; ++k)
                if (!mine[size_t(k)].empty() &&
                    ini.readString("Reamwise", prefix + std::to_string(k), "") != mine[size_t(k)])
                    ++lost;
        }
        int report[2] = {writes, lost};
        (void)!::write(pipeOut, report, sizeof report);
        ::_exit(0);
    };
    int pipes[2][2];
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::pipe(pipes[i]), 0);
        children[i] = ::fork();
        if (children[i] == 0) writer(i == 0 ? 'A' : 'B', pipes[i][1]);
        ::close(pipes[i][1]);
    }
    int tried = 0, lostWhileRunning = 0, writes[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        int report[2] = {0, 0};
        ASSERT_EQ(::read(pipes[i][0], report, sizeof report), ssize_t(sizeof report));
        ::close(pipes[i][0]);
        ::waitpid(children[i], nullptr, 0);
        writes[i] = report[0];
        tried += report[0];
        lostWhileRunning += report[1];
    }

    // At the end every key holds the last value its writer gave it.
    IniFile ini(path);
    int lostAtEnd = 0;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < kKeys && k < writes[i]; ++k) {
            const int lastWrite = (writes[i] - 1) - ((writes[i] - 1 - k) % kKeys);
            const std::string key = (i == 0 ? "A" : "B") + std::to_string(k);
            if (ini.readString("Reamwise", key, "") != std::to_string(lastWrite)) ++lostAtEnd;
        }
    EXPECT_EQ(tried, 2 * kWrites) << "the writers ran out of time";
    EXPECT_EQ(lostWhileRunning, 0);
    EXPECT_EQ(lostAtEnd, 0);
    EXPECT_EQ(ini.readString("Reamwise", "Columns", ""), "2");
    std::printf(
        "concurrent writers: %d writes tried by 2 processes, %d keys lost while running, "
        "%d keys lost at the end\n",
        tried, lostWhileRunning, lostAtEnd);
}

TEST(ProfileDurability, a_full_disk_fails_the_write_and_leaves_the_file_and_folder_as_they_were) {
    TmpfsMount disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system is not permitted here";
    IniFile ini(disk / "quill.ini");
    ASSERT_TRUE(ini.writeString("Reamwise", "Columns", "3")) << ini.lastError();
    const std::string before = contents(disk / "quill.ini");

    // Fill the disk to the last byte, then ask for a value larger than what is left.
    {
        std::FILE* filler = std::fopen((disk / "filler").c_str(), "w");
        ASSERT_NE(filler, nullptr);
        std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    EXPECT_FALSE(ini.writeString("Reamwise", "TimeFormat", std::string(8192, 'y')));
    EXPECT_NE(ini.lastError().find("No space left on device"), std::string::npos)
        << ini.lastError();
    EXPECT_EQ(contents(disk / "quill.ini"), before);
    EXPECT_EQ(ini.readInt("Reamwise", "Columns", 0), 3);
    std::filesystem::remove(disk / "filler");
    EXPECT_TRUE(strayFiles(disk.path()).empty());
}

}  // namespace
