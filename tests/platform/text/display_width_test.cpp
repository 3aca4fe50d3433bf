/*
 * Checks the cell widths given to single characters by displayWidth and to grapheme clusters by
 * ClusterCells. ClusterCells is fed one character at a time, and each step says whether the
 * character starts a cluster and how many cells it adds. clusterCellsOf turns those steps into one
 * digit per cluster, so a case reads as the cluster widths in order. ClusterCells keeps state
 * between calls: reset() clears it, and tookAscii() records an ASCII character that never went
 * through next().
 */
#include "platform/text/display_width.h"

#include <gtest/gtest.h>

#include "platform/text/cluster_cells.h"

namespace {

// Each case pairs a character with its cells: 1 for ordinary letters and U+FFFD, 0 for combining
// marks, joiners, variation selectors and controls, and 2 for wide scripts and emoji. The "just
// outside" rows sit next to the edge of a zero or wide range and must give 1.
TEST(DisplayWidth, gives_the_cells_of_characters_of_each_kind) {
    struct Case {
        char32_t c;
        int cells;
    };
    const Case cases[] = {
        {U'a', 1},    {U' ', 1},     {U'~', 1},       {0x00E9, 1},  // é
        {0x0394, 1},  {0x0416, 1},   {0x2014, 1},     {0xFFFD, 1},  // Δ Ж — U+FFFD
        {0x0300, 0},  {0x0301, 0},   {0x036F, 0},     {0x200B, 0},  // marks, zero width
        {0x200D, 0},  {0xFE0F, 0},   {0x0591, 0},     {0xE0100, 0}, {0x0000, 0},  {0x001B, 0},
        {0x007F, 0},  {0x0085, 0},                                  // controls
        {0x1100, 2},  {0x3042, 2},   {0x4E2D, 2},     {0x9FFF, 2},  // wide scripts
        {0xAC00, 2},  {0xD7A3, 2},   {0xFF01, 2},     {0xFF60, 2},  {0x1F600, 2}, {0x20000, 2},
        {0x3134A, 2}, {0x0370, 1},   {0x11FF + 1, 1}, {0x303F, 1},  {0xD7A4, 1},  // just outside
        {0xFF61, 1},  {0x10FFFF, 1},
    };
    // The failure message prints the code point in hex, so a failing row can be found in the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(displayWidth(c.c), c.cells) << "U+" << std::hex << std::uint32_t(c.c);
}

}  // namespace

namespace {

// The clusters of `text` and the cells of each, as "cells" digits: "21" for a cluster of two
// cells and one of one.
std::string clusterCellsOf(const std::u32string& text) {
    // A fresh ClusterCells for each call, so no state carries from one case into the next.
    ClusterCells clusters;
    std::string out;
    for (char32_t c : text) {
        const ClusterCells::Step step = clusters.next(c);
        // A new cluster appends a '0', which the next line raises by the step's cells. A step that
        // continues a cluster raises the last digit instead. So the first character of `text` must
        // start a cluster, or out.back() has no digit to add to. Example: 'e' gives "1", and
        // U+0301 after it adds 0, leaving "1".
        if (step.startsCluster) out += '0';
        // Cells are added as an offset from '0', so each cluster's total must stay below ten to
        // remain a single digit.
        out.back() = char(out.back() + step.cells);
    }
    return out;
}

// Thai "12": U+0E01 with its above vowel U+0E34 makes one cluster of 1 cell, and U+0E19 with SARA
// AM U+0E33 makes one of 2. Three regional indicators give "21": the first two pair into a flag,
// and the third stands alone.
TEST(ClusterCells, gives_each_grapheme_cluster_the_cells_it_is_drawn_on) {
    struct Case {
        const char* what;
        std::u32string text;
        std::string cells;
    };
    const Case cases[] = {
        {"ASCII", U"ab", "11"},
        {"a letter with two marks", U"e\u0301\u0323x", "11"},
        {"Devanagari: a mark joins its letter", U"\u092E\u0902\u0917\u0941\u0932", "111"},
        {"Thai: above vowels join, SARA AM adds its cell", U"\u0E01\u0E34\u0E19\u0E33", "12"},
        {"a flag: two regional indicators, two cells", U"\U0001F1EF\U0001F1F5\U0001F1EB", "21"},
        {"an emoji sequence joined by ZWJ", U"\U0001F468\u200D\U0001F469\u200D\U0001F467a", "21"},
        {"an emoji with a skin tone", U"\U0001F44D\U0001F3FD", "2"},
        {"Hangul spelled in jamo", U"\u1100\u1161\u11A8", "2"},
        {"wide characters", U"\u4E2D\u6587", "22"},
        {"zero-width space and joiner on their own", U"a\u200Bb", "101"},
    };
    for (const Case& c : cases) EXPECT_EQ(clusterCellsOf(c.text), c.cells) << c.what;
}

// A lone regional indicator would pair with the next one into a flag. After reset() the next
// indicator starts its own cluster instead. tookAscii() leaves the state as if 'e' had gone
// through next(), so the combining acute that follows joins it with zero cells.
TEST(ClusterCells, starts_afresh_after_a_reset_and_after_ascii_taken_without_asking) {
    ClusterCells clusters;
    clusters.next(0x1F1EF);
    clusters.reset();
    EXPECT_TRUE(clusters.next(0x1F1F5).startsCluster);  // no flag across a line's start
    clusters.tookAscii(U'e');
    const ClusterCells::Step mark = clusters.next(0x0301);
    EXPECT_FALSE(mark.startsCluster);
    EXPECT_EQ(mark.cells, 0);
}

// U+110000 lies past the last Unicode code point and counts as drawing nothing. A private-use
// character (U+E000) and U+FFFD both draw.
TEST(ClusterCells, draws_nothing_of_controls_and_default_ignorable_characters) {
    for (char32_t c : {0x0000, 0x001B, 0x0085, 0x200B, 0x200D, 0xFE0F, 0xE0041, 0x110000})
        EXPECT_TRUE(drawsNothing(c)) << std::hex << std::uint32_t(c);
    for (char32_t c : {0x0041, 0x0301, 0x4E2D, 0xE000, 0xFFFD})
        EXPECT_FALSE(drawsNothing(c)) << std::hex << std::uint32_t(c);
}

}  // namespace
