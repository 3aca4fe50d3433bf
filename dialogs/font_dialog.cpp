#include "dialogs/font_dialog.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "dialogs/font_selection.h"

namespace {

// The dialog's effects are the group of its check boxes; the sample beside them is the group
// that holds the line edit. Both are told apart by what they hold, not by their titles, which
// are translated.
void hideEffects(QFontDialog& dialog) {
    QGroupBox* effects = nullptr;
    QGroupBox* sample = nullptr;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) effects = group;
        if (!group->findChildren<QLineEdit*>().isEmpty()) sample = group;
    }
    if (!effects) return;
    if (sample && sample != effects) sample->setMinimumHeight(effects->sizeHint().height());
    effects->hide();
}

}  // namespace

ListingFontDialog::ListingFontDialog(const QFont& initial, QWidget* parent) : QFontDialog(parent) {
    setOption(QFontDialog::ScalableFonts);
    setCurrentFont(initial);
    hideEffects(*this);
}

QFont dialogFontOf(const platform::LogFont& lf, const QString& styleName) {
    // The dialog lists real families: start it on the one the face resolves to, which is
    // the one printed ("Courier New" is often another metric-compatible family).
    QFont font(QFontInfo(QFont(QString::fromUtf8(lf.faceName))).family());
    font.setPixelSize(std::max(1, std::abs(lf.height)));
    if (lf.weight > 0) {
        font.setWeight(QFont::Weight(std::clamp(lf.weight, 100, 900)));
        font.setItalic(lf.italic != 0);
    } else {
        font.setStyleName(styleName);
        font.setBold(styleName.contains(QLatin1String("Bold")));
        font.setItalic(styleName.contains(QLatin1String("Italic")));
    }
    return font;
}

platform::LogFont logFontOf(const QFont& font, int dpi) {
    platform::LogFont lf;
    int pixels = font.pixelSize();
    if (pixels <= 0) pixels = int(std::lround(font.pointSizeF() * dpi / 72.0));
    lf.height = -pixels;
    lf.weight = font.weight();
    lf.italic = font.italic() ? 1 : 0;
    if (QFontInfo(font).fixedPitch()) lf.pitchAndFamily = platform::kFixedPitch;
    lf.setFaceName(font.family().toStdString());
    return lf;
}

unsigned fontTypeOf(const QFont& font) {
    return fontTypeOf(font.weight(), font.italic());
}
