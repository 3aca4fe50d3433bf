// Which face each character of a printed line comes from, shared by the PDF and the screen
// device contexts so that the preview draws every character as the printer does.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/fonts/font_face.h"
#include "platform/pdf/pdf_writer.h"

namespace platform {

/// How a character outside printable ASCII is drawn in a font: its glyph, in the font itself
/// or in a fallback face, and its advance in device units.
struct GlyphPlacement {
    std::uint16_t glyph = 0;
    double advance = 0;
    int fallback = -1;     ///< index of the fallback face; -1 for the font itself
    bool missing = false;  ///< no installed face has it: the font's .notdef box
};

/// One character of a listing line as a device context drew it: the cell it stands on (device
/// units from the line's start), the face it came from (-1 the font itself, else a fallback
/// face of the context's CharacterFaces) and its glyph in that face (0 for one outlined as a
/// box, or none).
struct DrawnCharacter {
    double x = 0;
    int fallback = -1;
    std::uint16_t glyph = 0;
};

/// The fallback faces characters come from when a font has no glyph for them, found through
/// fontconfig once per character and loaded once per face file, and the rule that places a
/// character. Listing lines are drawn on cells: a character the font lacks comes from a
/// fallback face that can be embedded, and in a fixed-pitch font every character advances by
/// its cells times the font's own advance. Other text (the heading) takes the font's own glyph,
/// its box where it has none, at its own advance.
class CharacterFaces {
  public:
    /// A fallback face: the face at the size it was first needed, its family, and its
    /// program.
    struct Face {
        FontFace face;
        std::string family;
        std::shared_ptr<const PdfWriter::Font> program;
    };

    /// How `c` (outside printable ASCII) is drawn in `font`, whose em is `size` device units and
    /// whose printable ASCII characters all advance by `monoAdvance` (0 when they differ);
    /// `cells` for a listing line.
    GlyphPlacement place(const FontFace& font, double size, double monoAdvance, char32_t c,
                         bool cells);

    /// Fallback face `index`, as GlyphPlacement::fallback names it.
    const Face& face(int index) const { return m_faces[size_t(index)]; }

  private:
    /// The fallback face for `c`, found on its first use; -1 when no installed face that can
    /// be embedded has it.
    int fallbackFor(char32_t c, double pixelSize);

    std::vector<Face> m_faces;
    std::unordered_map<char32_t, int> m_fallbackOf;                 // by character; -1: none
    std::map<std::pair<std::string, unsigned>, int> m_facesByFile;  // by file; -1: unusable
};

}  // namespace platform
