#include "platform/devices/device_font.h"

#include <QFont>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

QRawFont rawFontFor(const FontRequest& lf, int pixelSize) {
    return QRawFont::fromFont(deviceQFont(lf, pixelSize));
}

}  // namespace

QFont deviceQFont(const FontRequest& lf, int pixelSize) {
    QFont font(
        QString::fromLatin1(lf.faceName, qsizetype(strnlen(lf.faceName, sizeof lf.faceName))));
    font.setStyleHint(QFont::TypeWriter, QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setWeight(lf.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.italic != 0);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

int deviceEmSize(const FontRequest& lf, int resolution) {
    const int largest = 20 * resolution;
    return std::clamp(std::abs(lf.height == 0 ? 12 * resolution / 72 : lf.height), 1,
                      std::max(1, largest));
}

QRawFont deviceFont(const FontRequest& lf, int resolution) {
    const int em = deviceEmSize(lf, resolution);
    QRawFont raw = rawFontFor(lf, em);
    if (lf.height > 0 && raw.isValid()) {
        const double cell = raw.ascent() + raw.descent();
        if (cell > 0) raw = rawFontFor(lf, std::max(1, int(std::lround(em * em / cell))));
    }
    return raw;
}

TextMetrics deviceFontMetrics(const QRawFont& font) {
    TextMetrics m;
    m.height = int(std::lround(font.ascent()) + std::lround(font.descent()));
    m.internalLeading = std::max(0, m.height - int(std::lround(font.pixelSize())));
    m.externalLeading = std::max(0, int(std::lround(font.leading())));
    m.aveCharWidth = std::max(1, int(std::lround(font.averageCharWidth())));
    return m;
}

}  // namespace platform
