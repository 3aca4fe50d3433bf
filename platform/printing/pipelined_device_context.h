// A device context that draws on another one on a thread of its own, so that reading and laying
// out the next lines goes on while the last ones are drawn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/printing/device_context.h"

namespace platform {

/// Draws on `target` from a thread of its own. The calls that only draw (pages, text, colour,
/// links, selecting a font) are queued in order and carried out there in batches; a call that
/// answers (a new font, the metrics of a font not asked before, starting or ending a document,
/// an escape, where the document went, what went wrong) first waits until every queued call is
/// done, then asks the target itself. The target thus sees exactly the calls, in exactly the
/// order, it would see without the thread.
///
/// A page that cannot be finished is reported by a later endPage() (or by the next call that
/// answers), and the drawing queued after it is left out until the next document starts or
/// a call answers, so the target sees no call it would not have seen. Destroying the context
/// carries out what is still queued.
class PipelinedDeviceContext : public DeviceContext {
  public:
    /// Draws on `target`, which must outlive this context.
    explicit PipelinedDeviceContext(DeviceContext& target);
    /// Draws on `target`, which it owns.
    explicit PipelinedDeviceContext(std::unique_ptr<DeviceContext> target);
    ~PipelinedDeviceContext() override;
    PipelinedDeviceContext(const PipelinedDeviceContext&) = delete;
    PipelinedDeviceContext& operator=(const PipelinedDeviceContext&) = delete;

    int printableWidth() const override { return m_width; }
    int printableHeight() const override { return m_height; }
    int dotsPerInchY() const override { return m_dotsPerInchY; }

    FontId createFont(const FontRequest& font) override;
    FontId selectFont(FontId font) override;
    TextMetrics textMetrics() const override;

    int startDoc(std::string_view title) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;

    void drawTextAt(int x, int y, std::string_view text) override;
    void drawTextRight(std::string_view text, const Rect& rect) override;
    void drawTextClipped(int x, int y, const Rect& clip, std::string_view text) override;
    void setTextColor(std::uint32_t rgb) override;
    void linkTo(const Rect& area, int page) override;
    int escape(int code, const void* input, std::size_t inputSize) override;

    std::string destination() const override;
    std::string lastError() const override;
    int lastDocumentPages() const override;
    std::uint64_t missingGlyphs() const override;

  private:
    enum class Kind : std::uint8_t {
        StartPage,
        EndPage,
        SelectFont,
        DrawAt,
        DrawRight,
        DrawClipped,
        TextColor,
        Link
    };
    /// A queued call: its arguments, and its text as a span of the batch's characters.
    struct Call {
        Kind kind = Kind::StartPage;
        int x = 0;
        int y = 0;
        Rect rect;
        std::uint32_t value = 0;
        std::size_t textStart = 0;
        std::size_t textSize = 0;
    };
    /// Calls handed over together, and the characters of their texts.
    struct Batch {
        std::vector<Call> calls;
        std::string text;
        void clear() {
            calls.clear();
            text.clear();
        }
    };

    /// Queues a call of `kind` with its arguments; the text is copied.
    void queue(Kind kind, std::string_view text = {}, int x = 0, int y = 0, const Rect& rect = {},
               std::uint32_t value = 0);
    /// Hands the filling batch to the thread, after the one it has is done.
    void handOver() const;
    /// Waits until every queued call is done; rethrows what the thread caught.
    void finishQueued() const;
    void run();
    void carryOut(const Batch& batch);

    std::unique_ptr<DeviceContext> m_owned;
    DeviceContext& m_target;
    int m_width = 0;
    int m_height = 0;
    int m_dotsPerInchY = 0;
    std::optional<FontId> m_selected;                 // as the target would have it; none yet known
    mutable std::map<FontId, TextMetrics> m_metrics;  // of each font, once asked

    // Handing over and waiting for what is queued leave what the caller sees unchanged: the
    // queries that wait are const.
    mutable Batch m_filling;  // the caller's
    mutable Batch m_handed;   // the thread's
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable bool m_busy = false;  // the thread has a batch it has not finished
    bool m_stopping = false;      // the thread ends once its batch is done
    mutable std::exception_ptr m_caught;
    std::atomic<bool> m_pageFailed = false;  // a page could not be finished: drawing is left out
    std::atomic<int> m_failedResult = 0;     // what that endPage() gave
    std::thread m_thread;
};

}  // namespace platform
