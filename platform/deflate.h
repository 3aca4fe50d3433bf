#pragma once

#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace platform {

/// Compresses blocks of data into the zlib format a PDF's FlateDecode filter reads, with one
/// compressor and one output buffer kept from block to block.
class Deflater {
  public:
    /// `level` from 1 (fastest) to 12 (smallest).
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    /// `data` compressed; valid until the next call.
    std::string_view compress(std::string_view data);

  private:
    libdeflate_compressor* m_compressor;
    std::string m_buffer;
};

}  // namespace platform
