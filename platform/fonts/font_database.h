// The installed font faces as the screen's toolkit sees them, read from fontconfig: families,
// foundries and styles, and the face a font request resolves to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A face in a font file: the file and the face's index in it.
struct FaceFile {
    std::string path;
    unsigned index = 0;
    bool operator==(const FaceFile&) const = default;
};

/// What a font request resolved to: the face, and the family it goes by: the name asked for
/// as it was written, or the family fontconfig offered in its place; and the face's own weight
/// (100 to 900) and slant, which fall short of the request when the family has no such style.
struct MatchedFace {
    FaceFile file;
    std::string family;
    int weight = 400;
    bool italic = false;
};

/// The installed face for `family` (optionally "Family [foundry]") of `weight` (100 to 900)
/// and slant at `pixelSize`: the family's nearest style, or, when no such family is installed,
/// the first family fontconfig ranks for it (fixed-pitch faces first with `preferFixedPitch`).
/// Nothing when no face at all is installed.
std::optional<MatchedFace> matchFace(std::string_view family, int weight, bool italic,
                                     int pixelSize, bool preferFixedPitch);

/// The installed families by name, each with its foundry in brackets when it comes from more
/// than one, and the generic Serif, Sans Serif and Monospace.
std::vector<std::string> installedFamilies();

/// Adds the faces of the font file or collection `bytes` for this process only, found by
/// matchFace and read with readFontFile under the path it gives them. Returns the number of
/// faces added.
int addFontData(std::string bytes);

/// The bytes of font file `path`, one on disk or one addFontData added. False when it cannot
/// be read.
bool readFontFile(const std::string& path, std::string& bytes);

}  // namespace platform
