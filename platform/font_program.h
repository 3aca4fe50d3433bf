#pragma once

#include <QRawFont>

#include "platform/pdf_writer.h"

namespace platform {

/// The font file behind `font`, rebuilt from its tables, with the figures a PDF font
/// descriptor needs. `program` is empty when the font's tables cannot be read.
PdfWriter::Font embeddableFont(const QRawFont& font);

}  // namespace platform
