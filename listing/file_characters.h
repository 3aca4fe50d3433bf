#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "listing/utf8_decoder.h"
#include "platform/text/control_picture.h"
#include "platform/text/encoding.h"
#include "platform/text/text_decoder.h"

/// The encoding a file is read in for an Encoding setting (`setting`: "auto", "utf-8" or any
/// name iconv knows) and `firstBlock`, the file's first bytes (`whole` when that is all of it):
/// the setting itself, or what detection finds for "auto".
platform::DetectedEncoding encodingToRead(std::string_view setting, std::string_view firstBlock,
                                          bool whole);

/// The characters of a file read in an encoding, handed over in pieces of any size: a
/// carriage return before a line feed is part of the line end, tabs, line feeds (and form
/// feeds, when they start pages) are given as they are, and every other control character
/// (C0, DEL, C1, a lone carriage return) is given as its visible picture and counted, so that
/// no byte of the file goes unseen.
class FileCharacters {
  public:
    /// Reads in `encoding` (see encodingToRead). Throws std::invalid_argument when iconv
    /// does not know it.
    FileCharacters(const std::string& encoding, bool formFeeds);

    /// Decodes `size` bytes at `data`, calling `out(c)` for every character.
    template <typename Out>
    void decode(const char* data, std::size_t size, Out&& out) {
        auto take = [&](char32_t c) { filter(c, out); };
        if (m_legacy) {
            m_decoded.clear();
            m_legacy->decode(data, size, m_decoded);
            for (char32_t c : m_decoded) take(c);
        } else {
            m_utf8.decode(data, size, take);
        }
    }

    /// Ends the file: a sequence left open gives U+FFFD, a carriage return left waiting its
    /// picture.
    template <typename Out>
    void finish(Out&& out) {
        auto take = [&](char32_t c) { filter(c, out); };
        if (m_legacy) {
            m_decoded.clear();
            m_legacy->finish(m_decoded);
            for (char32_t c : m_decoded) take(c);
        } else {
            m_utf8.finish(take);
        }
        if (m_carriageReturn) {
            m_carriageReturn = false;
            picture('\r', out);
        }
    }

    /// Byte sequences not valid in the encoding, given as U+FFFD.
    std::uint64_t replacements() const {
        return m_legacy ? m_legacy->replacements() : m_utf8.replacements();
    }
    /// Control characters given as their pictures.
    std::uint64_t controls() const { return m_controls; }

  private:
    template <typename Out>
    void filter(char32_t c, Out& out) {
        if (m_carriageReturn) {
            m_carriageReturn = false;
            if (c == '\n') {
                out(c);
                return;
            }
            picture('\r', out);
        }
        if (c >= 0x20 && (c < 0x7F || c >= 0xA0)) {
            out(c);
        } else if (c == '\n' || c == '\t' || (c == '\f' && m_formFeeds)) {
            out(c);
        } else if (c == '\r') {
            m_carriageReturn = true;
        } else {
            picture(c, out);
        }
    }
    template <typename Out>
    void picture(char32_t c, Out& out) {
        ++m_controls;
        out(platform::controlPicture(c));
    }

    Utf8Decoder m_utf8;
    std::unique_ptr<platform::TextDecoder> m_legacy;  // for any encoding but UTF-8
    std::u32string m_decoded;
    bool m_formFeeds;
    bool m_carriageReturn = false;  // a carriage return waits: is a line feed next?
    std::uint64_t m_controls = 0;
};
