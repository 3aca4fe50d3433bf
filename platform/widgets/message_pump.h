// The message pump a print run calls between two lines, and the key filter that turns ESC
// into a cancel while the run lasts.
#pragma once

#include <QObject>

namespace platform {

/// What the pump found.
enum class PumpOutcome {
    Continue,
    Cancel,  ///< ESC was pressed (or a cancel was requested) since the run began
    Quit,    ///< the application is shutting down
};

/// Installed on the application for the length of a print run: ESC pressed in any window of
/// the program (but a modal dialog or an open menu, which have ESC for themselves) requests a
/// cancel and is swallowed; other character keys are swallowed; everything else (commands,
/// accelerators, function keys, paint, mouse, drops) goes on as usual.
class PrintKeyFilter : public QObject {
  public:
    PrintKeyFilter();
    ~PrintKeyFilter() override;

    /// True once a cancel was requested; reading it clears it.
    bool takeCancel();
    /// Requests a cancel, as ESC does.
    void requestCancel() { m_cancel = true; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool m_cancel = false;
};

/// Handles the events that are waiting, once, and reports what `filter` saw.
PumpOutcome pumpMessages(PrintKeyFilter& filter);

}  // namespace platform
