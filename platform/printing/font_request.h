// What a listing asks of a font, before any device has chosen one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

/// Font weights of a font request.
constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;

/// A font request: the face, size, weight and slant a font should have, independent of any
/// device. Heights are in whichever unit the holder says (points in the settings, device
/// units once scaled for a device); negative means character height, positive cell height.
struct FontRequest {
    int height = 0;
    int width = 0;
    int weight = 0;
    std::uint8_t italic = 0;
    bool fixedPitch = false;
    char faceName[32] = {};

    /// Sets the face name, cut to the 31 characters the request holds.
    void setFaceName(std::string_view name) {
        std::memset(faceName, 0, sizeof faceName);
        std::memcpy(faceName, name.data(), name.size() < 31 ? name.size() : 31);
    }

    bool operator==(const FontRequest&) const = default;
};

}  // namespace platform
