#pragma once

/// How many cells of a fixed-pitch grid character `c` takes on a printed line, as utf8proc
/// gives it for the Unicode version it knows: 2 for the wide characters of East Asian scripts
/// and the emoji shown wide, 0 for combining marks, joiners, other characters that join the
/// one before them and controls, 1 for the rest.
int displayWidth(char32_t c);
