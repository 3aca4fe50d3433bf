/*
 * Tests PageNavigation, which keeps the page the preview shows and what layout passes have found
 * out about the page count. play() replays a session of steps: a user action, a pass result (pages
 * seen and whether the pass finished), a direct goTo, or forgetting the count. After each step it
 * checks the page, the count, whether a last-page request is waiting, and the label. The sessions
 * show that moves stay within the pages found so far, that LastPage waits for the count, and that
 * a page past the end is held until a count clamps it.
 */
#include "preview/page_navigation.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using A = PreviewAction;

// One step of a session: an action or what a layout pass found, then the state expected.
struct Step {
    // The kind chooses which call play makes; the pages field doubles as the goTo target.
    enum Kind { Act, Learn, GoTo, Forget } kind;
    A action = A::None;
    int pages = 0;  // Learn: pages seen; GoTo: the page
    bool complete = false;
    // page has no default, but every helper below sets it.
    int page;  // the page shown afterwards
    std::optional<int> count;
    bool waiting = false;
    const char* label = "";
};

// The helpers fill the aggregate in field order, giving each kind only the values it uses.
Step act(A a, int page, std::optional<int> count, bool waiting, const char* label) {
    return {Step::Act, a, 0, false, page, count, waiting, label};
}
Step learn(int pages, bool complete, int page, std::optional<int> count, bool waiting,
           const char* label) {
    return {Step::Learn, A::None, pages, complete, page, count, waiting, label};
}
Step goTo(int target, int page, std::optional<int> count, const char* label) {
    return {Step::GoTo, A::None, target, false, page, count, false, label};
}
Step forget(int page, const char* label) {
    return {Step::Forget, A::None, 0, false, page, std::nullopt, false, label};
}

void play(const std::vector<Step>& steps) {
    PageNavigation nav;
    int i = 0;
    for (const Step& s : steps) {
        // The trace numbers the steps from 1, so a failure names the step it happened at.
        SCOPED_TRACE(++i);
        switch (s.kind) {
            case Step::Act:
                nav.apply(s.action);
                break;
            case Step::Learn:
                nav.learn(s.pages, s.complete);
                break;
            case Step::GoTo:
                nav.goTo(s.pages);
                break;
            case Step::Forget:
                nav.forgetCount();
                break;
        }
        EXPECT_EQ(nav.page(), s.page);
        EXPECT_EQ(nav.pageCount(), s.count);
        EXPECT_EQ(nav.waitingForLastPage(), s.waiting);
        EXPECT_EQ(nav.label(), s.label);
    }
}

TEST(PageNavigation, moves_within_what_the_layout_passes_found) {
    // NextPage with nothing known stays on page 1; each incomplete learn lets NextPage go one page
    // further, but not beyond the pages seen. Once learn(12, true) gives the count, LastPage
    // reaches 12, moves stop at 1 and 12, and zooming leaves the page alone.
    play({
        act(A::NextPage, 1, std::nullopt, false, "Page 1 of ..."),  // nothing known yet
        learn(2, false, 1, std::nullopt, false, "Page 1 of ..."),   // page 2 has begun
        act(A::NextPage, 2, std::nullopt, false, "Page 2 of ..."),
        act(A::NextPage, 2, std::nullopt, false, "Page 2 of ..."),
        learn(3, false, 2, std::nullopt, false, "Page 2 of ..."),
        act(A::NextPage, 3, std::nullopt, false, "Page 3 of ..."),
        act(A::PreviousPage, 2, std::nullopt, false, "Page 2 of ..."),
        learn(12, true, 2, 12, false, "Page 2 of 12"),
        act(A::LastPage, 12, 12, false, "Page 12 of 12"),
        act(A::NextPage, 12, 12, false, "Page 12 of 12"),
        act(A::FirstPage, 1, 12, false, "Page 1 of 12"),
        act(A::PreviousPage, 1, 12, false, "Page 1 of 12"),
        act(A::ZoomIn, 1, 12, false, "Page 1 of 12"),
    });
}

TEST(PageNavigation, the_last_page_waits_for_the_count_and_any_other_move_cancels_that) {
    // LastPage before the count is known only sets waiting; an incomplete learn keeps it waiting,
    // and the complete learn(40) jumps to 40 and clears it. After forgetCount the page stays 40,
    // and PreviousPage cancels a new wait, so learn(50) leaves the page at 39.
    play({
        act(A::LastPage, 1, std::nullopt, true, "Page 1 of ..."),
        learn(2, false, 1, std::nullopt, true, "Page 1 of ..."),
        learn(40, true, 40, 40, false, "Page 40 of 40"),
        forget(40, "Page 40 of ..."),
        act(A::LastPage, 40, std::nullopt, true, "Page 40 of ..."),
        act(A::PreviousPage, 39, std::nullopt, false, "Page 39 of ..."),
        learn(50, true, 39, 50, false, "Page 39 of 50"),
    });
}

TEST(PageNavigation, a_page_past_the_end_is_brought_back_onto_the_listing) {
    // goTo(500) is held while the count is unknown; learn(31, true) pulls it to 31. goTo 0 gives 1
    // and goTo 99 gives 31. A later, shorter count of 4 pulls the page to 4, and a count of 0
    // gives page 1 and "No pages", where NextPage does nothing.
    play({
        goTo(500, 500, std::nullopt, "Page 500 of ..."),  // not known yet: the pass decides
        learn(31, true, 31, 31, false, "Page 31 of 31"),
        goTo(0, 1, 31, "Page 1 of 31"),
        goTo(99, 31, 31, "Page 31 of 31"),
        forget(31, "Page 31 of ..."),
        learn(4, true, 4, 4, false, "Page 4 of 4"),  // the file became shorter
        learn(0, true, 1, 0, false, "No pages"),
        act(A::NextPage, 1, 0, false, "No pages"),
    });
}

TEST(PageNavigation, reset_starts_over_on_page_one) {
    PageNavigation nav;
    nav.learn(9, true);
    nav.goTo(5);
    // The count of 9 and page 5 set above are both dropped by reset.
    nav.reset();
    EXPECT_EQ(nav.page(), 1);
    EXPECT_FALSE(nav.pageCount());
    // After reset only page one counts as known.
    EXPECT_EQ(nav.knownPages(), 1);
    // With no count the count label falls back to "of ...".
    EXPECT_EQ(nav.countLabel(), "of ...");
}

}  // namespace
