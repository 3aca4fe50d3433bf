#include "listing/utf8_decoder.h"

Utf8Decoder::Step Utf8Decoder::take(std::uint8_t byte) {
    return m_need > 0 ? continueSequence(byte) : startSequence(byte);
}

Utf8Decoder::Step Utf8Decoder::continueSequence(std::uint8_t byte) {
    Step step;
    if (byte < m_low || byte > m_high) {
        // The sequence ends early: what came so far is one replacement, and the byte is
        // read again as the start of whatever follows.
        m_need = 0;
        m_low = 0x80;
        m_high = 0xBF;
        ++m_replacements;
        m_started = true;
        step.consumed = false;
        step.replaced = true;
        return step;
    }
    m_value = (m_value << 6) | (byte & 0x3F);
    m_low = 0x80;
    m_high = 0xBF;
    if (--m_need > 0) return step;
    const bool mark = !m_started && m_value == 0xFEFF;
    m_started = true;
    if (!mark) {
        step.character = true;
        step.value = m_value;
    }
    return step;
}

Utf8Decoder::Step Utf8Decoder::startSequence(std::uint8_t byte) {
    Step step;
    if (byte < 0x80) {
        m_started = true;
        step.character = true;
        step.value = byte;
        return step;
    }
    // The lead byte fixes the length and the range of the second byte, which rules out
    // overlong forms, surrogates and values past U+10FFFF at the earliest byte.
    if (byte >= 0xC2 && byte <= 0xDF) {
        m_need = 1;
        m_value = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_need = 2;
        m_value = byte & 0x0F;
        if (byte == 0xE0) m_low = 0xA0;
        if (byte == 0xED) m_high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_need = 3;
        m_value = byte & 0x07;
        if (byte == 0xF0) m_low = 0x90;
        if (byte == 0xF4) m_high = 0x8F;
    } else {  // a continuation byte on its own, C0, C1, F5..FF
        ++m_replacements;
        m_started = true;
        step.replaced = true;
    }
    return step;
}
