#include "platform/text/cluster_cells.h"

#include <utf8proc.h>

#include "platform/text/display_width.h"

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Characters that change the look of the cluster they join without taking a cell of their
// own, though their code points are wide or spacing when they stand alone: the emoji skin
// tones, and the vowels and final consonants of Hangul syllables spelled in jamo.
bool drawnInside(char32_t c) {
    return (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x1160 && c <= 0x11FF) ||
           (c >= 0xD7B0 && c <= 0xD7FF);
}

}  // namespace

ClusterCells::Step ClusterCells::next(char32_t c) {
    Step step;
    // With no state kept yet, utf8proc takes the class of the character before from it.
    step.startsCluster =
        m_previous == 0 || utf8proc_grapheme_break_stateful(utf8proc_int32_t(m_previous),
                                                            utf8proc_int32_t(c), &m_state);
    const char32_t before = m_previous;
    m_previous = c;
    if (step.startsCluster) {
        step.cells = displayWidth(c);
    } else {
        step.cells = before == kZeroWidthJoiner || drawnInside(c) ? 0 : displayWidth(c);
    }
    return step;
}

bool drawsNothing(char32_t c) {
    if (c > 0x10FFFF) return true;
    const utf8proc_property_t* property = utf8proc_get_property(utf8proc_int32_t(c));
    return property->ignorable || property->category == UTF8PROC_CATEGORY_CC;
}
