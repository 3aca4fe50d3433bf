#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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

/// Compresses one block at a time on a thread of its own, so that the caller can prepare the
/// next block meanwhile.
class BackgroundDeflater {
  public:
    explicit BackgroundDeflater(int level);
    /// Waits for the block in hand, if any, and ends the thread.
    ~BackgroundDeflater();
    BackgroundDeflater(const BackgroundDeflater&) = delete;
    BackgroundDeflater& operator=(const BackgroundDeflater&) = delete;

    /// Starts compressing `block`, taking it over: `block` gets back an empty buffer (the one
    /// of an earlier block, with its room). The block before must have been collected.
    void start(std::string& block);
    /// Whether a block has been started and not yet collected.
    bool busy() const { return m_inHand; }
    /// Waits for the block started last and returns it compressed; valid until the next
    /// start().
    std::string_view collect();

  private:
    enum class State { Idle, Working, Done, Stopping };
    void run();

    Deflater m_deflater;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Idle;
    bool m_inHand = false;  // the caller's view: started, not yet collected
    std::string m_input;
    std::string_view m_output;
    std::thread m_thread;  // last: it starts once everything it uses is made
};

}  // namespace platform
