#include "platform/pdf/deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <new>
#include <utility>

namespace platform {

Deflater::Deflater(int level) : m_compressor(libdeflate_alloc_compressor(level)) {
    if (!m_compressor) throw std::bad_alloc();
}

Deflater::~Deflater() {
    libdeflate_free_compressor(m_compressor);
}

std::string_view Deflater::compress(std::string_view data) {
    const size_t bound = libdeflate_zlib_compress_bound(m_compressor, data.size());
    if (m_buffer.size() < bound) m_buffer.resize(bound);
    const size_t n =
        libdeflate_zlib_compress(m_compressor, data.data(), data.size(), m_buffer.data(), bound);
    return {m_buffer.data(), n};
}

BackgroundDeflater::BackgroundDeflater(int level, std::size_t depth, Output output)
    : m_deflater(level),
      m_level(level),
      m_output(std::move(output)),
      m_slots(std::max<std::size_t>(1, depth)),
      m_wakeAt(std::min<std::size_t>(2, m_slots.size())),
      m_thread([this] { run(); }) {}

BackgroundDeflater::~BackgroundDeflater() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;  // the thread compresses what it has, then ends
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundDeflater::start(std::string& block) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        Slot& slot = m_slots[(m_first + m_started) % m_slots.size()];
        slot.input.swap(block);
        slot.holder = Slot::Holder::None;
        ++m_started;
        // A thread that ran out of blocks is woken once a few wait, not for each: every
        // waking costs both threads time.
        wake = m_threadWaits && m_started - m_finished >= m_wakeAt;
    }
    block.clear();
    ++m_inHand;
    if (wake) m_changed.notify_all();
}

BackgroundDeflater::Slot* BackgroundDeflater::untaken() {
    for (std::size_t i = m_started; i > m_finished; --i) {
        Slot& slot = m_slots[(m_first + i - 1) % m_slots.size()];
        if (slot.holder == Slot::Holder::None) return &slot;
    }
    return nullptr;
}

std::string_view BackgroundDeflater::collect() {
    std::unique_lock lock(m_mutex);
    while (m_finished == 0) {
        if (m_threadWaits) m_changed.notify_all();  // the oldest is wanted now
        // Rather than wait, compress the newest block the thread has not come to: the thread
        // takes the blocks oldest first, so it reaches this one last.
        if (Slot* slot = untaken()) {
            slot->holder = Slot::Holder::Caller;
            lock.unlock();
            if (!m_callerDeflater) m_callerDeflater = std::make_unique<Deflater>(m_level);
            const std::string_view compressed = m_callerDeflater->compress(slot->input);
            slot->output.assign(compressed.data(), compressed.size());
            lock.lock();
            slot->holder = Slot::Holder::CallerDone;
            m_changed.notify_all();  // the thread may be waiting for it
            continue;
        }
        m_callerWaits = true;
        m_changed.wait(lock, [this] { return m_finished > 0; });
        m_callerWaits = false;
    }
    const Slot& oldest = m_slots[m_first];
    m_first = (m_first + 1) % m_slots.size();
    --m_started;
    --m_finished;
    --m_inHand;
    return m_output ? std::string_view() : std::string_view(oldest.output);
}

void BackgroundDeflater::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_finished == m_started && !m_stopping) {
            m_threadWaits = true;
            m_changed.wait(lock, [this] { return m_finished < m_started || m_stopping; });
            m_threadWaits = false;
        }
        if (m_finished == m_started) return;  // stopping, nothing left
        Slot& next = m_slots[(m_first + m_finished) % m_slots.size()];
        if (next.holder == Slot::Holder::None) {
            next.holder = Slot::Holder::Thread;
            lock.unlock();
            const std::string_view compressed = m_deflater.compress(next.input);
            if (m_output)
                m_output(compressed);
            else
                next.output.assign(compressed.data(), compressed.size());
            lock.lock();
        } else {
            // The caller took it: its output is in the slot, or soon will be.
            m_changed.wait(lock, [&next] { return next.holder == Slot::Holder::CallerDone; });
            if (m_output) {
                lock.unlock();
                m_output(next.output);
                lock.lock();
            }
        }
        ++m_finished;
        if (m_callerWaits) {
            // Told with the lock let go, so that the caller does not wake only to wait for it.
            lock.unlock();
            m_changed.notify_all();
            lock.lock();
        }
    }
}

}  // namespace platform
