#include "platform/text/display_width.h"

#include <gtest/gtest.h>

namespace {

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
    for (const Case& c : cases)
        EXPECT_EQ(displayWidth(c.c), c.cells) << "U+" << std::hex << std::uint32_t(c.c);
}

}  // namespace
