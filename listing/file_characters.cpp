/*
 * Chooses the encoding to read a file in and sets up FileCharacters, which decodes UTF-8 itself
 * and other encodings through platform::TextDecoder.
 */
#include "listing/file_characters.h"

platform::DetectedEncoding encodingToRead(std::string_view setting, std::string_view firstBlock,
                                          bool whole) {
    if (setting == "auto") return platform::detectEncoding(firstBlock, whole);
    return {std::string(setting), false};
}

FileCharacters::FileCharacters(const std::string& encoding, bool formFeeds)
    : m_formFeeds(formFeeds) {
    // For a UTF-8 name m_legacy stays empty, so decode and finish use m_utf8.
    if (!platform::isUtf8Name(encoding))
        m_legacy = std::make_unique<platform::TextDecoder>(encoding);
}
