/*
 * Places characters that are not printable ASCII. On a listing line, a character the font lacks is
 * drawn from a fallback face found through faceFileFor, and the result is cached per character.
 * The face itself is loaded through embeddableFace, and the result is cached per file. Both caches
 * record failures too, so each lookup runs only once.
 */
#include "platform/devices/character_faces.h"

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
            // Loaded at the size of its first use, at least one pixel. A file that yields no
            // embeddable font is stored as -1 and never read again.
            EmbeddableFace loaded = embeddableFace(*file, std::max(1.0, pixelSize));
            int added = -1;
            if (loaded.font) {
                m_faces.push_back({loaded.face, loaded.family, std::move(loaded.font)});
                added = int(m_faces.size()) - 1;
            }
            face = m_facesByFile.emplace(key, added).first;
        }
        index = face->second;
    }
    m_fallbackOf.emplace(c, index);
    return index;
}

GlyphPlacement CharacterFaces::place(const FontFace& font, double size, double monoAdvance,
                                     char32_t c, bool cells) {
    GlyphPlacement place;
    place.glyph = std::uint16_t(font.glyphIndex(c));
    double own = font.advance(place.glyph);
    // A control or other character never drawn is no missing glyph.
    if (cells && place.glyph == 0 && !drawsNothing(c)) {
        const int fallback = fallbackFor(c, size);
        if (fallback >= 0) {
            const FontFace& face = m_faces[size_t(fallback)].face;
            const std::uint32_t glyph = face.glyphIndex(c);
            if (glyph != 0) {
                place.glyph = std::uint16_t(glyph);
                place.fallback = fallback;
                // A fallback face keeps its first size, so its advance is scaled to this em:
                // loaded at 20, used at 40, an advance of 10 becomes 20.
                const double scale = face.pixelSize() > 0 ? size / face.pixelSize() : 1;
                own = face.advance(glyph) * scale;
            }
        }
        place.missing = place.fallback < 0;
    }
    // On cells in a fixed-pitch font, a character two cells wide at a pitch of 10 advances 20,
    // whatever its face's own advance.
    place.advance = cells && monoAdvance > 0 ? displayWidth(c) * monoAdvance : own;
    return place;
}

}  // namespace platform
