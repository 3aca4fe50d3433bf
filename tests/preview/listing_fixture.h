// A small printer page and files to lay out on it, shared by the preview's tests.
#pragma once

#include <string>

#include "doubles/recording_device_context.h"
#include "preview/page_geometry.h"
#include "settings/listing_settings.h"

/// Settings with a fixed time stamp, so that headings do not depend on the clock.
inline ListingSettings fixedSettings() {
    ListingSettings settings;
    settings.timeFormat = "stamp";
    settings.font.height = -10;
    settings.font.setFaceName("Courier New");
    return settings;
}

/// The page of a recording printer (800 × 600 at 300 dpi, 10-unit lines): with the heading
/// and two columns it holds 2 × 58 lines.
inline PageGeometry recordingPage(const ListingSettings& settings = fixedSettings()) {
    platform::RecordingDeviceContext printer;
    return measurePage(printer, settings, std::nullopt);
}

/// `count` numbered lines.
inline std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}
