/*
 * Tests whole print runs of printQueue and printQueuedFile against a fake host, along with
 * scaleFontHeight. FakeHost owns a FileQueue bound to a ListView, so every change to the queue
 * shows in the list's lines. It makes TrackedDC printer contexts whose calls are copied into a
 * DcRecord only when the run destroys them. Its ScriptedPump can cancel, or queue more files,
 * partway through a run. After each run a test compares the files reported done or failed, what
 * stays queued and listed, the documents started, the status texts and the on and off printing
 * states.
 */
#include "listing/print_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "doubles/recording_device_context.h"
#include "support/scripted_pump.h"
#include "support/temp_dir.h"

namespace {

using platform::DeviceOp;
using platform::RecordingDeviceContext;

// A list that mirrors the queue: the lines it holds.
class ListView : public QueueView {
  public:
    std::vector<std::string> lines;

    void setRedraw(bool) override {}
    // addString appends and deleteString erases by position, so lines follow the order of the
    // queue's calls.
    void addString(std::string_view text) override { lines.emplace_back(text); }
    void deleteString(int index) override { lines.erase(lines.begin() + index); }
    // Reports no selection and ignores selection changes.
    int currentSelection() const override { return -1; }
    void setCurrentSelection(int) override {}
};

// What is left of a run's device context once the run has released it.
struct DcRecord {
    int made = 0;
    int released = 0;
    // Filled only when a context is destroyed, so it stays empty until a run releases its context;
    // with several contexts it holds only the last one released.
    std::vector<RecordingDeviceContext::Call> calls;

    // Names of the documents started, one per StartDoc, in the order they were printed.
    std::vector<std::string> documents() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == DeviceOp::StartDoc) out.push_back(c.text);
        return out;
    }
    // Texts of every recorded call of the given operation, in order.
    std::vector<std::string> textsOf(DeviceOp op) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c.text);
        return out;
    }
};

class TrackedDC : public RecordingDeviceContext {
  public:
    explicit TrackedDC(DcRecord& record) : m_record(record) { ++m_record.made; }
    // Copies the recorded calls out before they are destroyed with the context, so tests can read
    // them after the run returns.
    ~TrackedDC() override {
        ++m_record.released;
        m_record.calls = calls;
    }

  private:
    // The host's record, which outlives every context the host makes.
    DcRecord& m_record;
};

// The program around a run: the queue and its list, the printing state, the status line,
// the message pump, a printer that records, and what the run reported back.
class FakeHost : public PrintRunHost {
  public:
    ListingSettings listing;
    ListView view;
    // Built with the list, so each addition to or removal from the queue reaches view.lines.
    FileQueue files{&view};
    bool hasPrinter = true;
    // Lets a test adjust each new context, such as its dpi, before the run uses it.
    std::function<void(RecordingDeviceContext&)> setUpDC;
    DcRecord dc;
    ScriptedPump pump;

    std::vector<bool> printingStates;
    std::vector<std::string> statusTexts;
    // Path and printed flag of each fileDone, in the order reported.
    std::vector<std::pair<std::string, bool>> done;
    std::vector<std::vector<std::string>> shownAtDone;  // the list's lines as each file is done
    std::vector<std::string> failed;

    FakeHost() { listing.timeFormat = "stamp"; }

    const ListingSettings& settings() const override { return listing; }
    void setStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override { return pump(); }
    FileQueue& queue() override { return files; }
    void setPrinting(bool printing) override { printingStates.push_back(printing); }
    // Returns null when a test says there is no printer; otherwise makes a tracked context owned
    // by the run, whose destruction fills dc.
    std::unique_ptr<platform::DeviceContext> createPrinterContext() override {
        if (!hasPrinter) return nullptr;
        auto made = std::make_unique<TrackedDC>(dc);
        if (setUpDC) setUpDC(*made);
        return made;
    }
    void fileDone(const QueueEntry& entry, bool printed, const platform::DeviceContext&) override {
        done.emplace_back(entry.path, printed);
        shownAtDone.push_back(view.lines);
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

    // Writes the file in the temporary directory and returns its path for queueing; the contents
    // are two lines unless given.
    std::string file(const std::string& name, const std::string& contents = "one\ntwo\n") {
        return dir.write(name, contents);
    }
};

TEST_F(PrintQueueTest, a_cancelled_file_leaves_the_queue_and_ends_the_run) {
    const std::string a = file("a.c"), b = file("b.c"), c = file("c.c");
    host.files.addToQueue({a, b, c});
    host.pump.cancelAtPump = 3;  // in b.c

    EXPECT_EQ(printQueue(host), RunResult::Stopped);

    // a.c prints, b.c is cancelled and reported as not printed, and the run stops with c.c still
    // queued and listed.
    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{a, true}, {b, false}}));
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{c});
    EXPECT_EQ(host.view.lines, std::vector<std::string>{c});
    const std::string shownB = b;
    const std::string shownC = c;
    // Each file is already gone from the list when fileDone reports it: at a.c's report the list
    // holds b and c, at b.c's report only c.
    EXPECT_EQ(host.shownAtDone, (std::vector<std::vector<std::string>>{{shownB, shownC}, {shownC}}))
        << "the list loses each file as it leaves the queue";
    EXPECT_EQ(host.dc.documents(), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
    // One context serves the whole run and is released once, even though the run ends early.
    EXPECT_EQ(host.dc.released, 1);
}

TEST_F(PrintQueueTest, an_empty_queue_makes_and_releases_the_printer_but_prints_nothing) {
    EXPECT_EQ(printQueue(host), RunResult::Completed);
    // The context is made even with nothing queued, and the only status text is the empty one that
    // clears the line.
    EXPECT_EQ(host.dc.made, 1);
    EXPECT_EQ(host.dc.released, 1);
    EXPECT_TRUE(host.dc.documents().empty());
    EXPECT_EQ(host.statusTexts, std::vector<std::string>{""});
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
}

TEST_F(PrintQueueTest, the_listing_font_is_scaled_to_the_printer_and_the_old_font_restored) {
    host.listing.font.height = -10;
    host.listing.font.setFaceName("Courier New");
    host.setUpDC = [](RecordingDeviceContext& dc) { dc.dpi = 600; };
    host.files.addToQueue({file("a.c")});
    ASSERT_EQ(printQueue(host), RunResult::Completed);

    auto& calls = host.dc.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, DeviceOp::CreateFont);
    // -10 points at 600 dpi is 10 × 600 / 72 = 83.3, rounded to 83 with the sign kept.
    EXPECT_EQ(calls.front().value, -83);
    EXPECT_EQ(calls.front().text, "Courier New");
    EXPECT_EQ(calls.back().op, DeviceOp::SelectFont);
    EXPECT_EQ(calls.back().value, 0) << "the device's own font is selected back";
}

TEST_F(PrintQueueTest, a_file_deleted_before_its_turn_stays_queued_with_those_behind_it) {
    const std::string a = file("a.c"), gone = file("gone.c"), c = file("c.c");
    host.files.addToQueue({a, gone, c});
    // Removed after queueing, so the failure comes only when the run reaches this file.
    std::filesystem::remove(gone);

    EXPECT_EQ(printQueue(host), RunResult::FileError);

    // The run stops at the failing file: c.c is never reported done, and gone.c and c.c stay
    // queued and listed in order.
    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{a, true}}));
    EXPECT_EQ(host.failed, std::vector<std::string>{gone});
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{gone, c}));
    EXPECT_EQ(host.view.lines, (std::vector<std::string>{gone, c}));
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.dc.released, 1);
}

TEST_F(PrintQueueTest, files_added_during_the_run_are_printed_by_it) {
    const std::string a = file("a.c"), b = file("b.c"), late = file("late.c");
    host.files.addToQueue({a, b});
    // When the script reports 1, late.c is queued during a.c; the run takes its files from the
    // live queue, so it also prints late.c with the same single context.
    host.pump.onPump = [this, late](int line) {
        if (line == 1) host.files.addToQueue({late});
    };

    EXPECT_EQ(printQueue(host), RunResult::Completed);

    EXPECT_EQ(host.dc.documents(), (std::vector<std::string>{"a.c", "b.c", "late.c"}));
    EXPECT_TRUE(host.files.empty());
    EXPECT_TRUE(host.view.lines.empty());
    EXPECT_EQ(host.dc.made, 1);
}

TEST_F(PrintQueueTest, a_path_with_capitals_is_shown_and_printed_as_the_file_system_spells_it) {
    const std::string path = file("Src/Main.C", "x\n");
    host.files.addToQueue({path});
    EXPECT_EQ(host.view.lines, std::vector<std::string>{path});

    ASSERT_EQ(printQueue(host), RunResult::Completed);

    // The document is named by the file name alone, while the full path is drawn as text and shown
    // in the list as it was queued.
    EXPECT_EQ(host.dc.documents(), std::vector<std::string>{"Main.C"});
    EXPECT_EQ(host.dc.textsOf(DeviceOp::DrawTextAt), std::vector<std::string>{path});
    EXPECT_EQ(host.statusTexts.front(), "Printing Main.C.  Hit <ESC> to abort and stop printing.");
}

TEST_F(PrintQueueTest, without_a_printer_the_queue_is_left_alone) {
    host.hasPrinter = false;
    const std::string a = file("a.c");
    host.files.addToQueue({a});
    // With no context nothing is printed or removed, yet printing is still switched on and back
    // off.
    EXPECT_EQ(printQueue(host), RunResult::NoPrinter);
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{a});
    EXPECT_TRUE(host.done.empty());
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
}

TEST_F(PrintQueueTest, one_queued_file_prints_alone_and_leaves_the_queue_wherever_it_stands) {
    const std::string a = file("a.c"), b = file("b.c"), c = file("c.c");
    host.files.addToQueue({a, b, c});
    // A copy of the entry, so the test still names b.c after the queue changes.
    const QueueEntry middle = host.files.at(1);

    EXPECT_EQ(printQueuedFile(host, middle), RunResult::Completed);

    EXPECT_EQ(host.dc.documents(), std::vector<std::string>{"b.c"});
    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{b, true}}));
    // Only the given entry prints; it leaves the middle of the queue and the entries around it
    // keep their order.
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(host.view.lines, (std::vector<std::string>{a, c}));
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.dc.released, 1);
}

TEST_F(PrintQueueTest, one_file_cancelled_leaves_the_queue_and_one_unreadable_stays) {
    const std::string a = file("a.c"), b = file("b.c");
    // a.c is queued twice; printing the entry at index 2 removes the first equal entry at index 0,
    // so b then a remain.
    host.files.addToQueue({a, b, a});
    host.pump.cancelAtPump = 1;  // ESC after the first line
    EXPECT_EQ(printQueuedFile(host, host.files.at(2)), RunResult::Stopped);
    EXPECT_EQ(host.done, (std::vector<std::pair<std::string, bool>>{{a, false}}));
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{b, a})) << "the first equal entry";

    // b.c is deleted and the pump no longer cancels; its print fails, b.c stays queued and no
    // fileDone is added.
    std::filesystem::remove(b);
    host.pump.cancelAtPump = 0;
    EXPECT_EQ(printQueuedFile(host, host.files.at(0)), RunResult::FileError);
    EXPECT_EQ(host.failed, std::vector<std::string>{b});
    EXPECT_EQ(host.queuedPaths(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(host.done.size(), 1u);
    // Each printQueuedFile call switches printing on and off once, whatever its result.
    EXPECT_EQ(host.printingStates, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PrintQueueTest, one_file_no_longer_queued_is_printed_and_the_queue_left_alone) {
    const std::string a = file("a.c"), b = file("b.c");
    host.files.addToQueue({a});
    // An entry that is not queued still prints; with nothing equal to remove, the queue keeps a.c.
    EXPECT_EQ(printQueuedFile(host, QueueEntry{b, b}), RunResult::Completed);
    EXPECT_EQ(host.dc.documents(), std::vector<std::string>{"b.c"});
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{a});

    host.hasPrinter = false;
    // Without a printer the queued entry is neither printed nor removed.
    EXPECT_EQ(printQueuedFile(host, host.files.at(0)), RunResult::NoPrinter);
    EXPECT_EQ(host.queuedPaths(), std::vector<std::string>{a});
}

TEST(ScaleFontHeight, converts_points_to_dots_rounding_halves_away_from_zero) {
    struct Case {
        int points;
        int dpi;
        int expected;
    } cases[] = {
        {-10, 300, -42}, {-10, 600, -83}, {10, 300, 42}, {-12, 96, -16},
        {0, 300, 0},     {1, 36, 1},      {-1, 36, -1},  {-32768, 2400, -1092267},
    };
    // Each case is points × dpi / 72: -10 at 300 is -41.67, giving -42; 1 at 36 is 0.5, giving 1,
    // and -1 at 36 is -0.5, giving -1, both away from zero; -32768 at 2400 is -1092266.67, giving
    // -1092267.
    for (const Case& c : cases)
        EXPECT_EQ(scaleFontHeight(c.points, c.dpi), c.expected) << c.points << " at " << c.dpi;
}

}  // namespace
