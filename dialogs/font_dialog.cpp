#include "dialogs/font_dialog.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

#include "dialogs/font_selection.h"

QFont DialogFontOf(const platform::LogFont& lf, const QString& styleName) {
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

platform::LogFont LogFontOf(const QFont& font, int dpi) {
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

unsigned FontTypeOf(const QFont& font) {
    return FontTypeOf(font.weight(), font.italic());
}
