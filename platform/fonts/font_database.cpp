/*
 * Keeps a process-wide copy of fontconfig's installed faces as a tree of family, foundry, style
 * and pixel size, built on first use. It matches font requests against that tree by weighted
 * distance scores. matchFace splits an optional "[foundry]" off the name, and firstWithFile takes
 * the best-scoring family repeatedly until one has a face file. When the named family yields
 * nothing, fontconfig's ranked fallback families are tried in order. addFontData registers font
 * data held in memory with both fontconfig and the tree, under a made-up path that readFontFile
 * resolves. Every public function holds databaseLock while it touches the tree or the stored data.
 */
#include "platform/fonts/font_database.h"

#include <fontconfig/fontconfig.h>
// fcfreetype.h needs fontconfig.h before it
#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "platform/system/files.h"

namespace platform {

namespace {

// The installed faces as the screen's toolkit keeps them: a family (one name, any case) has
// foundries, a foundry has styles, and a style has a face file for each size it comes in, or
// one for every size when it is scalable. The sizes of a scalable style go under this mark.
constexpr int kSmoothScalable = 0xFFFF;
// Each path built from this prefix ends in the count of stored fonts, so every addFontData call
// gets a new path.
constexpr const char kMemoryPrefix[] = ":memory-font/";

enum Slant { Normal = 0, Italic = 1, Oblique = 2 };

struct StyleKey {
    // One of Slant's values, kept as int to match StyleKey's other fields.
    int slant = Normal;
    int weight = 400;
    int stretch = 100;
    bool operator==(const StyleKey&) const = default;
};

// A size of kSmoothScalable stands for every size of a scalable style.
struct Size {
    int pixelSize = kSmoothScalable;
    std::optional<FaceFile> file;  // none for the generic families
};

struct Style {
    StyleKey key;
    std::string name;
    bool smoothScalable = true;
    std::vector<Size> sizes;

    // Linear search: a style holds only the few bitmap sizes it was listed with.
    Size* size(int pixelSize) {
        for (Size& s : sizes)
            if (s.pixelSize == pixelSize) return &s;
        return nullptr;
    }
};

struct Foundry {
    std::string name;
    std::vector<Style> styles;
};

struct Family {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<Foundry> foundries;
};

// ASCII lower-casing byte by byte; this is the key form for m_families.
std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool sameText(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

// The faces added for this process, by the path they were given.
std::map<std::string, std::string>& memoryFonts() {
    // Keyed by the made-up ":memory-font/N" path; the bytes live for the rest of the process.
    static std::map<std::string, std::string> fonts;
    return fonts;
}

// Linear interpolation from fontconfig's weight constants onto the 100 to 1000 scale, with integer
// division truncating. A weight halfway between FC_WEIGHT_LIGHT and FC_WEIGHT_NORMAL gives 350.
// Weights above FC_WEIGHT_ULTRABLACK give 1000.
int weightFromFontconfig(int w) {
    auto range = [w](int fcLow, int fcHigh, int low, int high) {
        return low + ((w - fcLow) * (high - low)) / (fcHigh - fcLow);
    };
    if (w <= FC_WEIGHT_THIN) return 100;
    if (w <= FC_WEIGHT_ULTRALIGHT) return range(FC_WEIGHT_THIN, FC_WEIGHT_ULTRALIGHT, 100, 200);
    if (w <= FC_WEIGHT_LIGHT) return range(FC_WEIGHT_ULTRALIGHT, FC_WEIGHT_LIGHT, 200, 300);
    if (w <= FC_WEIGHT_NORMAL) return range(FC_WEIGHT_LIGHT, FC_WEIGHT_NORMAL, 300, 400);
    if (w <= FC_WEIGHT_MEDIUM) return range(FC_WEIGHT_NORMAL, FC_WEIGHT_MEDIUM, 400, 500);
    if (w <= FC_WEIGHT_DEMIBOLD) return range(FC_WEIGHT_MEDIUM, FC_WEIGHT_DEMIBOLD, 500, 600);
    if (w <= FC_WEIGHT_BOLD) return range(FC_WEIGHT_DEMIBOLD, FC_WEIGHT_BOLD, 600, 700);
    if (w <= FC_WEIGHT_ULTRABOLD) return range(FC_WEIGHT_BOLD, FC_WEIGHT_ULTRABOLD, 700, 800);
    if (w <= FC_WEIGHT_BLACK) return range(FC_WEIGHT_ULTRABOLD, FC_WEIGHT_BLACK, 800, 900);
    if (w <= FC_WEIGHT_ULTRABLACK) return range(FC_WEIGHT_BLACK, FC_WEIGHT_ULTRABLACK, 900, 1000);
    return 1000;
}

// Starts fontconfig, whose configuration and caches then go with the process, as the toolkit
// lets them go: what the configuration keeps of its parse is otherwise never freed.
void initFontconfig() {
    // FcInit runs on every call, while FcFini is registered at exit only once.
    FcInit();
    static std::once_flag release;
    std::call_once(release, [] { std::atexit([] { FcFini(); }); });
}

// The families, kept in order of their names as the toolkit keeps them (case aside).
class Database {
  public:
    Database() {
        initFontconfig();
        std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetCreate(),
                                                                            FcObjectSetDestroy);
        // The same properties as the toolkit lists: fontconfig hands the faces over in an
        // order that depends on them, and the order decides which of two equal files wins.
        for (const char* p : {FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FILE,
                              FC_INDEX, FC_LANG, FC_CHARSET, FC_FOUNDRY, FC_SCALABLE, FC_PIXEL_SIZE,
                              FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY})
            FcObjectSetAdd(objects.get(), p);
        std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                        FcPatternDestroy);
        // An empty pattern lists every installed face.
        FcFontSet* fonts = FcFontList(nullptr, pattern.get(), objects.get());
        if (fonts) {
            for (int i = 0; i < fonts->nfont; ++i) addPattern(fonts->fonts[i]);
            FcFontSetDestroy(fonts);
        }
        // The generic families, with no file of their own.
        for (const char* name : {"Serif", "Sans Serif", "Monospace"})
            for (int slant : {Normal, Italic, Oblique})
                add(name, "", "", StyleKey{slant, 400, 100}, true, 0, std::nullopt);
    }

    void addPattern(FcPattern* pattern) {
        FcChar8* value = nullptr;
        // A face without a family name is not recorded.
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &value) != FcResultMatch) return;
        const std::string family = reinterpret_cast<const char*>(value);
        std::string familyLang;
        if (FcPatternGetString(pattern, FC_FAMILYLANG, 0, &value) == FcResultMatch)
            familyLang = reinterpret_cast<const char*>(value);
        // Defaults used when the pattern lacks a property, since FcPatternGetInteger leaves the
        // variable untouched on a miss.
        int slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL, index = 0;
        FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(pattern, FC_WIDTH, 0, &width);
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
        FcChar8 *file = nullptr, *foundry = nullptr, *style = nullptr;
        FcPatternGetString(pattern, FC_FILE, 0, &file);
        FcPatternGetString(pattern, FC_FOUNDRY, 0, &foundry);
        FcPatternGetString(pattern, FC_STYLE, 0, &style);
        FcBool scalable = FcTrue;
        FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable);
        double pixelSize = 0;
        // Only bitmap faces have a pixel size. Scalable ones keep 0, which add() turns into
        // kSmoothScalable.
        if (!scalable) FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixelSize);

        StyleKey key;
        key.slant = slant == FC_SLANT_ITALIC    ? Italic
                    : slant == FC_SLANT_OBLIQUE ? Oblique
                                                : Normal;
        key.weight = weightFromFontconfig(weight);
        // Clamped so an odd width value from fontconfig cannot put an extreme stretch into the
        // distance in bestStyle.
        key.stretch = std::clamp(width, 1, 4000);
        const FaceFile face{file ? reinterpret_cast<const char*>(file) : "", unsigned(index)};
        const std::string foundryName = foundry ? reinterpret_cast<const char*>(foundry) : "";
        const std::string styleName = style ? reinterpret_cast<const char*>(style) : "";
        add(family, styleName, foundryName, key, scalable, int(pixelSize), face);

        // More family names are subfamilies with a style of their own, or other names for
        // the family.
        for (int k = 1; FcPatternGetString(pattern, FC_FAMILY, k, &value) == FcResultMatch; ++k) {
            const std::string other = reinterpret_cast<const char*>(value);
            std::string otherStyle = styleName, otherLang = familyLang;
            if (FcPatternGetString(pattern, FC_STYLE, k, &value) == FcResultMatch)
                otherStyle = reinterpret_cast<const char*>(value);
            if (FcPatternGetString(pattern, FC_FAMILYLANG, k, &value) == FcResultMatch)
                otherLang = reinterpret_cast<const char*>(value);
            // Same language with a different style name: a subfamily, recorded as its own family.
            // Otherwise the name becomes an alias of the first family, added once whatever its
            // case.
            if (familyLang == otherLang && otherStyle != styleName) {
                add(other, otherStyle, foundryName, key, scalable, int(pixelSize), face);
            } else if (Family* f = find(family); f && !other.empty()) {
                if (std::none_of(f->aliases.begin(), f->aliases.end(),
                                 [&](const std::string& a) { return sameText(a, other); }))
                    f->aliases.push_back(other);
            }
        }
    }

    Family* find(std::string_view name) {
        const std::string key = folded(name);
        auto found = m_families.find(key);
        return found == m_families.end() ? nullptr : &found->second;
    }

    std::map<std::string, Family>& families() { return m_families; }

  private:
    // Finds or makes the family, foundry, style and size in turn, so repeated faces merge rather
    // than duplicate. The family keeps the first spelling of its name.
    void add(const std::string& family, const std::string& styleName, const std::string& foundry,
             const StyleKey& key, bool scalable, int pixelSize,
             const std::optional<FaceFile>& file) {
        // operator[] creates the family on first sight of its folded name.
        Family& f = m_families[folded(family)];
        if (f.name.empty()) f.name = family;
        Foundry* found = nullptr;
        for (Foundry& candidate : f.foundries)
            if (sameText(candidate.name, foundry)) {
                found = &candidate;
                break;
            }
        if (!found) found = &f.foundries.emplace_back(Foundry{foundry, {}});
        Style* style = nullptr;
        for (Style& s : found->styles) {
            const bool match =
                !styleName.empty() && !s.name.empty() ? s.name == styleName : s.key == key;
            if (match) {
                style = &s;
                break;
            }
        }
        if (!style) style = &found->styles.emplace_back(Style{key, styleName, true, {}});
        // The last face listed decides whether the style is scalable.
        style->smoothScalable = scalable;
        const int size = pixelSize ? pixelSize : kSmoothScalable;
        Size* s = style->size(size);
        if (!s) s = &style->sizes.emplace_back(Size{size, std::nullopt});
        s->file = file;  // the last file listed for a style wins
    }

    std::map<std::string, Family> m_families;  // by folded name
};

// The database and the added faces are used under this lock.
std::mutex& databaseLock() {
    static std::mutex lock;
    return lock;
}

// The database, read from fontconfig on first use.
Database& database() {
    static std::unique_ptr<Database> db;
    // Built on first use. Callers hold databaseLock, which guards this check too.
    if (!db) db = std::make_unique<Database>();
    return *db;
}

struct Choice {
    const Family* family = nullptr;
    const Foundry* foundry = nullptr;
    const Style* style = nullptr;
    const Size* size = nullptr;
};

// The distance is a tenth of the weight gap, plus the stretch gap, plus 0x1000 when one slant is
// normal and the other not, or 1 for italic against oblique. For weight 700 italic: Regular (400,
// normal) scores 30 + 0x1000, Bold Oblique (700, oblique) scores 1, so Bold Oblique wins.
const Style& bestStyle(const Foundry& foundry, const StyleKey& key) {
    size_t best = 0;
    // With no styles, `best` stays 0.
    int distance = 0xFFFF;
    for (size_t i = 0; i < foundry.styles.size(); ++i) {
        const Style& s = foundry.styles[i];
        // The first style with the smallest distance wins ties.
        int d = std::abs((key.weight - s.key.weight) / 10);
        if (key.stretch != 0 && s.key.stretch != 0) d += std::abs(key.stretch - s.key.stretch);
        if (key.slant != s.key.slant)
            d += key.slant != Normal && s.key.slant != Normal ? 0x0001 : 0x1000;
        if (d < distance) {
            best = i;
            distance = d;
        }
    }
    return foundry.styles[best];
}

// The foundry and style of `family` that come closest; the score, lower for closer.
unsigned bestFoundry(unsigned score, const Family& family, std::string_view foundryName,
                     const StyleKey& key, int pixelSize, Choice& choice) {
    choice.foundry = nullptr;
    choice.style = nullptr;
    choice.size = nullptr;
    for (const Foundry& foundry : family.foundries) {
        if (!foundryName.empty() && !sameText(foundry.name, foundryName)) continue;
        const Style& style = bestStyle(foundry, key);
        const Size* size = nullptr;
        int px = -1;
        for (const Size& s : style.sizes)
            if (s.pixelSize == pixelSize) size = &s, px = s.pixelSize;
        // The scalable entry stands in for the exact size, and px takes the requested size, so it
        // adds nothing to the score.
        if (!size && style.smoothScalable) {
            for (const Size& s : style.sizes)
                if (s.pixelSize == kSmoothScalable) size = &s, px = pixelSize;
        }
        if (!size) {
            unsigned distance = ~0u;
            for (const Size& s : style.sizes) {
                // Smaller sizes cost one more than larger ones. Asked for 12 with 10 and 14 on
                // offer, 10 costs 3 and 14 costs 2, so 14 is taken.
                const unsigned d = s.pixelSize < pixelSize ? unsigned(pixelSize - s.pixelSize + 1)
                                                           : unsigned(s.pixelSize - pixelSize);
                if (d < distance) distance = d, size = &s;
            }
            if (!size) continue;
            px = size->pixelSize;
        }
        unsigned thisScore = 0;
        // A style that is not exactly the one asked for costs more than any size difference.
        if (!(key == style.key)) thisScore += 0x2000;
        if (!style.smoothScalable && px != size->pixelSize) thisScore += 0x1000;
        // Adds the pixel gap: taking 14 for 12 adds 2.
        if (px != pixelSize) thisScore += unsigned(std::abs(px - pixelSize));
        if (thisScore < score) {
            score = thisScore;
            choice.foundry = &foundry;
            choice.style = &style;
            choice.size = size;
        }
    }
    return score;
}

// The family named `name` (or with it as another name) and its closest style; families in
// `passed` are left out.
std::optional<Choice> match(Database& db, std::string_view name, std::string_view foundry,
                            const StyleKey& key, int pixelSize,
                            const std::vector<const Family*>& passed) {
    std::optional<Choice> result;
    unsigned score = ~0u;
    for (const auto& [folded, family] : db.families()) {
        if (std::find(passed.begin(), passed.end(), &family) != passed.end()) continue;
        // An empty name matches every family, as does a match on any alias, ignoring case.
        const bool named = name.empty() || sameText(family.name, name) ||
                           std::any_of(family.aliases.begin(), family.aliases.end(),
                                       [&](const std::string& a) { return sameText(a, name); });
        if (!named || family.foundries.empty()) continue;
        Choice test;
        test.family = &family;
        unsigned newScore = bestFoundry(score, family, foundry, key, pixelSize, test);
        // When no foundry of the requested name is chosen, or none beats the score so far, the
        // family is scored again with any foundry.
        if (!test.foundry && !foundry.empty())
            newScore = bestFoundry(score, family, {}, key, pixelSize, test);
        if (newScore < score) {
            score = newScore;
            result = test;
        }
        // A score under 10 means the right style and a size within a few pixels, so the rest of
        // the families are not searched.
        if (newScore < 10) break;
    }
    return result;
}

// The families fontconfig ranks for `family` in that slant, fixed-pitch faces first when the
// family is missing; `family` itself left out.
std::vector<std::string> fallbackFamilies(const std::string& family, int slant, bool fixed) {
    std::vector<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return names;
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8*>(family.c_str());
    // The family is put first in the pattern so fontconfig ranks it and its substitutes highest.
    FcPatternAdd(pattern, FC_FAMILY, value, FcTrue);
    FcPatternAddInteger(pattern, FC_SLANT,
                        slant == Italic    ? FC_SLANT_ITALIC
                        : slant == Oblique ? FC_SLANT_OBLIQUE
                                           : FC_SLANT_ROMAN);
    // Skipped for an empty family name. matchFace never calls this with one.
    if (!family.empty()) {
        // The system's language, so that fontconfig ranks the faces for it first.
        FcPattern* dummy = FcPatternCreate();
        FcDefaultSubstitute(dummy);
        FcChar8* lang = nullptr;
        if (FcPatternGetString(dummy, FC_LANG, 0, &lang) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, lang);
        FcPatternDestroy(dummy);
    }
    if (fixed) {
        value.u.s = reinterpret_cast<const FcChar8*>("monospace");
        // A weak binding ranks monospace faces ahead of those that match only the default
        // families.
        FcPatternAddWeak(pattern, FC_FAMILY, value, FcTrue);
    }
    // Configuration substitutions come before default filling, the order fontconfig expects for a
    // pattern used in matching.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    // With trimming off, every installed face is returned in ranked order.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) return names;
    // Names are deduplicated ignoring case, with the requested family marked as seen so it is
    // never offered as its own fallback.
    std::vector<std::string> seen{folded(family)};
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch) continue;
        const std::string n = reinterpret_cast<const char*>(name);
        if (std::find(seen.begin(), seen.end(), folded(n)) != seen.end()) continue;
        seen.push_back(folded(n));
        names.push_back(n);
    }
    FcFontSetDestroy(set);
    return names;
}

// The first of `name`'s families and styles that has a face file.
std::optional<MatchedFace> firstWithFile(Database& db, std::string_view name,
                                         std::string_view foundry, const StyleKey& key,
                                         int pixelSize) {
    // Each family returned without a file, a generic one for instance, is left out of the next
    // search. The loop therefore ends once every named family has been tried.
    std::vector<const Family*> passed;
    while (const std::optional<Choice> c = match(db, name, foundry, key, pixelSize, passed)) {
        if (c->size && c->size->file)
            return MatchedFace{*c->size->file, std::string(name), c->style->key.weight,
                               c->style->key.slant != Normal};
        passed.push_back(c->family);
    }
    return std::nullopt;
}

}  // namespace

std::optional<MatchedFace> matchFace(std::string_view family, int weight, bool italic,
                                     int pixelSize, bool preferFixedPitch) {
    const std::lock_guard<std::mutex> hold(databaseLock());
    Database& db = database();
    // "Family [foundry]" names the foundry too.
    std::string name(family), foundry;
    // "Times [Adobe]" gives name "Times" and foundry "Adobe": open is 6, close is 12, and the
    // space before '[' is dropped too.
    const size_t open = name.find('['), close = name.rfind(']');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        foundry = name.substr(open + 1, close - open - 1);
        name = name.substr(0, open > 0 && name[open - 1] == ' ' ? open - 1 : open);
    }
    const StyleKey key{italic ? Italic : Normal, weight, 100};
    if (auto found = firstWithFile(db, name, foundry, key, pixelSize)) {
        // The caller's full string, foundry part included, is reported as the family.
        found->family = std::string(family);
        return found;
    }
    if (!family.empty())
        for (const std::string& fallback :
             fallbackFamilies(std::string(family), key.slant, preferFixedPitch))
            if (auto found = firstWithFile(db, fallback, {}, key, pixelSize)) return found;
    return std::nullopt;
}

std::vector<std::string> installedFamilies() {
    const std::lock_guard<std::mutex> hold(databaseLock());
    std::vector<std::string> names;
    for (const auto& [folded, family] : database().families()) {
        if (family.foundries.empty()) continue;
        // A family from one foundry is listed by name alone. Several foundries are each listed as
        // "Family [Foundry]", the form matchFace reads back.
        if (family.foundries.size() == 1) {
            names.push_back(family.name);
            continue;
        }
        for (const Foundry& foundry : family.foundries)
            names.push_back(foundry.name.empty() ? family.name
                                                 : family.name + " [" + foundry.name + "]");
    }
    return names;
}

int addFontData(std::string bytes) {
    const std::lock_guard<std::mutex> hold(databaseLock());
    initFontconfig();
    // The application font set may not exist yet. Adding a file to it, even one that does not
    // exist, is done only so that a second look finds the set.
    FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!set) {
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(":/non-existent"));
        set = FcConfigGetFonts(nullptr, FcSetApplication);
        if (!set) return 0;
    }
    const std::string path = kMemoryPrefix + std::to_string(memoryFonts().size());
    auto& stored = memoryFonts()[path];
    // The bytes are stored before parsing, since FreeType reads from this buffer and readFontFile
    // hands it out later under `path`.
    stored = std::move(bytes);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 0;
    int added = 0;
    // Starts at one so face 0 is read. Face 0 then reports how many faces the data holds, and
    // every face of a collection is added.
    int count = 1;
    for (int id = 0; id < count; ++id) {
        FT_Face face = nullptr;
        // Data FreeType cannot parse ends the loop. The count of faces added so far is returned, 0
        // when none.
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(stored.data()),
                               FT_Long(stored.size()), id, &face) != 0)
            break;
        count = int(face->num_faces);
        // The pattern records `path` and the face index as its file, so matches lead back to the
        // stored bytes.
        FcPattern* pattern = FcFreeTypeQueryFace(
            face, reinterpret_cast<const FcChar8*>(path.c_str()), unsigned(id), nullptr);
        FT_Done_Face(face);
        if (!pattern) break;
        database().addPattern(pattern);
        // The pattern goes into the tree and then into fontconfig's application set.
        FcFontSetAdd(set, pattern);
        ++added;
    }
    FT_Done_FreeType(library);
    return added;
}

// In-memory fonts are looked up under the lock. A path not found there is read from disk after the
// lock is released.
bool readFontFile(const std::string& path, std::string& bytes) {
    {
        const std::lock_guard<std::mutex> hold(databaseLock());
        auto found = memoryFonts().find(path);
        if (found != memoryFonts().end()) {
            bytes = found->second;
            return true;
        }
    }
    return readWholeFile(path, bytes);
}

}  // namespace platform
