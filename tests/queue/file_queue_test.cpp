/*
 * Checks FileQueue through ListView, a fake QueueView that mirrors its lines and logs each call,
 * so tests compare both the entries and the exact calls made to the list. addToQueue appends a
 * batch between a redraw off and a redraw on, and removeAt deletes one row. removeSelectedFile
 * removes the list's selected row, or beeps and changes nothing.
 */
#include "queue/file_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list that keeps its lines and a log of every call that changes it or how it is drawn.
class ListView : public QueueView {
  public:
    std::vector<std::string> lines;
    std::vector<std::string> log;
    // -1 stands for no selection, which removeSelectedFile refuses.
    int selection = -1;

    void setRedraw(bool on) override { log.push_back(on ? "redraw on" : "redraw off"); }
    void addString(std::string_view text) override {
        lines.emplace_back(text);
        log.push_back("add " + std::string(text));
    }
    void deleteString(int index) override {
        lines.erase(lines.begin() + index);
        log.push_back("delete " + std::to_string(index));
    }
    int currentSelection() const override { return selection; }
    void setCurrentSelection(int index) override {
        selection = index;
        log.push_back("select " + std::to_string(index));
    }
};

// The shown text of each entry in queue order, to compare with the lines the list holds.
std::vector<std::string> shownOf(const FileQueue& queue) {
    std::vector<std::string> out;
    for (const QueueEntry& e : queue.entries()) out.push_back(e.shown);
    return out;
}

TEST(FileQueue, appends_in_order_keeping_duplicates_and_mirrors_the_list) {
    ListView view;
    FileQueue queue(&view);
    queue.addToQueue({"/W/B.c", "/w/a.c"});
    queue.addToQueue({"/W/B.c"});

    EXPECT_EQ(
        queue.entries(),
        (std::deque<QueueEntry>{{"/W/B.c", "/W/B.c"}, {"/w/a.c", "/w/a.c"}, {"/W/B.c", "/W/B.c"}}))
        << "each is shown as the file system spells it";
    EXPECT_EQ(view.lines, shownOf(queue));
    EXPECT_EQ(view.log,
              (std::vector<std::string>{"redraw off", "add /W/B.c", "add /w/a.c", "redraw on",
                                        "redraw off", "add /W/B.c", "redraw on"}))
        << "each batch is drawn once, when it is complete";

    view.log.clear();
    // Removing index 1 takes out the middle /w/a.c and sends one delete with the same index, with
    // no redraw switching around it.
    queue.removeAt(1);
    EXPECT_EQ(view.lines, (std::vector<std::string>{"/W/B.c", "/W/B.c"}));
    EXPECT_EQ(view.lines, shownOf(queue));
    EXPECT_EQ(view.log, std::vector<std::string>{"delete 1"});
}

TEST(RemoveSelectedFile, removes_the_selection_unless_none_or_the_head_being_printed) {
    struct Case {
        const char* what;
        int selection;
        bool printing;
        bool removed;
        std::vector<std::string> left;
    } cases[] = {
        {"nothing selected", -1, false, false, {"/a", "/b", "/c"}},
        {"head while printing", 0, true, false, {"/a", "/b", "/c"}},
        {"other line while printing", 1, true, true, {"/a", "/c"}},
        {"last line while printing", 2, true, true, {"/a", "/b"}},
        {"head while idle", 0, false, true, {"/b", "/c"}},
        {"past the end", 3, false, false, {"/a", "/b", "/c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListView view;
        FileQueue queue(&view);
        queue.addToQueue({"/a", "/b", "/c"});
        // The log is cleared after filling the queue so only the removal's calls are compared.
        view.log.clear();
        view.selection = c.selection;
        int beeps = 0;

        // While printing, only the head at index 0 is protected, as the other-line and last-line
        // cases show.
        EXPECT_EQ(removeSelectedFile(queue, c.printing, [&] { ++beeps; }), c.removed);

        // Every refusal beeps exactly once and every removal is silent.
        EXPECT_EQ(beeps, c.removed ? 0 : 1);
        EXPECT_EQ(shownOf(queue), c.left);
        EXPECT_EQ(view.lines, c.left);
        if (c.removed) {
            EXPECT_EQ(view.selection, -1) << "nothing stays selected";
            // The selection is cleared first, then the row is deleted.
            EXPECT_EQ(view.log, (std::vector<std::string>{
                                    "select -1", "delete " + std::to_string(c.selection)}));
        } else {
            EXPECT_EQ(view.selection, c.selection) << "a refusal changes nothing";
            EXPECT_TRUE(view.log.empty());
        }
    }
}

TEST(RemoveSelectedFile, beeps_when_the_queue_has_no_list) {
    // Built with no view, the queue has no selection to read, so removal is refused with a beep
    // and /a stays.
    FileQueue queue;
    queue.addToQueue({"/a"});
    int beeps = 0;
    EXPECT_FALSE(removeSelectedFile(queue, false, [&] { ++beeps; }));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(queue.size(), 1);
}

}  // namespace
