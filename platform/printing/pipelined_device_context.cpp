/*
 * Runs a DeviceContext's drawing on a worker thread. Page, font-selection, colour, link and text
 * calls are recorded into a batch, their text packed into one string, and the batch is handed over
 * once 512 calls have gathered. The caller fills m_filling while run carries out m_handed, with
 * m_busy under m_mutex marking a handed batch that is not yet done. Each call that needs the
 * target's answer first calls finishQueued, which hands over the partial batch, waits for the
 * thread and rethrows any exception it caught. A page that fails to end is reported through
 * m_pageFailed and m_failedResult at a later call.
 */
#include "platform/printing/pipelined_device_context.h"

#include <utility>

namespace platform {

namespace {

// Calls gathered before the thread is given them: a hand-over wakes the thread, which costs
// far more than a call, so a batch holds a few pages of lines.
constexpr std::size_t kBatchCalls = 512;

}  // namespace

// The target's size and resolution are copied here, on the caller's thread, as the worker is
// started.
PipelinedDeviceContext::PipelinedDeviceContext(DeviceContext& target)
    : m_target(target),
      m_width(target.printableWidth()),
      m_height(target.printableHeight()),
      m_dotsPerInchY(target.dotsPerInchY()),
      m_thread([this] { run(); }) {}

// The owning form keeps the target alive in m_owned for the wrapper's lifetime; m_target refers to
// it.
PipelinedDeviceContext::PipelinedDeviceContext(std::unique_ptr<DeviceContext> target)
    : m_owned(std::move(target)),
      m_target(*m_owned),
      m_width(m_target.printableWidth()),
      m_height(m_target.printableHeight()),
      m_dotsPerInchY(m_target.dotsPerInchY()),
      m_thread([this] { run(); }) {}

// run returns only once no batch is handed, so queued drawing reaches the target before the thread
// is joined.
PipelinedDeviceContext::~PipelinedDeviceContext() {
    try {
        finishQueued();
    } catch (...) {
        // Nobody is left to tell: the target reports its own state when asked.
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// Each call records where its text sits in the batch's string: with "ab" already held, a call with
// "xyz" stores start 2 and size 3.
void PipelinedDeviceContext::queue(Kind kind, std::string_view text, int x, int y, const Rect& rect,
                                   std::uint32_t value) {
    m_filling.calls.push_back({kind, x, y, rect, value, m_filling.text.size(), text.size()});
    m_filling.text.append(text);
    if (m_filling.calls.size() >= kBatchCalls) handOver();
}

// The caller waits until the previous batch is done, so at most one batch is with the thread while
// the next one fills.
void PipelinedDeviceContext::handOver() const {
    if (m_filling.calls.empty()) return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    std::swap(m_filling, m_handed);
    m_busy = true;
    lock.unlock();
    m_changed.notify_all();
    m_filling.clear();
}

// The caught exception is cleared as it is rethrown, so each one is reported once.
void PipelinedDeviceContext::finishQueued() const {
    handOver();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    if (m_caught) std::rethrow_exception(std::exchange(m_caught, nullptr));
}

// The lock is let go while a batch is carried out, so the caller can fill the next batch
// meanwhile.
void PipelinedDeviceContext::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_stopping; });
        if (!m_busy) return;
        lock.unlock();
        try {
            carryOut(m_handed);
        } catch (...) {
            lock.lock();
            m_caught = std::current_exception();
            lock.unlock();
        }
        lock.lock();
        m_busy = false;
        // Told with the lock let go, so that the caller does not wake only to wait for it.
        lock.unlock();
        m_changed.notify_all();
        lock.lock();
    }
}

void PipelinedDeviceContext::carryOut(const Batch& batch) {
    for (const Call& call : batch.calls) {
        // After a page that could not be finished the caller would have stopped drawing.
        if (m_pageFailed) continue;
        const std::string_view text(batch.text.data() + call.textStart, call.textSize);
        switch (call.kind) {
            case Kind::StartPage:
                m_target.startPage();
                break;
            case Kind::EndPage:
                if (const int result = m_target.endPage(); result < 0) {
                    m_failedResult = result;  // before the flag, which the caller reads first
                    m_pageFailed = true;
                }
                break;
            case Kind::SelectFont:
                m_target.selectFont(FontId(call.value));
                break;
            case Kind::DrawAt:
                m_target.drawTextAt(call.x, call.y, text);
                break;
            case Kind::DrawRight:
                m_target.drawTextRight(text, call.rect);
                break;
            case Kind::DrawClipped:
                m_target.drawTextClipped(call.x, call.y, call.rect, text);
                break;
            case Kind::TextColor:
                m_target.setTextColor(call.value);
                break;
            case Kind::Link:
                m_target.linkTo(call.rect, call.x);
                break;
        }
    }
}

DeviceContext::FontId PipelinedDeviceContext::createFont(const FontRequest& font) {
    finishQueued();
    return m_target.createFont(font);
}

// Until the first selection the previous font is unknown, so the target is asked; later selections
// are queued. Selecting 3 first returns the target's answer, then selecting 5 returns 3.
DeviceContext::FontId PipelinedDeviceContext::selectFont(FontId font) {
    if (!m_selected) {
        // The first time, the target says which font it had.
        finishQueued();
        m_selected = m_target.selectFont(font);
    } else {
        queue(Kind::SelectFont, {}, 0, 0, {}, std::uint32_t(font));
    }
    return std::exchange(*m_selected, font);
}

// Metrics are cached per font handle, and only once a font has been selected through this wrapper.
TextMetrics PipelinedDeviceContext::textMetrics() const {
    // A font's metrics do not change: each is asked once.
    if (m_selected) {
        if (auto known = m_metrics.find(*m_selected); known != m_metrics.end())
            return known->second;
    }
    // Waiting first makes the target's selected font match m_selected before it is asked.
    finishQueued();
    const TextMetrics metrics = m_target.textMetrics();
    if (m_selected) m_metrics.emplace(*m_selected, metrics);
    return metrics;
}

int PipelinedDeviceContext::startDoc(std::string_view title) {
    finishQueued();
    // The failure flag is cleared only after the earlier queue has been carried out, so an old
    // page cannot set it again.
    m_pageFailed = false;
    return m_target.startDoc(title);
}

int PipelinedDeviceContext::startPage() {
    queue(Kind::StartPage);
    return m_pageFailed ? m_failedResult.load() : 0;
}

int PipelinedDeviceContext::endPage() {
    queue(Kind::EndPage);
    // A failure shows at a later page, once the thread has come to this one.
    return m_pageFailed ? m_failedResult.load() : 0;
}

int PipelinedDeviceContext::endDoc() {
    finishQueued();
    // After a failed page the document is not ended at the target; the page's negative result is
    // returned.
    if (m_pageFailed) return m_failedResult;
    return m_target.endDoc();
}

void PipelinedDeviceContext::drawTextAt(int x, int y, std::string_view text) {
    queue(Kind::DrawAt, text, x, y);
}

void PipelinedDeviceContext::drawTextRight(std::string_view text, const Rect& rect) {
    queue(Kind::DrawRight, text, 0, 0, rect);
}

void PipelinedDeviceContext::drawTextClipped(int x, int y, const Rect& clip,
                                             std::string_view text) {
    queue(Kind::DrawClipped, text, x, y, clip);
}

void PipelinedDeviceContext::setTextColor(std::uint32_t rgb) {
    queue(Kind::TextColor, {}, 0, 0, {}, rgb);
}

void PipelinedDeviceContext::linkTo(const Rect& area, int page) {
    // The page number travels in the call's x field and is read back as x in carryOut.
    queue(Kind::Link, {}, page, 0, area);
}

int PipelinedDeviceContext::escape(int code, const void* input, std::size_t inputSize) {
    finishQueued();
    return m_target.escape(code, input, inputSize);
}

// Each result query waits for the queue, so it reflects all drawing done so far.
std::string PipelinedDeviceContext::destination() const {
    finishQueued();
    return m_target.destination();
}

std::string PipelinedDeviceContext::lastError() const {
    finishQueued();
    return m_target.lastError();
}

int PipelinedDeviceContext::lastDocumentPages() const {
    finishQueued();
    return m_target.lastDocumentPages();
}

std::uint64_t PipelinedDeviceContext::missingGlyphs() const {
    finishQueued();
    return m_target.missingGlyphs();
}

}  // namespace platform
