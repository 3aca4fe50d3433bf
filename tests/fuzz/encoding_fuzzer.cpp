// The decoding path on arbitrary file contents, in the encodings a listing may be read in:
// detection and the binary test take any bytes; decoding gives the same characters whatever
// pieces the bytes come in; it gives only Unicode scalar values and no control character but
// the tab, the line feed and (when it starts pages) the form feed; every replacement shows as a
// U+FFFD; in a single-byte encoding every byte gives one character but the carriage return of
// a CR LF, so that nothing is lost.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "listing/file_characters.h"
#include "platform/text/binary_check.h"
#include "platform/text/encoding.h"

namespace {

constexpr const char* kEncodings[] = {
    "auto",    "utf-8", "latin1",      "cp1252", "koi8-r",   "shift_jis", "euc-jp",
    "gb18030", "big5",  "iso-2022-jp", "utf-16", "utf-16le", "utf-32be",  "utf-7",
};
constexpr const char* kSingleByte[] = {"latin1", "koi8-r"};

std::u32string decoded(const std::string& encoding, bool formFeeds, const std::string& bytes,
                       std::size_t piece, std::uint64_t& replacements, std::uint64_t& controls) {
    FileCharacters characters(encoding, formFeeds);
    std::u32string out;
    auto put = [&](char32_t c) { out += c; };
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        characters.decode(bytes.data() + at, std::min(piece, bytes.size() - at), put);
    characters.finish(put);
    replacements = characters.replacements();
    controls = characters.controls();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string setting = kEncodings[in.ConsumeIntegralInRange<size_t>(
        0, sizeof kEncodings / sizeof *kEncodings - 1)];
    const bool formFeeds = in.ConsumeBool();
    const bool whole = in.ConsumeBool();
    const size_t piece = in.ConsumeIntegralInRange<size_t>(1, 64);
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    platform::classifyContent(bytes, platform::isWideEncoding(setting));
    const platform::DetectedEncoding encoding = encodingToRead(setting, bytes, whole);
    FUZZ_CHECK(platform::encodingKnown(encoding.name));

    std::uint64_t replacements = 0, controls = 0, replacementsInPieces = 0, controlsInPieces = 0;
    const std::u32string text =
        decoded(encoding.name, formFeeds, bytes, bytes.size() + 1, replacements, controls);
    FUZZ_CHECK(decoded(encoding.name, formFeeds, bytes, piece, replacementsInPieces,
                       controlsInPieces) == text);
    FUZZ_CHECK(replacementsInPieces == replacements && controlsInPieces == controls);
    for (char32_t c : text) {
        FUZZ_CHECK(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        FUZZ_CHECK(!control || c == '\n' || c == '\t' || (c == '\f' && formFeeds));
    }
    FUZZ_CHECK(size_t(std::count(text.begin(), text.end(), char32_t(0xFFFD))) >= replacements);
    FUZZ_CHECK(controls <= text.size());

    if (std::find(std::begin(kSingleByte), std::end(kSingleByte), setting) !=
        std::end(kSingleByte)) {
        size_t lineEnds = 0;
        for (size_t i = 0; i + 1 < bytes.size(); ++i)
            lineEnds += bytes[i] == '\r' && bytes[i + 1] == '\n';
        FUZZ_CHECK(replacements == 0);
        FUZZ_CHECK(text.size() == bytes.size() - lineEnds);
    }
    return 0;
}
