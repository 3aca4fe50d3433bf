#include "platform/pdf/deflate.h"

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
    if (m_buffer.size() < bound) m_buffer.resize(bound);
    const size_t n =
        libdeflate_zlib_compress(m_compressor, data.data(), data.size(), m_buffer.data(), bound);
    return {m_buffer.data(), n};
}

BackgroundDeflater::BackgroundDeflater(int level)
    : m_deflater(level), m_thread([this] { run(); }) {}

BackgroundDeflater::~BackgroundDeflater() {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != State::Working; });
        m_state = State::Stopping;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundDeflater::start(std::string& block) {
    {
        std::lock_guard lock(m_mutex);
        m_input.swap(block);
        m_state = State::Working;
    }
    block.clear();
    m_inHand = true;
    m_changed.notify_all();
}

std::string_view BackgroundDeflater::collect() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state == State::Done; });
    m_state = State::Idle;
    m_inHand = false;
    return m_output;
}

void BackgroundDeflater::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock,
                       [this] { return m_state == State::Working || m_state == State::Stopping; });
        if (m_state == State::Stopping) return;
        lock.unlock();
        const std::string_view output = m_deflater.compress(m_input);
        lock.lock();
        m_output = output;
        m_state = State::Done;
        m_changed.notify_all();
    }
}

}  // namespace platform
