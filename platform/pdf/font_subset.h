#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What a PDF font descriptor needs to know of an sfnt font program (TrueType outlines in
/// glyf, or CFF outlines in an OpenType file), read from its tables. Figures in font units.
struct FontFacts {
    bool cff = false;  ///< outlines in a CFF table rather than glyf
    int unitsPerEm = 1000;
    int ascent = 800;
    int descent = -200;
    int capHeight = 700;
    int bbox[4] = {0, -200, 1000, 800};
    int italicAngle = 0;  ///< degrees, negative when slanted to the right
    bool fixedPitch = false;
    bool italic = false;
    bool embeddable = true;   ///< the licence lets the outlines go into a printed document
    bool subsettable = true;  ///< the licence lets a part of the font go in, not only all of it
};

/// One table of a font program: its four-letter tag and its bytes.
struct FontTable {
    std::string tag;
    std::string data;
};

/// The tags of the tables a PDF can use from a font program, or a program needs to be read
/// again (character map, names).
std::vector<std::string> pdfFontTables();

/// A font program made of `tables`: the sfnt header, one record per table, then the tables,
/// each padded to four bytes.
std::string makeFontProgram(const std::vector<FontTable>& tables);

/// The facts of the sfnt font `program`; nothing, with the reason in `error`, when it is not a
/// font with the tables a PDF needs (a damaged or truncated file, a bitmap-only font).
std::optional<FontFacts> readFontFacts(std::string_view program, std::string& error);

/// Face `index` of `file`, a font file or a font collection, as a font program of its own
/// made of the tables pdfFontTables() names; empty when the file holds no such face.
std::string extractFace(std::string_view file, unsigned index);

/// A font program cut down to the glyphs a document uses.
struct FontSubset {
    std::string program;
    /// The glyph number in `program` of each glyph asked for, in the order asked.
    std::vector<std::uint16_t> glyphs;
};

/// `program` cut down to `glyphs` (and glyph 0, which every font keeps), without hinting and
/// without the tables a PDF viewer does not read. With `whole`, the whole program with every
/// glyph in its place. Nothing, with the reason in `error`, when the program cannot be cut.
std::optional<FontSubset> subsetFont(std::string_view program,
                                     const std::vector<std::uint16_t>& glyphs, bool whole,
                                     std::string& error);

}  // namespace platform
