#include "listing/listing_context.h"

namespace {

std::string counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<std::string> textNotesText(const TextNotes& notes) {
    std::vector<std::string> out;
    if (notes.leftOut > 0)
        out.push_back(counted(notes.leftOut, "character outside ASCII was left out",
                              "characters outside ASCII were left out") +
                      "; --encoding=utf-8 prints them");
    if (notes.replaced > 0)
        out.push_back(counted(notes.replaced, "byte sequence that is not UTF-8 was",
                              "byte sequences that are not UTF-8 were") +
                      " printed as U+FFFD");
    if (notes.noGlyph > 0)
        out.push_back(counted(notes.noGlyph, "character had", "characters had") +
                      " no glyph in any installed font and printed as a box");
    return out;
}
