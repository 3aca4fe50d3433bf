// A face of a font program at a pixel size, read with FreeType: metrics, glyphs, advances and
// tables, in pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct FT_FaceRec_;

namespace platform {

/// A face of a font file or program, unhinted, at a pixel size. Metrics and advances are the
/// face's design figures scaled to the size and kept in 26.6 fixed point, as the font engine of
/// the screen's toolkit measures them, so that text laid out with them stands where it stands
/// on screen. Copies share the loaded face; a face is used by one thread at a time.
class FontFace {
  public:
    FontFace() = default;

    /// Face `index` of the font file or program `bytes` at `pixelSize` pixels; an invalid face
    /// when FreeType cannot read it. `familyName` is the family it was found under, when it
    /// was: a PostScript face with "symbol" in it looks for Latin-1 characters in the symbol
    /// area too.
    static FontFace fromData(std::shared_ptr<const std::string> bytes, unsigned index,
                             double pixelSize, std::string_view familyName = {});

    bool isValid() const { return m_face != nullptr; }
    /// The same face at `pixelSize` pixels.
    FontFace withPixelSize(double pixelSize) const;

    double pixelSize() const { return m_pixelSize; }
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    double leading() const { return m_leading; }
    double averageCharWidth() const { return m_averageWidth; }

    /// The glyph of character `c`; 0 when the face has none.
    std::uint32_t glyphIndex(char32_t c) const;
    /// The advance of `glyph` in pixels.
    double advance(std::uint32_t glyph) const;
    /// The bytes of table `tag` (four letters); empty when the face has none.
    std::string table(std::string_view tag) const;

    /// The family and style names the face gives itself.
    std::string familyName() const;
    std::string styleName() const;
    /// Whether the face calls itself bold, italic.
    bool bold() const;
    bool italic() const;
    /// The bytes the face was read from and its index in them.
    const std::string& data() const;
    unsigned index() const;

  private:
    struct Loaded;
    void measure();
    /// The loaded face set to this face's size.
    ::FT_FaceRec_* sized() const;

    std::shared_ptr<Loaded> m_face;
    double m_pixelSize = 0;
    double m_ascent = 0;
    double m_descent = 0;
    double m_leading = 0;
    double m_averageWidth = 0;
};

}  // namespace platform
