#include "platform/devices/font_program.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/pdf/font_subset.h"
#include "platform/system/files.h"

namespace platform {

namespace {

// The program behind `raw`, rebuilt from its tables; empty when it has no outline tables
// (a Type 1 or bitmap face).
std::string programOf(const QRawFont& raw) {
    std::vector<FontTable> tables;
    bool outlines = false;
    for (const std::string& tag : pdfFontTables()) {
        const QByteArray data = raw.fontTable(tag.c_str());
        if (data.isEmpty()) continue;
        outlines = outlines || tag == "glyf" || tag == "CFF ";
        tables.push_back({tag, std::string(data.constData(), size_t(data.size()))});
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

// The program of the installed TrueType or OpenType face of `family` that comes closest to
// `style` (the same name, else the nearest weight with the same slant); empty when there is
// none.
std::string programFromFiles(const QRawFont& raw) {
    // A family asked for with its foundry ("Nimbus Mono PS [urw]") keeps it in its name.
    QString name = raw.familyName();
    if (name.endsWith(QLatin1Char(']')) && name.contains(QLatin1String(" [")))
        name.truncate(name.lastIndexOf(QLatin1String(" [")));
    const QByteArray family = name.toUtf8();
    const QByteArray style = raw.styleName().toUtf8();
    std::unique_ptr<FcPattern, PatternRelease> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.constData()));
    std::unique_ptr<FcObjectSet, ObjectSetRelease> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetRelease> faces(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!faces) return {};

    const bool italic = raw.style() != QFont::StyleNormal;
    std::string file;
    int index = 0;
    int best = INT_MAX;
    for (int i = 0; i < faces->nfont; ++i) {
        FcPattern* face = faces->fonts[i];
        FcChar8 *format = nullptr, *path = nullptr, *styleName = nullptr;
        int number = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        const std::string kind(reinterpret_cast<const char*>(format));
        if (kind != "TrueType" && kind != "CFF") continue;
        FcPatternGetInteger(face, FC_INDEX, 0, &number);
        FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        int distance = std::abs(FcWeightToOpenType(weight) - raw.weight()) +
                       ((slant != FC_SLANT_ROMAN) != italic ? 1000 : 0);
        if (FcPatternGetString(face, FC_STYLE, 0, &styleName) == FcResultMatch &&
            style == reinterpret_cast<const char*>(styleName))
            distance = -1;
        if (distance < best) {
            best = distance;
            file = reinterpret_cast<const char*>(path);
            index = number & 0xFFFF;  // the high bits number a variable font's instances
        }
    }
    std::string bytes;
    if (file.empty() || !readWholeFile(file, bytes)) return {};
    return extractFace(bytes, unsigned(index));
}

// A PostScript-style name: the family and style with no blanks or delimiters.
std::string postScriptName(const QRawFont& raw) {
    std::string name = (raw.familyName() + raw.styleName()).toStdString();
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) {
                                  return c <= ' ' || c > '~' ||
                                         std::string("()<>[]{}/%#").find(c) != std::string::npos;
                              }),
               name.end());
    return name.empty() ? "Font" : name;
}

// `face` with `font` as its program once the program's facts are read and allow embedding;
// else with the reason, after `what`, in its problem.
EmbeddableFace withFacts(EmbeddableFace face, std::shared_ptr<PdfWriter::Font> font,
                         const std::string& what) {
    std::string why;
    const std::optional<FontFacts> facts = readFontFacts(font->program, why);
    if (!facts) {
        face.problem = what + why;
        return face;
    }
    if (!facts->embeddable) {
        face.problem = what + "its licence does not allow it";
        return face;
    }
    font->facts = *facts;
    font->name = postScriptName(face.raw);
    face.font = std::move(font);
    return face;
}

}  // namespace

EmbeddableFace embeddableFace(const QFont& request) {
    EmbeddableFace face;
    face.raw = QRawFont::fromFont(request);
    auto font = std::make_shared<PdfWriter::Font>();
    font->program = programOf(face.raw);
    if (font->program.empty() && face.raw.isValid()) {
        font->program = programFromFiles(face.raw);
        QRawFont other;
        if (!font->program.empty())
            other.loadFromData(QByteArray(font->program.data(), qsizetype(font->program.size())),
                               face.raw.pixelSize(), face.raw.hintingPreference());
        if (other.isValid())
            face.raw = other;
        else
            font->program.clear();
    }
    font->shownName =
        (face.raw.familyName() + QLatin1Char(' ') + face.raw.styleName()).trimmed().toStdString();
    const std::string what = "the font " + font->shownName + " cannot be embedded: ";
    if (font->program.empty()) {
        face.problem = what + "it has no TrueType or OpenType outlines";
        return face;
    }
    return withFacts(std::move(face), std::move(font), what);
}

std::optional<FaceFile> faceFileFor(char32_t c) {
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
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, FcChar32(c)) ||
            FcPatternGetString(face, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        const std::string kind(reinterpret_cast<const char*>(format));
        if (kind != "TrueType" && kind != "CFF") continue;
        int index = 0;
        FcPatternGetInteger(face, FC_INDEX, 0, &index);
        return FaceFile{reinterpret_cast<const char*>(path), unsigned(index & 0xFFFF)};
    }
    return std::nullopt;
}

EmbeddableFace embeddableFace(const FaceFile& file, double pixelSize) {
    EmbeddableFace face;
    auto font = std::make_shared<PdfWriter::Font>();
    std::string bytes;
    if (readWholeFile(file.path, bytes)) font->program = extractFace(bytes, file.index);
    if (!font->program.empty())
        face.raw.loadFromData(QByteArray(font->program.data(), qsizetype(font->program.size())),
                              pixelSize, QFont::PreferNoHinting);
    font->shownName = face.raw.isValid()
                          ? (face.raw.familyName() + QLatin1Char(' ') + face.raw.styleName())
                                .trimmed()
                                .toStdString()
                          : file.path;
    const std::string what = "the font " + font->shownName + " cannot be embedded: ";
    if (!face.raw.isValid()) {
        face.problem = what + "it cannot be read";
        return face;
    }
    return withFacts(std::move(face), std::move(font), what);
}

bool familyEmbeddable(const QString& family) {
    static QHash<QString, bool> known;
    auto found = known.constFind(family);
    if (found != known.constEnd()) return *found;
    QFont font(family);
    font.setPixelSize(12);
    const bool embeddable = embeddableFace(font).font != nullptr;
    known.insert(family, embeddable);
    return embeddable;
}

}  // namespace platform
