/*
 * Finds installed faces through fontconfig and makes programs a PDF can embed from them. The name
 * overload of embeddableFace matches a face, takes its program from its own tables, and, when
 * those hold no outlines, takes it from the family's closest TrueType or CFF file instead.
 * withFacts then keeps the program only when its facts can be read and allow embedding; otherwise
 * it records the reason as the face's problem. faceFileFor picks a file for a single character,
 * and the FaceFile overload loads one face from such a file. familyEmbeddable remembers, per
 * family, whether any of this succeeded.
 */
#include "platform/devices/font_program.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/pdf/font_subset.h"

namespace platform {

namespace {

// The program behind `face`, rebuilt from its tables; empty when it has no outline tables
// (a Type 1 or bitmap face).
std::string programOf(const FontFace& face) {
    // Tables the face lacks come back empty and are left out. Only a glyf or CFF table counts as
    // outlines.
    std::vector<FontTable> tables;
    bool outlines = false;
    for (const std::string& tag : pdfFontTables()) {
        std::string data = face.table(tag);
        if (data.empty()) continue;
        outlines = outlines || tag == "glyf" || tag == "CFF ";
        tables.push_back({tag, std::move(data)});
    }
    return outlines ? makeFontProgram(tables) : std::string();
}

struct PatternRelease {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetRelease {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetRelease {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The program of the installed TrueType or OpenType face of `familyName` that comes closest to
// `style` (the same name, else the nearest weight with the same slant); empty when there is
// none.
std::string programFromFiles(const std::string& familyName, const std::string& style,
                             int wantedWeight, bool italic) {
    // A family asked for with its foundry ("Nimbus Mono PS [urw]") keeps it in its name.
    std::string family = familyName;
    // Only a trailing " [..]" is cut, at its last occurrence: "Nimbus Mono PS [urw]" is listed as
    // "Nimbus Mono PS".
    if (!family.empty() && family.back() == ']' && family.find(" [") != std::string::npos)
        family.resize(family.rfind(" ["));
    std::unique_ptr<FcPattern, PatternRelease> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    std::unique_ptr<FcObjectSet, ObjectSetRelease> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetRelease> faces(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!faces) return {};

    std::string file;
    int index = 0;
    int best = INT_MAX;
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern* face = faces->fonts[i];
        FcChar8 *format = nullptr, *path = nullptr, *styleName = nullptr;
        int number = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        // Faces with no format or file are passed over. Weight and slant keep their regular and
        // roman defaults when missing.
        if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        const std::string kind(reinterpret_cast<const char*>(format));
        if (kind != "TrueType" && kind != "CFF") continue;
        FcPatternGetInteger(face, FC_INDEX, 0, &number);
        FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        // The weight gap in OpenType units, plus 1000 for a wrong slant, so slant outweighs any
        // weight gap. Wanting italic 700, a roman 700 scores 1000 and an italic 400 scores 300. A
        // face whose style name matches exactly scores -1 and wins.
        int distance = std::abs(FcWeightToOpenType(weight) - wantedWeight) +
                       ((slant != FC_SLANT_ROMAN) != italic ? 1000 : 0);
        if (FcPatternGetString(face, FC_STYLE, 0, &styleName) == FcResultMatch &&
            style == reinterpret_cast<const char*>(styleName))
            distance = -1;
        // A strict comparison keeps the first of equal faces in fontconfig's order.
        if (distance < best) {
            best = distance;
            file = reinterpret_cast<const char*>(path);
            index = number & 0xFFFF;  // the high bits number a variable font's instances
        }
    }
    std::string bytes;
    if (file.empty() || !readFontFile(file, bytes)) return {};
    return extractFace(bytes, unsigned(index));
}

// A PostScript-style name: the family and style with no blanks or delimiters.
std::string postScriptName(const EmbeddableFace& face) {
    // Family "Mono Sans" and style "Bold" give "MonoSansBold". A name with nothing left becomes
    // "Font".
    std::string name = face.family + face.style;
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) {
                                  // Drops spaces, control characters, bytes outside ASCII and
                                  // PostScript's delimiters.
                                  return c <= ' ' || c > '~' ||
                                         std::string("()<>[]{}/%#").find(c) != std::string::npos;
                              }),
               name.end());
    return name.empty() ? "Font" : name;
}

std::string shownName(const std::string& family, const std::string& style) {
    // Trimmed at both ends, so an empty style leaves just the family, and two empty parts give an
    // empty name.
    std::string name = family + ' ' + style;
    const size_t first = name.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t\n\r\f\v") - first + 1);
}

// `face` with `font` as its program once the program's facts are read and allow embedding;
// else with the reason, after `what`, in its problem.
EmbeddableFace withFacts(EmbeddableFace face, std::shared_ptr<PdfWriter::Font> font,
                         const std::string& what) {
    std::string why;
    // On failure the reader's reason follows `what`, making one message.
    const std::optional<FontFacts> facts = readFontFacts(font->program, why);
    if (!facts) {
        face.problem = what + why;
        return face;
    }
    if (!facts->embeddable) {
        face.problem = what + "its licence does not allow it";
        return face;
    }
    // Facts and name are set only here, just before the font is attached, so a returned face with
    // a font carries both.
    font->facts = *facts;
    font->name = postScriptName(face);
    face.font = std::move(font);
    return face;
}

// The bytes of font file `path`, shared by the faces read from them.
std::shared_ptr<const std::string> fileBytes(const std::string& path) {
    std::string bytes;
    if (!readFontFile(path, bytes)) return nullptr;
    return std::make_shared<const std::string>(std::move(bytes));
}

EmbeddableFace embeddableFace(const std::string& name, int weight, bool italic, int pixelSize,
                              bool preferFixedPitch) {
    EmbeddableFace face;
    pixelSize = std::max(1, pixelSize);
    if (const std::optional<MatchedFace> match =
            matchFace(name, weight, italic, pixelSize, preferFixedPitch)) {
        face.face = FontFace::fromData(fileBytes(match->file.path), match->file.index, pixelSize,
                                       match->family);
        face.family = match->family;
        face.style = face.face.styleName();
        // Bold or italic is synthesised only when it is asked for and the matched face lacks it:
        // 600 or heavier asked, 500 or lighter matched.
        face.syntheticBold = weight >= 600 && match->weight <= 500;
        face.syntheticSlant = italic && !match->italic;
    }
    auto font = std::make_shared<PdfWriter::Font>();
    font->program = programOf(face.face);
    // A readable face with no outline tables is replaced by the closest outline face of its
    // family. Its face, family and style then come from that program, so the glyphs measured match
    // the glyphs embedded.
    if (font->program.empty() && face.face.isValid()) {
        font->program = programFromFiles(face.family, face.style, weight, italic);
        FontFace other;
        if (!font->program.empty())
            other = FontFace::fromData(std::make_shared<const std::string>(font->program), 0,
                                       face.face.pixelSize());
        if (other.isValid()) {
            face.face = other;
            face.family = other.familyName();
            face.style = other.styleName();
        } else {
            // A program that does not load as a face is dropped, which reports the problem below.
            font->program.clear();
        }
    }
    font->shownName = shownName(face.family, face.style);
    const std::string what = "the font " + font->shownName + " cannot be embedded: ";
    // Callers tell an embeddable face by a non-null font; a face ending here has none, only a
    // problem.
    if (font->program.empty()) {
        face.problem = what + "it has no TrueType or OpenType outlines";
        return face;
    }
    return withFacts(std::move(face), std::move(font), what);
}

}  // namespace

EmbeddableFace embeddableFace(const FontRequest& lf, int pixelSize) {
    // The face name is a fixed array that may lack a terminator, so strnlen bounds it. Weights
    // from 600 up are asked as bold and the rest as normal, preferring fixed pitch.
    return embeddableFace(std::string(lf.faceName, strnlen(lf.faceName, sizeof lf.faceName)),
                          lf.weight >= 600 ? kWeightBold : kWeightNormal, lf.italic != 0, pixelSize,
                          true);
}

std::optional<FaceFile> faceFileFor(char32_t c) {
    // Asks for monospace faces that hold `c`. After substitution, FcFontSort without trimming
    // lists all faces in order of preference.
    std::unique_ptr<FcPattern, PatternRelease> pattern(FcPatternCreate());
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(c));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);  // the pattern keeps its own reference
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetRelease> faces(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!faces) return std::nullopt;
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern* face = faces->fonts[i];
        FcCharSet* has = nullptr;
        FcChar8 *format = nullptr, *path = nullptr;
        // A sorted face need not hold `c`, so its own charset is checked; the first TrueType or
        // CFF face that has it wins.
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, FcChar32(c)) ||
            FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        const std::string kind(reinterpret_cast<const char*>(format));
        if (kind != "TrueType" && kind != "CFF") continue;
        int index = 0;
        FcPatternGetInteger(face, FC_INDEX, 0, &index);
        // The low 16 bits, as programFromFiles keeps them, so a variable font's instance maps to
        // its face.
        return FaceFile{reinterpret_cast<const char*>(path), unsigned(index & 0xFFFF)};
    }
    return std::nullopt;
}

// Unlike the name overload, no other file is tried. A face that cannot be extracted and read is
// named by its path in the problem.
EmbeddableFace embeddableFace(const FaceFile& file, double pixelSize) {
    EmbeddableFace face;
    auto font = std::make_shared<PdfWriter::Font>();
    std::string bytes;
    if (readFontFile(file.path, bytes)) font->program = extractFace(bytes, file.index);
    if (!font->program.empty())
        face.face =
            FontFace::fromData(std::make_shared<const std::string>(font->program), 0, pixelSize);
    face.family = face.face.familyName();
    face.style = face.face.styleName();
    font->shownName = face.face.isValid() ? shownName(face.family, face.style) : file.path;
    const std::string what = "the font " + font->shownName + " cannot be embedded: ";
    if (!face.face.isValid()) {
        face.problem = what + "it cannot be read";
        return face;
    }
    return withFacts(std::move(face), std::move(font), what);
}

bool familyEmbeddable(const std::string& family) {
    // Per family, for the whole process. The lock guards only the map, so two threads may check
    // one new family at once; emplace keeps the first result stored.
    static std::mutex lock;
    static std::unordered_map<std::string, bool> known;
    {
        const std::lock_guard<std::mutex> hold(lock);
        auto found = known.find(family);
        if (found != known.end()) return found->second;
    }
    // Tested at normal weight, upright, 12 pixels and without preferring fixed pitch.
    const bool embeddable = embeddableFace(family, kWeightNormal, false, 12, false).font != nullptr;
    const std::lock_guard<std::mutex> hold(lock);
    known.emplace(family, embeddable);
    return embeddable;
}

}  // namespace platform
