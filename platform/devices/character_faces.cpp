#include "platform/devices/character_faces.h"

#include <QList>
#include <QString>
#include <algorithm>

#include "platform/devices/font_program.h"
#include "platform/text/cluster_cells.h"
#include "platform/text/display_width.h"

namespace platform {

int CharacterFaces::fallbackFor(char32_t c, double pixelSize) {
    auto known = m_fallbackOf.find(c);
    if (known != m_fallbackOf.end()) return known->second;
    int index = -1;
    if (const std::optional<FaceFile> file = faceFileFor(c)) {
        const auto key = std::make_pair(file->path, file->index);
        auto face = m_facesByFile.find(key);
        if (face == m_facesByFile.end()) {
            EmbeddableFace loaded = embeddableFace(*file, std::max(1.0, pixelSize));
            int added = -1;
            if (loaded.font) {
                m_faces.push_back({loaded.raw, std::move(loaded.font)});
                added = int(m_faces.size()) - 1;
            }
            face = m_facesByFile.emplace(key, added).first;
        }
        index = face->second;
    }
    m_fallbackOf.emplace(c, index);
    return index;
}

GlyphPlacement CharacterFaces::place(const QRawFont& font, double size, double monoAdvance,
                                     char32_t c, bool cells) {
    const QString text = QString::fromUcs4(&c, 1);
    QList<quint32> glyphs = font.glyphIndexesForString(text);
    GlyphPlacement place;
    place.glyph = std::uint16_t(glyphs.isEmpty() ? 0 : glyphs.front());
    QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{place.glyph});
    double own = advances.isEmpty() ? 0 : advances.front().x();
    // A control or other character never drawn is no missing glyph.
    if (cells && place.glyph == 0 && !drawsNothing(c)) {
        const int fallback = fallbackFor(c, size);
        if (fallback >= 0) {
            const QRawFont& raw = m_faces[size_t(fallback)].raw;
            glyphs = raw.glyphIndexesForString(text);
            const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.front();
            if (glyph != 0) {
                place.glyph = std::uint16_t(glyph);
                place.fallback = fallback;
                advances = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
                const double scale = raw.pixelSize() > 0 ? size / raw.pixelSize() : 1;
                own = advances.isEmpty() ? 0 : advances.front().x() * scale;
            }
        }
        place.missing = place.fallback < 0;
    }
    place.advance = cells && monoAdvance > 0 ? displayWidth(c) * monoAdvance : own;
    return place;
}

}  // namespace platform
