#pragma once

#include <QFont>
#include <QRawFont>
#include <memory>
#include <optional>
#include <string>

#include "platform/pdf/pdf_writer.h"

namespace platform {

/// The face a font prints in: its glyphs and metrics, and its program ready to be embedded in
/// a PDF, or why it cannot be.
struct EmbeddableFace {
    QRawFont raw;
    std::shared_ptr<const PdfWriter::Font> font;  ///< null when the face cannot be embedded
    std::string problem;                          ///< why not, naming the face
};

/// The face `request` resolves to, with its program. A face read from a file with no TrueType
/// or OpenType tables (a Type 1 file) is looked for again among the TrueType and OpenType
/// files of the same family and style, and taken from there when one is installed.
EmbeddableFace embeddableFace(const QFont& request);

/// A face in an installed font file: the file and the face's index in it.
struct FaceFile {
    std::string path;
    unsigned index = 0;
    bool operator==(const FaceFile&) const = default;
};

/// The installed TrueType or OpenType face that fontconfig ranks first for character `c`
/// among those with a glyph for it, fixed-pitch faces preferred; none when no installed face
/// has one.
std::optional<FaceFile> faceFileFor(char32_t c);

/// The face `file` names at `pixelSize` pixels, with its program, or why it cannot be
/// embedded.
EmbeddableFace embeddableFace(const FaceFile& file, double pixelSize);

/// Whether the regular face of `family` can be embedded in a PDF; the answer is kept for the
/// rest of the run.
bool familyEmbeddable(const QString& family);

}  // namespace platform
