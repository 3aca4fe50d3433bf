/*
 * Tests LayoutTable, which places child entries from specs that are computed into four 16-bit
 * edges. Each attachment either names another entry and one of its edges, or holds a negative
 * fixed-size code whose distance is scaled by the dialog base units. Entry 0 holds the client
 * rectangle given to setClientRect, and layoutPass computes entries in index order and returns
 * placements for the children. The file also drives computeEntry directly, checks table growth in
 * addEntry, and checks the rounding in dialogBaseUnits.
 */
#include "layout/layout_table.h"

#include <gtest/gtest.h>

using namespace layout;

namespace {

// The main frame's two children: the status pane along the bottom, the list above it.
const LayoutSpec kStatusPane{{kFixedTop, 0, 0, 0}, {8, kLeft, kBottom, kRight}};
// The list's bottom copies entry 1's top, so the list ends where the status pane begins. The
// status pane's fixed top is measured from its own bottom, which is copied from entry 0 in the
// same step.
const LayoutSpec kListBox{{0, 0, 1, 0}, {kTop, kLeft, kTop, kRight}};

// Builds edges in the order top, left, bottom, right, matching LayoutEntry::edge.
std::array<std::int16_t, 4> Edges(int top, int left, int bottom, int right) {
    return {std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

}  // namespace

TEST(LayoutTable, main_frame_children_fill_a_640_by_400_client_area) {
    LayoutTable table(2, {8, 16});
    table.addEntry(kStatusPane);
    table.addEntry(kListBox);
    table.setClientRect(0, 0, 640, 400);
    // The false argument means not minimised; with true, no placements are returned.
    const auto placements = table.layoutPass(false);

    ASSERT_EQ(placements.size(), 2u);
    // The status pane's top is 400 - 8 * 16 / 8 = 384, giving a strip 16 pixels high along the
    // bottom.
    EXPECT_EQ(table.entry(1).edge, Edges(384, 0, 400, 640));
    // The bottom 384 is entry 1's top, which is already computed because entries are computed in
    // index order.
    EXPECT_EQ(table.entry(2).edge, Edges(0, 0, 384, 640));
    // Placements start at entry 1; the client-area entry 0 gets none.
    EXPECT_EQ(placements[0].index, 1);
    EXPECT_EQ(placements[0].y, 384);
    EXPECT_EQ(placements[0].height, 16);
    EXPECT_EQ(placements[1].width, 640);
    EXPECT_EQ(placements[1].height, 384);
}

TEST(LayoutTable, fixed_size_codes_measure_from_the_opposite_edge_in_16_bit_arithmetic) {
    struct Case {
        const char* name;
        std::int16_t code;
        std::int16_t dist;
        BaseUnits units;
        std::array<std::int16_t, 4> expected;
    };
    // The client area is (top 10, left 20, bottom 110, right 220); each case copies all four
    // edges and then applies one fixed-size code.
    const Case cases[] = {
        {"right 3 units of 7 px is 21/4 = 5", kFixedRight, 3, {7, 16}, Edges(10, 20, 110, 25)},
        {"left from right", kFixedLeft, 8, {8, 16}, Edges(10, 204, 110, 220)},
        {"bottom from top", kFixedBottom, 4, {8, 16}, Edges(10, 20, 18, 220)},
        {"top from bottom", kFixedTop, 16, {8, 16}, Edges(78, 20, 110, 220)},
        {"negative product truncates toward zero",
         kFixedRight,
         -3,
         {1, 16},
         Edges(10, 20, 110, 20)},
        {"product keeps its low 16 bits",
         kFixedBottom,
         4096,
         {8, 32},
         Edges(10, 20, 10, 220)},  // 4096 * 32 = 0x20000 -> 0
        // Standing in the right attachment, it neither copies nor computes the right edge.
        {"unknown negative code does nothing", -5, 9, {8, 16}, Edges(10, 20, 110, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutEntry> entries(2);
        entries[0].edge = Edges(10, 20, 110, 220);
        LayoutSpec attachments{{0, 0, 0, 0}, {kTop, kLeft, kBottom, kRight}};
        // Puts each code in the slot of the edge it computes. The unknown -5 falls through to
        // kRight.
        const int edge = c.code == kFixedTop      ? kTop
                         : c.code == kFixedLeft   ? kLeft
                         : c.code == kFixedBottom ? kBottom
                                                  : kRight;
        attachments.attach[size_t(edge)] = c.code;
        attachments.dist[size_t(edge)] = c.dist;
        entries[1].attachments = attachments;
        // Vertical codes scale by cy / 8 and horizontal codes by cx / 4. For example, top from
        // bottom is 110 - 16 * 16 / 8 = 78, and left from right is 220 - 8 * 8 / 4 = 204.
        computeEntry(entries, 1, c.units);
        EXPECT_EQ(entries[1].edge, c.expected);
    }
}

TEST(LayoutTable, a_fixed_code_in_another_attachment_still_computes_its_own_edge) {
    std::vector<LayoutEntry> entries(2);
    entries[0].edge = Edges(0, 0, 100, 200);
    // -4 (right) standing in the top attachment: right = left + 8 * 8 / 4, top stays copied.
    entries[1].attachments = {{kFixedRight, 0, 0, 0}, {8, kLeft, kBottom, kRight}};
    entries[1].edge = Edges(55, 0, 0, 0);
    // The right edge becomes left 0 + 8 * 8 / 4 = 16. The top slot holds a code, not an entry, so
    // it keeps the 55 set above.
    computeEntry(entries, 1, {8, 16});
    EXPECT_EQ(entries[1].edge, Edges(55, 0, 100, 16));
}

TEST(LayoutTable, a_spec_naming_a_later_entry_reads_its_edges_from_the_previous_pass) {
    LayoutTable table(2, {8, 16});
    table.addEntry({{2, 0, 2, 0}, {kTop, kLeft, kBottom, kRight}});  // follows entry 2
    table.addEntry(kListBox);
    table.setClientRect(0, 0, 300, 200);

    // On this first pass entry 2 is still zero when entry 1 reads it, because entries are computed
    // in index order.
    table.layoutPass(false);
    // Entry 2 (a full copy of the client area vertically) was still zero when entry 1 read it.
    EXPECT_EQ(table.entry(1).edge, Edges(0, 0, 0, 300));
    EXPECT_EQ(table.entry(2).edge, Edges(0, 0, 0, 300));  // bottom = top of entry 1

    // After the resize, entry 1 copies entry 2's edges from the last pass. Those were taken from
    // entry 1's zero top, so the pair stays at zero height.
    table.setClientRect(0, 0, 300, 250);
    table.layoutPass(false);
    EXPECT_EQ(table.entry(1).edge, Edges(0, 0, 0, 300));
}

TEST(LayoutTable, minimised_or_childless_frames_get_no_placements) {
    LayoutTable empty(2, {8, 16});
    empty.setClientRect(0, 0, 100, 100);
    // A table with no children returns no placements even when not minimised.
    EXPECT_TRUE(empty.layoutPass(false).empty());

    LayoutTable table(2, {8, 16});
    table.addEntry(kStatusPane);
    table.setClientRect(0, 0, 100, 100);
    table.layoutPass(false);
    table.setClientRect(0, 0, 0, 0);
    // With the minimised flag, the children keep the edges from the earlier pass.
    EXPECT_TRUE(table.layoutPass(true).empty());
    EXPECT_EQ(table.entry(1).edge, Edges(84, 0, 100, 100));  // unchanged while minimised
    EXPECT_EQ(table.entry(0).edge, Edges(0, 0, 0, 0));       // the client area is refreshed
}

TEST(LayoutTable, a_third_child_grows_the_table_to_exactly_four_entries_keeping_the_others) {
    LayoutTable table(2, {8, 16});
    table.setClientRect(0, 0, 640, 400);
    table.addEntry(kStatusPane);
    table.addEntry(kListBox);
    // Capacity counts entry 0 as well as the two children.
    EXPECT_EQ(table.capacity(), 3);
    const auto before1 = table.entry(1).edge;
    const auto before2 = table.entry(2).edge;

    EXPECT_EQ(table.addEntry({{0, 0, 0, kFixedRight}, {kTop, kLeft, kBottom, 40}}), 3);
    EXPECT_EQ(table.capacity(), 4);
    EXPECT_EQ(table.entry(1).edge, before1);
    EXPECT_EQ(table.entry(2).edge, before2);
    // The right edge is 0 + 40 * 8 / 4 = 80, and it is already computed when addEntry returns,
    // with no layout pass.
    EXPECT_EQ(table.entry(3).edge, Edges(0, 0, 400, 80));
}

// cx is the width divided by 52, rounded half up: 390 / 52 = 7.5 gives 8, and 389 / 52 gives 7. cy
// is the height passed through unchanged.
TEST(LayoutTable, dialog_base_units_round_the_average_letter_width) {
    EXPECT_EQ(dialogBaseUnits(52 * 7, 16).cx, 7);
    EXPECT_EQ(dialogBaseUnits(52 * 7 + 26, 16).cx, 8);  // 7.5 rounds up
    EXPECT_EQ(dialogBaseUnits(52 * 7 + 25, 16).cx, 7);
    EXPECT_EQ(dialogBaseUnits(52 * 7, 17).cy, 17);
}
