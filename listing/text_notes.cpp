/*
 * Turns the counts of a TextNotes into one sentence per kind of note. Each sentence names the
 * command-line option or Options dialog setting that changes the outcome, chosen by the wording.
 */
#include "listing/listing_context.h"

namespace {

std::string counted(std::uint64_t n, const char* one, const char* many) {
    // The singular is used only for exactly 1; callers pass only positive counts.
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The way to change what a note is about, on the command line or in the Options dialog.
struct Remedies {
    const char* encoding;  // reads a file in another encoding
    const char* wrap;      // prints long lines whole
    const char* decode;    // prints characters outside ASCII
};

constexpr Remedies kCommandLine{"--encoding=NAME", "--wrap", "--encoding=auto"};
constexpr Remedies kWindow{"Encoding in Options", "Wrap Long Lines in Options",
                           "Encoding in Options"};

}  // namespace

std::vector<std::string> textNotesText(const TextNotes& notes, NoteWording wording) {
    // Any wording other than Window gets the command-line remedies.
    const Remedies& remedy = wording == NoteWording::Window ? kWindow : kCommandLine;
    // The pronoun agrees with the cut count: one cut line gives "prints it whole".
    const std::string them = notes.cut == 1 ? " prints it whole" : " prints them whole";
    std::vector<std::string> out;
    // Sentences come in a fixed order, and a zero count gives none. For example, cut = 1 alone
    // gives "1 line was cut at the column's edge; --wrap prints it whole".
    if (!notes.guessedEncoding.empty())
        out.push_back("read as " + notes.guessedEncoding + ", a guess; " + remedy.encoding +
                      " reads it in another encoding");
    if (notes.cut > 0)
        out.push_back(counted(notes.cut, "line was cut at the column's edge",
                              "lines were cut at the column's edge") +
                      "; " + remedy.wrap + them);
    if (notes.leftOut > 0)
        out.push_back(counted(notes.leftOut, "character outside ASCII was left out",
                              "characters outside ASCII were left out") +
                      "; " + remedy.decode + (notes.leftOut == 1 ? " prints it" : " prints them"));
    // Invalid sequences and missing glyphs have no remedy to name, so their sentences only state
    // what was printed.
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
