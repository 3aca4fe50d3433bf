#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

/// Compresses blocks on a thread of its own, in the order they come, so that the caller can
/// prepare the next blocks meanwhile. Up to `depth` blocks are in hand at once: the thread
/// then goes from one to the next without waiting to be woken for each, and once it has run
/// out it is woken again when two wait, or the caller wants the oldest. A caller that
/// wants the oldest before it is done compresses the newest blocks the thread has not come to
/// itself rather than wait, so that neither side waits long for the other whichever has more
/// to do at the time; the blocks come out the same either way.
class BackgroundDeflater {
  public:
    /// Takes each block once it is compressed, on the thread, in the blocks' order; what it
    /// writes is the caller's to read once the block is collected.
    using Output = std::function<void(std::string_view compressed)>;

    /// With an `output`, each compressed block goes to it and collect() gives nothing back.
    explicit BackgroundDeflater(int level, std::size_t depth = 1, Output output = {});
    /// Lets the thread compress the blocks in hand, if any, and end.
    ~BackgroundDeflater();
    BackgroundDeflater(const BackgroundDeflater&) = delete;
    BackgroundDeflater& operator=(const BackgroundDeflater&) = delete;

    /// Starts compressing `block`, taking it over: `block` gets back an empty buffer (the one
    /// of an earlier block, with its room). There must be room (not full()).
    void start(std::string& block);
    /// Whether a block has been started and not yet collected.
    bool busy() const { return m_inHand > 0; }
    /// Whether `depth` blocks are in hand: the oldest must be collected before another starts.
    bool full() const { return m_inHand == m_slots.size(); }
    /// Waits for the oldest block in hand and returns it compressed (empty with an output);
    /// valid until the next start().
    std::string_view collect();

  private:
    struct Slot {
        /// Who has the block: nobody yet, the thread, the caller, or nobody since the caller
        /// compressed it into `output`.
        enum class Holder { None, Thread, Caller, CallerDone };
        std::string input;
        std::string output;
        Holder holder = Holder::None;
    };
    /// The newest block in hand that nobody has taken yet, if any; under the lock.
    Slot* untaken();
    void run();

    Deflater m_deflater;
    std::unique_ptr<Deflater> m_callerDeflater;  // made when the caller first compresses
    const int m_level;
    const Output m_output;
    std::vector<Slot> m_slots;  // a ring, the oldest block in hand at m_first
    std::size_t m_inHand = 0;   // the caller's view: started, not yet collected
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_first = 0;     // under the lock from here on
    std::size_t m_started = 0;   // blocks in the ring
    std::size_t m_finished = 0;  // of those, compressed
    const std::size_t m_wakeAt;  // blocks that wake a waiting thread
    bool m_threadWaits = false;  // the thread waits for blocks
    bool m_callerWaits = false;  // the caller waits for the oldest block
    bool m_stopping = false;
    std::thread m_thread;  // last: it starts once everything it uses is made
};

}  // namespace platform
