/*
 * Checks PageCounter, which lays a file out on a page on another thread and hands a LayoutOutcome
 * (pages, complete, error) to a Done callback. Reports collects those outcomes and the threads
 * they came from under one mutex, so the test thread can wait for the one it wants. A second
 * start() replaces the count under way.
 */
#include "preview/page_counter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "listing_fixture.h"
#include "support/temp_dir.h"

namespace {

// What the counter reported, waited for across threads.
class Reports {
  public:
    PageCounter::Done receiver() {
        // Runs on the counter's thread. The outcome and thread id are stored together under the
        // lock, then waiters are woken.
        return [this](const LayoutOutcome& outcome) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_outcomes.push_back(outcome);
            m_threads.push_back(std::this_thread::get_id());
            m_changed.notify_all();
        };
    }
    /// Waits (at most a generous while) until a report is `last` and returns them all.
    template <typename Last>
    std::vector<LayoutOutcome> awaitLast(Last last) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked under the lock on each wake, so a report made before the wait
        // began is still seen. After 20 seconds the outcomes so far are returned and the asserts
        // decide.
        m_changed.wait_for(lock, std::chrono::seconds(20),
                           [&] { return !m_outcomes.empty() && last(m_outcomes.back()); });
        return m_outcomes;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<LayoutOutcome> m_outcomes;
    std::vector<std::thread::id> m_threads;
};

TEST(PageCounter, counts_all_pages_on_a_thread_of_its_own) {
    TempDir dir;
    Reports reports;
    PageCounter counter;
    counter.start(recordingPage(), fixedSettings(), dir.write("a.c", numberedLines(1000)),
                  reports.receiver());
    const auto outcomes = reports.awaitLast([](const LayoutOutcome&) { return true; });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].complete);
    // 1000 lines at 116 a page, rounded up, make 9 pages.
    EXPECT_EQ(outcomes[0].pages, 9);  // 116 lines a page
    // The report came from a thread other than the test's.
    EXPECT_NE(reports.threads()[0], std::this_thread::get_id());
}

TEST(PageCounter, a_new_count_replaces_the_one_under_way_and_a_failure_is_reported) {
    TempDir dir;
    const std::string big = dir.write("big.c", numberedLines(200000));
    Reports reports;
    PageCounter counter;
    counter.start(recordingPage(), fixedSettings(), big, reports.receiver());
    // Started while the 200000-line count may still be running. The missing file makes this count
    // report an error.
    counter.start(recordingPage(), fixedSettings(), dir / "missing.c", reports.receiver());
    const auto outcomes =
        reports.awaitLast([](const LayoutOutcome& outcome) { return bool(outcome.error); });
    ASSERT_FALSE(outcomes.empty());
    EXPECT_TRUE(outcomes.back().error);
    // The first count reports only when it ended before the second began, and then whole.
    ASSERT_LE(outcomes.size(), 2u);
    if (outcomes.size() == 2) {
        // A whole first count is 200000 lines at 116 a page, rounded up: 1725 pages.
        EXPECT_EQ(outcomes[0].pages, (200000 + 115) / 116);
    }
}

}  // namespace
