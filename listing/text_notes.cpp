#include "listing/listing_context.h"

namespace {

std::string counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::vector<std::string> textNotesText(const TextNotes& notes) {
    std::vector<std::string> out;
    if (!notes.guessedEncoding.empty())
        out.push_back("read as " + notes.guessedEncoding +
                      ", a guess; --encoding=NAME reads it in another encoding");
    if (notes.cut > 0)
        out.push_back(counted(notes.cut, "line was cut at the column's edge",
                              "lines were cut at the column's edge") +
                      (notes.cut == 1 ? "; --wrap prints it whole" : "; --wrap prints them whole"));
    if (notes.leftOut > 0)
        out.push_back(
            counted(notes.leftOut, "character outside ASCII was left out",
                    "characters outside ASCII were left out") +
            (notes.leftOut == 1 ? "; --encoding=auto prints it" : "; --encoding=auto prints them"));
    if (notes.replaced > 0)
        out.push_back(counted(notes.replaced, "byte sequence that is not valid in the encoding was",
                              "byte sequences that are not valid in the encoding were") +
                      " printed as U+FFFD");
    if (notes.controls > 0)
        out.push_back(counted(notes.controls, "control character was", "control characters were") +
                      " printed as a control picture");
    if (notes.noGlyph > 0)
        out.push_back(counted(notes.noGlyph, "character had", "characters had") +
                      " no glyph in any installed font and printed as a box");
    return out;
}
