#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

/// Font weights and pitch flags of the logical-font record.
constexpr int kFwNormal = 400;
constexpr int kFwBold = 700;
constexpr std::uint8_t kFixedPitch = 0x01;

/// The logical-font record: what a font should look like, independent of any device.
/// Heights are in whichever unit the holder says (points in the settings, device units
/// once scaled for a device); negative means character height, positive cell height.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {};

    /// Sets the face name, cut to the 31 characters the record holds.
    void setFaceName(std::string_view name) {
        std::memset(faceName, 0, sizeof faceName);
        std::memcpy(faceName, name.data(), name.size() < 31 ? name.size() : 31);
    }
};

}  // namespace platform
