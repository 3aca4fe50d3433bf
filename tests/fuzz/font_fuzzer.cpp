// Font programs: any bytes read as a font, a face of a collection or a subset of some glyphs
// without harm, and a subset that is made is a font with a glyph number for every glyph asked.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/pdf/font_subset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The glyphs come from the end of the input, so that a seed font stays whole at its start.
    std::vector<std::uint16_t> glyphs(in.ConsumeIntegralInRange<size_t>(0, 8));
    for (std::uint16_t& glyph : glyphs) glyph = in.ConsumeIntegral<std::uint16_t>();
    const bool whole = in.ConsumeBool();
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    std::string error;
    const auto facts = platform::readFontFacts(bytes, error);
    FUZZ_CHECK(facts || !error.empty());
    if (facts) FUZZ_CHECK(facts->unitsPerEm >= 16 && facts->unitsPerEm <= 16384);

    const std::string face = platform::extractFace(bytes, 1);
    if (!face.empty()) (void)platform::readFontFacts(face, error);

    error.clear();
    const auto subset = platform::subsetFont(bytes, glyphs, whole, error);
    FUZZ_CHECK(subset || !error.empty());
    if (!subset) return 0;
    FUZZ_CHECK(facts);  // only a font that reads can be cut
    FUZZ_CHECK(subset->glyphs.size() == glyphs.size());
    FUZZ_CHECK(platform::readFontFacts(subset->program, error));
    return 0;
}
