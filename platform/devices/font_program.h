// The faces a device prints in and the font programs a PDF embeds.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/fonts/font_database.h"
#include "platform/fonts/font_face.h"
#include "platform/pdf/pdf_writer.h"
#include "platform/printing/font_request.h"

namespace platform {

/// The face a font prints in: its glyphs and metrics, the names it goes by, and its program
/// ready to be embedded in a PDF, or why it cannot be.
struct EmbeddableFace {
    FontFace face;
    std::string family;                           ///< the family it was found under
    std::string style;                            ///< the face's style name
    std::shared_ptr<const PdfWriter::Font> font;  ///< null when the face cannot be embedded
    std::string problem;                          ///< why not, naming the face
    /// The request asks for bold (a weight of 600 or more) and the face is no heavier than
    /// medium, or for italic and the face is upright: the device makes up the difference.
    bool syntheticBold = false;
    bool syntheticSlant = false;
};

/// The face `lf` resolves to at `pixelSize` pixels, with its program: the installed face of
/// its family nearest its weight and slant, or a fixed-pitch face where the family is missing;
/// marked for a synthetic bold or slant where that face lacks what `lf` asks for.
/// A face read from a file with no TrueType or OpenType tables (a Type 1 file) is looked for
/// again among the TrueType and OpenType files of the same family and style, and taken from
/// there when one is installed.
EmbeddableFace embeddableFace(const FontRequest& lf, int pixelSize);

/// The installed TrueType or OpenType face that fontconfig ranks first for character `c`
/// among those with a glyph for it, fixed-pitch faces preferred; none when no installed face
/// has one.
std::optional<FaceFile> faceFileFor(char32_t c);

/// The face `file` names at `pixelSize` pixels, with its program, or why it cannot be
/// embedded.
EmbeddableFace embeddableFace(const FaceFile& file, double pixelSize);

/// Whether the regular face of `family` can be embedded in a PDF; the answer is kept for the
/// rest of the run.
bool familyEmbeddable(const std::string& family);

}  // namespace platform
