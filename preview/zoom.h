// How large the preview draws a page.
#pragma once

#include <string>

#include "preview/preview_keys.h"

/// The zoom modes: the whole page in the window, the page's width in the window, or a fixed
/// factor of the page's size on paper.
enum class ZoomMode { FitPage, FitWidth, Factor };

/// The room a page is shown in and the page's size.
struct ZoomFrame {
    double availableWidth = 0;   ///< pixels of the window's page area
    double availableHeight = 0;  ///< pixels
    int paperWidth = 1;          ///< the sheet, in device units
    int paperHeight = 1;         ///< device units
    int deviceDpi = 1;           ///< device units per inch
    double screenDpi = 96;       ///< pixels per inch of the screen
};

/// The preview's zoom: a mode, and the factor of the Factor mode (1 = the size on paper).
/// Zooming in or out from any mode steps to the next factor of a fixed series.
class Zoom {
  public:
    /// The factors zooming in and out steps through, smallest first.
    static constexpr double kSteps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.9,
                                        1.0,  1.25, 1.5, 2.0,  3.0,  4.0};

    ZoomMode mode() const { return m_mode; }
    /// The factor of the Factor mode.
    double factor() const { return m_factor; }

    /// Screen pixels per device unit for a page in `frame`; at least a tiny positive value.
    double scale(const ZoomFrame& frame) const;
    /// The factor `scale` shows the page at (1 = its size on paper).
    double factorOf(const ZoomFrame& frame) const;

    /// Carries out a zoom action (in, out, fit page, fit width, 100%) shown in `frame`; other
    /// actions are ignored. True when the zoom changed.
    bool apply(PreviewAction action, const ZoomFrame& frame);

    void setMode(ZoomMode mode) { m_mode = mode; }
    /// Switches to the Factor mode at `factor`, held within the series' ends.
    void setFactor(double factor);

    /// "Fit page", "Fit width" or the factor in percent ("150%").
    std::string label() const;

  private:
    ZoomMode m_mode = ZoomMode::FitPage;
    double m_factor = 1.0;
};
