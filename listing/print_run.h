#pragma once

#include <memory>
#include <string>

#include "listing/listing_context.h"
#include "platform/printing/device_context.h"
#include "platform/system/file_error.h"
#include "queue/file_queue.h"

/// How a print run ended.
enum class RunResult {
    Completed,  ///< every queued file was printed or refused (see fileRefused); the queue is empty
    Stopped,    ///< a file was not printed completely (cancelled or failed); it left the queue
    FileError,  ///< a file could not be opened or read; it and the files behind it stay queued
    NoPrinter,  ///< no device context could be made; the queue is untouched
};

/// The program a print run works for: the listing context plus the queue, the printer and
/// the "printing" state that greys commands meanwhile.
class PrintRunHost : public ListingContext {
  public:
    virtual FileQueue& queue() = 0;
    /// Sets or clears the printing state (and greys or enables the commands it blocks).
    virtual void setPrinting(bool printing) = 0;
    /// A device context for the selected printer; null when there is none or it cannot be made.
    virtual std::unique_ptr<platform::DeviceContext> createPrinterContext() = 0;

    /// Called after each file the run tried, with the context it was printed on.
    virtual void fileDone(const QueueEntry& /*entry*/, bool /*printed*/,
                          const platform::DeviceContext& /*dc*/) {}
    /// Called when a file could not be opened or read.
    virtual void fileFailed(const QueueEntry& /*entry*/, const platform::FileError& /*error*/) {}
    /// Called when a file was not printed for what it holds (it looks binary) or for the
    /// encoding it was to be read in; it has left the queue and the run goes on.
    virtual void fileRefused(const QueueEntry& /*entry*/, const platform::FileError& /*why*/) {}
};

/// The font height for a device: `points` × `dpi` / 72, rounded to the nearest integer, halves
/// away from zero, sign kept.
int scaleFontHeight(int points, int dpi);

/// Prints the head of the queue again and again on one device context until the queue is
/// empty or a file is not printed completely. Every file tried leaves the queue (one that
/// cannot be opened stays, with those behind it); a refused one is passed over. Files added
/// meanwhile are printed too.
RunResult printQueue(PrintRunHost& host);

/// Prints `queued` alone, as printQueue prints the head of the queue: once it was tried, the
/// first queued entry equal to it leaves the queue (if it is still queued); when it cannot be
/// opened, the queue is left as it is. The rest of the queue is not printed. Completed when
/// the file was printed, Stopped when it was not (refused among others).
RunResult printQueuedFile(PrintRunHost& host, const QueueEntry& queued);
