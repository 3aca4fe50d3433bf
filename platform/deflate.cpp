/*
 * Compresses each block into one zlib stream with a single libdeflate compressor, writing into a
 * buffer sized to the compressor's worst-case bound for that block.
 */
#include "platform/deflate.h"

#include <libdeflate.h>

#include <new>

namespace platform {

Deflater::Deflater(int level) : m_compressor(libdeflate_alloc_compressor(level)) {
    if (!m_compressor) throw std::bad_alloc();
}

Deflater::~Deflater() {
    libdeflate_free_compressor(m_compressor);
}

std::string_view Deflater::compress(std::string_view data) {
    const size_t bound = libdeflate_zlib_compress_bound(m_compressor, data.size());
    // The buffer only grows, so later small blocks reuse the space a large one needed.
    if (m_buffer.size() < bound) m_buffer.resize(bound);
    const size_t n =
        libdeflate_zlib_compress(m_compressor, data.data(), data.size(), m_buffer.data(), bound);
    return {m_buffer.data(), n};
}

}  // namespace platform
