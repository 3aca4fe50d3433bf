// The listing font in the font dialog: the dialog itself, and the font request
// (height in display pixels) as a QFont and back.
#pragma once

#include <QFont>
#include <QFontDialog>
#include <QString>

#include "platform/printing/font_request.h"

class QFontDialog;

/// The font the dialog starts on: `font`'s face, its height in display pixels (a negative
/// height is the character height, a positive one the cell height), and the style
/// `styleName` ("Bold Italic") when the record has no weight of its own.
QFont dialogFontOf(const platform::FontRequest& font, const QString& styleName);

/// The record of the font chosen, with its height in pixels of a display of `dpi`, negative
/// (character height), and weight, slant, pitch and face (cut to 31 characters).
platform::FontRequest fontRequestOf(const QFont& font, int dpi);

/// The font-type bits of the font chosen: bold, italic, regular.
unsigned fontTypeOf(const QFont& font);

/// The font dialog for the listing font: it offers the scalable fonts (what the PDF renderer
/// can embed), starts on `initial`, and leaves out the underline and strike-out effects,
/// which listings are never printed with.
/// Leaves in `dialog`'s family list only the families whose faces can be embedded in a printed
/// document, now and whenever the dialog fills the list again.
void offerOnlyEmbeddableFamilies(QFontDialog& dialog);

class ListingFontDialog : public QFontDialog {
  public:
    explicit ListingFontDialog(const QFont& initial, QWidget* parent = nullptr);
};
