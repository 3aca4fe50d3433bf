#pragma once

#include <QFont>
#include <QRawFont>
#include <memory>
#include <string>

#include "platform/pdf_writer.h"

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

/// Whether the regular face of `family` can be embedded in a PDF; the answer is kept for the
/// rest of the run.
bool familyEmbeddable(const QString& family);

}  // namespace platform
