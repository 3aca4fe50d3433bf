#pragma once

#include <cstdint>

/// Follows a run of characters and tells, for each, whether it starts a new grapheme cluster
/// (a user-perceived character: a base letter with its marks, a flag, an emoji sequence joined
/// by ZWJ) and how many cells of a fixed-pitch grid it adds to its cluster. A cluster takes the
/// cells of its first character; what joins it adds none, except a character that is drawn
/// beside it (the second half of a flag, a spacing vowel such as Thai SARA AM).
class ClusterCells {
  public:
    struct Step {
        bool startsCluster = true;
        int cells = 0;  ///< cells the character adds to its cluster
    };

    /// The step of `c`, the character after those given so far.
    Step next(char32_t c);
    /// Starts afresh: the next character starts a cluster (the start of a line).
    void reset() {
        m_previous = 0;
        m_state = 0;
    }
    /// Records that printable ASCII character `c` came next, without asking about it: such a
    /// character always starts a cluster of one cell, unless a prefix joins it.
    void tookAscii(char32_t c) {
        m_previous = c;
        m_state = 0;
    }

  private:
    char32_t m_previous = 0;   // 0: none since the start
    std::int32_t m_state = 0;  // the break state between the characters, as utf8proc keeps it
};

/// True for a character that is never drawn and takes no cell: a control or a default
/// ignorable one (joiners, ZWSP, variation selectors, tags).
bool drawsNothing(char32_t c);
