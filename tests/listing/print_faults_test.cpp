// Printing on the PDF printer when the world changes under it: the output folder fills up,
// becomes unwritable or disappears in the middle of a document, or the file being printed is
// cut short or changed. Each time that file ends with a report that says what happened, the
// queue keeps the files not yet printed, the settings are untouched, and no partial output
// (no PDF, no temporary file) is left in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "listing/print_run.h"
#include "platform/devices/pdf_driver.h"
#include "platform/printing/printer_records.h"
#include "support/pdf_text.h"
#include "support/reporting_host.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace {

// The program around a print run on the built-in PDF printer writing into `folder`.
class PdfHost : public ReportingHost {
  public:
    explicit PdfHost(std::string folder)
        : ReportingHost({platform::PdfDriver::kDriverName, platform::PdfDriver::kDeviceName,
                         std::move(folder)},
                        a4()) {
        listing.timeFormat = "%Y-%m-%d";
    }

  private:
    static platform::DeviceMode a4() {
        platform::DeviceMode mode;
        mode.fields = platform::kHasOrientation | platform::kHasPaperSize;
        return mode;
    }
};

// A listing of `lines` numbered lines: about 60 lines make a page.
std::string source(int lines, const std::string& word = "line") {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += word + " " + std::to_string(i) + " of the listing\n";
    return text;
}

// Makes a folder refuse new entries and removals for everyone, root included, and lets it go
// again: the immutable attribute where the file system has it, else the permission bits.
class Unwritable {
  public:
    explicit Unwritable(std::string folder) : m_folder(std::move(folder)) {}
    ~Unwritable() {
        if (m_immutable) setFlag(false);
        if (m_chmod) ::chmod(m_folder.c_str(), 0755);
    }
    bool apply() {
        if (::geteuid() != 0) return m_chmod = ::chmod(m_folder.c_str(), 0555) == 0;
        return m_immutable = setFlag(true);
    }

  private:
    bool setFlag(bool on) {
        int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    std::string m_folder;
    bool m_immutable = false;
    bool m_chmod = false;
};

class PrintFaults : public ::testing::Test {
  protected:
    TempDir sources;
    TempDir config;
    std::string settingsBefore;

    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        settingsBefore = config.write("quill.ini", "[Reamwise]\nColumns=2\nTabs=4\n");
        settingsBefore = config.read("quill.ini");
    }
    void TearDown() override {
        EXPECT_EQ(config.read("quill.ini"), settingsBefore) << "the settings changed";
    }
};

TEST_F(PrintFaults,
       a_folder_that_fills_up_mid_document_ends_the_file_with_the_reason_and_leaves_nothing) {
    TmpfsMount disk(16 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system is not permitted here";
    const std::string big = sources.write("big.c", source(20000));  // about 150 pages
    const std::string next = sources.write("next.c", source(3));
    PdfHost host(disk.path());
    host.files.addToQueue({big, next});

    EXPECT_EQ(printQueue(host), RunResult::Stopped);

    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0], big + ": " + disk.path() + "/big.c.pdf: No space left on device");
    EXPECT_EQ(host.queued(), std::vector<std::string>{next});
    EXPECT_TRUE(filesIn(disk.path()).empty()) << filesIn(disk.path()).front();
}

TEST_F(PrintFaults,
       a_folder_that_becomes_unwritable_mid_document_ends_the_file_and_leaves_nothing) {
    TempDir out;
    Unwritable lock(out.path());
    const std::string big = sources.write("big.c", source(600));
    PdfHost host(out.path());
    host.files.addToQueue({big});
    bool locked = false;
    host.onLine = [&](int line) {
        if (line == 300) locked = lock.apply();
    };

    EXPECT_EQ(printQueue(host), RunResult::Stopped);

    if (!locked) GTEST_SKIP() << "the folder could not be made unwritable here";
    ASSERT_EQ(host.reports.size(), 1u);
    const std::string reason = ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";
    EXPECT_EQ(host.reports[0], big + ": " + out.path() + "/big.c.pdf: " + reason);
    EXPECT_TRUE(host.files.empty());
    EXPECT_TRUE(filesIn(out.path()).empty()) << filesIn(out.path()).front();
}

TEST_F(PrintFaults, a_folder_removed_mid_document_ends_the_file_with_the_reason) {
    TempDir parent;
    const std::string out = parent / "out";
    std::filesystem::create_directory(out);
    const std::string big = sources.write("big.c", source(600));
    const std::string next = sources.write("next.c", source(3));
    PdfHost host(out);
    host.files.addToQueue({big, next});
    host.onLine = [&](int line) {
        if (line == 300) std::filesystem::remove_all(out);
    };

    EXPECT_EQ(printQueue(host), RunResult::Stopped);

    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0], big + ": " + out + "/big.c.pdf: No such file or directory");
    EXPECT_EQ(host.queued(), std::vector<std::string>{next});
    EXPECT_TRUE(filesIn(parent.path()).empty());
}

// A file older than any change a test makes to it: a change always moves its time.
std::string olderFile(TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.write(name, text);
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    return path;
}

TEST_F(PrintFaults, a_file_cut_short_or_changed_while_it_prints_is_reported_and_not_printed) {
    // Larger than what is read at once, so that the change falls between two reads.
    const std::string text = source(6000);
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
    } cases[] = {
        {"truncated", [](const std::string& path) { std::filesystem::resize_file(path, 100); }},
        {"appended to",
         [](const std::string& path) { std::ofstream(path, std::ios::app) << "one more line\n"; }},
        {"rewritten in place",
         [](const std::string& path) {
             std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "REWRITTEN";
         }},
    };
    for (const Case& c : cases) {
        TempDir out;
        const std::string path = olderFile(sources, "changing.c", text);
        const std::string next = sources.write("next.c", source(3));
        PdfHost host(out.path());
        host.files.addToQueue({path, next});
        host.onLine = [&](int line) {
            if (line == 300) c.change(path);
        };

        EXPECT_EQ(printQueue(host), RunResult::FileError) << c.what;

        EXPECT_EQ(host.reports,
                  std::vector<std::string>{path + ": the file changed while it was being read"})
            << c.what;
        EXPECT_EQ(host.queued(), (std::vector<std::string>{path, next})) << c.what;
        EXPECT_TRUE(filesIn(out.path()).empty()) << c.what << ": " << filesIn(out.path()).front();
    }
}

TEST_F(PrintFaults,
       a_file_replaced_or_changed_after_it_was_read_is_printed_as_it_was_when_printing_began) {
    struct Case {
        const char* what;
        int lines;
        std::function<void(const std::string& path)> change;
    } cases[] = {
        // An editor saving: the new version is written beside the file and renamed over it.
        {"replaced", 6000,
         [](const std::string& path) {
             std::ofstream(path + ".new") << "the new version\n";
             std::filesystem::rename(path + ".new", path);
         }},
        // A short file is read whole before its first line prints.
        {"cut short after it was read", 600,
         [](const std::string& path) { std::filesystem::resize_file(path, 10); }},
    };
    for (const Case& c : cases) {
        TempDir out;
        const std::string path = olderFile(sources, "saved.c", source(c.lines));
        PdfHost host(out.path());
        host.files.addToQueue({path});
        host.onLine = [&](int line) {
            if (line == 300) c.change(path);
        };

        EXPECT_EQ(printQueue(host), RunResult::Completed) << c.what;

        EXPECT_EQ(host.reports,
                  std::vector<std::string>{path + ": printed to " + out / "saved.c.pdf"})
            << c.what;
        const std::string printed = pdfText(out / "saved.c.pdf");
        const std::string last = "line " + std::to_string(c.lines) + " of the listing";
        EXPECT_NE(printed.find(last), std::string::npos) << c.what;
        EXPECT_EQ(printed.find("the new version"), std::string::npos) << c.what;
        EXPECT_EQ(filesIn(out.path()), std::vector<std::string>{"saved.c.pdf"}) << c.what;
    }
}

}  // namespace
