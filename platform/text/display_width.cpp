/*
 * utf8proc's width of a character; 0 above U+10FFFF.
 */
#include "platform/text/display_width.h"

#include <utf8proc.h>

int displayWidth(char32_t c) {
    if (c > 0x10FFFF) return 0;
    return utf8proc_charwidth(utf8proc_int32_t(c));
}
