#include "listing/print_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/recording_device_context.h"
#include "support/temp_dir.h"

namespace {

using platform::RecordingDeviceContext;

// A list that mirrors the queue: the lines it holds, and how often it was repainted.
class ListView : public QueueView {
  public:
    std::vector<std::string> lines;
    int updates = 0;

    void setRedraw(bool) override {}
    void addString(std::string_view text) override { lines.emplace_back(text); }
    void deleteString(int index) override { lines.erase(lines.begin() + index); }
    int currentSelection() const override { return -1; }
    void setCurrentSelection(int) override {}
    void invalidate() override {}
    void update() override { ++updates; }
};

// What is left of a run's device context once the run has released it.
struct DcRecord {
    int made = 0;
    int released = 0;
    std::vector<RecordingDeviceContext::Call> calls;

    std::vector<std::string> documents() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == "startDoc") out.push_back(c.text);
        return out;
    }
    std::vector<std::string> textsOf(const std::string& op) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c.text);
        return out;
    }
};

class TrackedDC : public RecordingDeviceContext {
  public:
    explicit TrackedDC(DcRecord& record) : m_record(record) { ++m_record.made; }
    ~TrackedDC() override {
        ++m_record.released;
        m_record.calls = calls;
    }

  private:
    DcRecord& m_record;
};

// The program around a run: the queue and its list, the printing state, the status line,
// a printer that records, and what the run reported back.
class FakeHost : public PrintRunHost {
  public:
    ListingSettings listing;
    ListView view;
    FileQueue files{&view};
    bool hasPrinter = true;
    std::function<void(RecordingDeviceContext&)> setUpDC;
    DcRecord dc;

    std::vector<bool> printingStates;
    std::vector<std::string> statusTexts;
    std::vector<std::pair<std::string, bool>> done;
    std::vector<std::string> failed;

    FakeHost() { listing.m_strTimeFormat = "stamp"; }

    const ListingSettings& settings() const override { return listing; }
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override { return PumpResult::Continue; }
    FileQueue& queue() override { return files; }
    void setPrinting(bool printing) override { printingStates.push_back(printing); }
    std::unique_ptr<platform::DeviceContext> createPrinterDC() override {
        if (!hasPrinter) return nullptr;
        auto made = std::make_unique<TrackedDC>(dc);
        if (setUpDC) setUpDC(*made);
        return made;
    }
    void fileDone(const QueueEntry& entry, bool printed, const platform::DeviceContext&) override {
        done.emplace_back(entry.path, printed);
    }
    void fileFailed(const QueueEntry& entry, const platform::FileError&) override {
        failed.push_back(entry.path);
    }

    std::vector<std::string> queuedPaths() const {
        std::vector<std::string> out;
        for (const QueueEntry& e : files.entries()) out.push_back(e.path);
        return out;
    }
};

class PrintQueueTest : public ::testing::Test {
  protected:
    TempDir dir;
    FakeHost host;

    std::string file(const std::string& name, const std::string& contents = "one\ntwo\n") {
        return dir.write(name, contents);
    }
};

TEST_F(PrintQueueTest, ACancelledFileLeavesTheQueueAndEndsTheRun) {
    const std::string a = file("a.c"), b = file("b.c"), c = file("c.c");
    host.files.AddToQueue({a, b, c});
    host.setUpDC = [](RecordingDeviceContext& dc) { dc.cancelAfterLines = 3; };  // in b.c

    EXPECT_EQ(PrintQueue(host), RunResult::Stopped);

    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{a, true}, {b, false}}));
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{c});
    EXPECT_EQ(host.view.lines, std::vector<std::string>{LowerCase(c, LowerRule::Ascii)});
    EXPECT_GE(host.view.updates, 2) << "the list is repainted after each removal";
    EXPECT_EQ(host.dc.documents(), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.dc.released, 1);
}

TEST_F(PrintQueueTest, AnEmptyQueueMakesAndReleasesThePrinterButPrintsNothing) {
    EXPECT_EQ(PrintQueue(host), RunResult::Completed);
    EXPECT_EQ(host.dc.made, 1);
    EXPECT_EQ(host.dc.released, 1);
    EXPECT_TRUE(host.dc.documents().empty());
    EXPECT_EQ(host.statusTexts, std::vector<std::string>{""});
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
}

TEST_F(PrintQueueTest, TheListingFontIsScaledToThePrinterAndTheOldFontRestored) {
    host.listing.m_logFont.height = -10;
    host.listing.m_logFont.setFaceName("Courier New");
    host.setUpDC = [](RecordingDeviceContext& dc) { dc.dpi = 600; };
    host.files.AddToQueue({file("a.c")});
    ASSERT_EQ(PrintQueue(host), RunResult::Completed);

    auto& calls = host.dc.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, "createFont");
    EXPECT_EQ(calls.front().value, -83);
    EXPECT_EQ(calls.front().text, "Courier New");
    EXPECT_EQ(calls.back().op, "selectFont");
    EXPECT_EQ(calls.back().value, 0) << "the device's own font is selected back";
}

TEST_F(PrintQueueTest, AFileDeletedBeforeItsTurnStaysQueuedWithThoseBehindIt) {
    const std::string a = file("a.c"), gone = file("gone.c"), c = file("c.c");
    host.files.AddToQueue({a, gone, c});
    std::filesystem::remove(gone);

    EXPECT_EQ(PrintQueue(host), RunResult::FileError);

    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{a, true}}));
    EXPECT_EQ(host.failed, std::vector<std::string>{gone});
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{gone, c}));
    EXPECT_EQ(host.view.lines, (std::vector<std::string>{LowerCase(gone, LowerRule::Ascii),
                                                         LowerCase(c, LowerRule::Ascii)}));
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.dc.released, 1);
}

TEST_F(PrintQueueTest, FilesAddedDuringTheRunArePrintedByIt) {
    const std::string a = file("a.c"), b = file("b.c"), late = file("late.c");
    host.files.AddToQueue({a, b});
    host.setUpDC = [this, late](RecordingDeviceContext& dc) {
        dc.onLine = [this, late](int line) {
            if (line == 1) host.files.AddToQueue({late});
        };
    };

    EXPECT_EQ(PrintQueue(host), RunResult::Completed);

    EXPECT_EQ(host.dc.documents(), (std::vector<std::string>{"a.c", "b.c", "late.c"}));
    EXPECT_TRUE(host.files.empty());
    EXPECT_TRUE(host.view.lines.empty());
    EXPECT_EQ(host.dc.made, 1);
}

TEST_F(PrintQueueTest, APathWithCapitalsIsShownLowerCasedButOpenedAsQueued) {
    const std::string path = file("Src/Main.C", "x\n");
    host.files.AddToQueue({path});
    const std::string shown = LowerCase(path, LowerRule::Ascii);
    ASSERT_NE(shown, path);
    EXPECT_EQ(host.view.lines, std::vector<std::string>{shown});

    ASSERT_EQ(PrintQueue(host), RunResult::Completed);

    EXPECT_EQ(host.dc.documents(), std::vector<std::string>{"main.c"});
    EXPECT_EQ(host.dc.textsOf("textOut"), std::vector<std::string>{shown});
    EXPECT_EQ(host.statusTexts.front(), "Printing main.c.  Hit <ESC> to abort and stop printing.");
}

TEST_F(PrintQueueTest, WithoutAPrinterTheQueueIsLeftAlone) {
    host.hasPrinter = false;
    const std::string a = file("a.c");
    host.files.AddToQueue({a});
    EXPECT_EQ(PrintQueue(host), RunResult::NoPrinter);
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{a});
    EXPECT_TRUE(host.done.empty());
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
}

TEST_F(PrintQueueTest, OneQueuedFilePrintsAloneAndLeavesTheQueueWhereverItStands) {
    const std::string a = file("a.c"), b = file("b.c"), c = file("c.c");
    host.files.AddToQueue({a, b, c});
    const QueueEntry middle = host.files.at(1);

    EXPECT_EQ(printQueuedFile(host, middle), RunResult::Completed);

    EXPECT_EQ(host.dc.documents(), std::vector<std::string>{"b.c"});
    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{b, true}}));
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(host.view.lines, (std::vector<std::string>{LowerCase(a, LowerRule::Ascii),
                                                         LowerCase(c, LowerRule::Ascii)}));
    EXPECT_GE(host.view.updates, 1);
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.dc.released, 1);
}

TEST_F(PrintQueueTest, OneFileCancelledLeavesTheQueueAndOneUnreadableStays) {
    const std::string a = file("a.c"), b = file("b.c");
    host.files.AddToQueue({a, b, a});
    host.setUpDC = [](RecordingDeviceContext& dc) { dc.cancelAfterLines = 1; };
    EXPECT_EQ(printQueuedFile(host, host.files.at(2)), RunResult::Stopped);
    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{a, false}}));
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{b, a})) << "the first equal entry";

    std::filesystem::remove(b);
    host.setUpDC = nullptr;
    EXPECT_EQ(printQueuedFile(host, host.files.at(0)), RunResult::FileError);
    EXPECT_EQ(host.failed, std::vector<std::string>{b});
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(host.done.size(), 1u);
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PrintQueueTest, OneFileNoLongerQueuedIsPrintedAndTheQueueLeftAlone) {
    const std::string a = file("a.c"), b = file("b.c");
    host.files.AddToQueue({a});
    EXPECT_EQ(printQueuedFile(host, QueueEntry{b, b}), RunResult::Completed);
    EXPECT_EQ(host.dc.documents(), std::vector<std::string>{"b.c"});
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{a});

    host.hasPrinter = false;
    EXPECT_EQ(printQueuedFile(host, host.files.at(0)), RunResult::NoPrinter);
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{a});
}

TEST(ScaleFontHeight, ConvertsPointsToDotsRoundingHalvesAwayFromZero) {
    struct Case {
        int points;
        int dpi;
        int expected;
    } cases[] = {
        {-10, 300, -42}, {-10, 600, -83}, {10, 300, 42}, {-12, 96, -16},
        {0, 300, 0},     {1, 36, 1},      {-1, 36, -1},  {-32768, 2400, -1092267},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleFontHeight(c.points, c.dpi), c.expected) << c.points << " at " << c.dpi;
}

}  // namespace
