/*
 * Works out how many screen pixels the preview gives each device unit of the page in each zoom
 * mode, and steps the Factor mode through the fixed series kSteps. scale is where a mode becomes a
 * pixel ratio. factorOf turns that ratio back into a factor of the paper size, and apply uses it
 * so that zooming from a fit mode starts at the size now on screen. setFactor is the only method
 * here that writes m_factor, and it keeps the factor within the series' ends.
 */
#include "preview/zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Lower bound for scale, so an empty page area still gives a positive ratio: FitWidth with
// availableWidth 0 gives 0.001, not 0.
constexpr double kSmallestScale = 1e-3;

}  // namespace

double Zoom::scale(const ZoomFrame& frame) const {
    // Paper sizes below 1 count as 1, so the fit divisions never divide by zero.
    const double paperWidth = std::max(1, frame.paperWidth);
    const double paperHeight = std::max(1, frame.paperHeight);
    double s = 0;
    switch (m_mode) {
        case ZoomMode::FitPage:
            s = std::min(frame.availableWidth / paperWidth, frame.availableHeight / paperHeight);
            break;
        case ZoomMode::FitWidth:
            s = frame.availableWidth / paperWidth;
            break;
        case ZoomMode::Factor:
            // Factor 1 maps one inch of paper to one inch of screen: factor 1.5 at 96 screen dpi
            // and 600 device dpi gives 1.5 * 96 / 600 = 0.24 pixels per device unit.
            s = m_factor * frame.screenDpi / std::max(1, frame.deviceDpi);
            break;
    }
    return std::max(s, kSmallestScale);
}

double Zoom::factorOf(const ZoomFrame& frame) const {
    // Inverse of the Factor formula: FitWidth with 480 pixels for a 4800-unit sheet at 600 dpi
    // gives scale 0.1, then 0.1 * 600 / 96 = 0.625.
    return scale(frame) * std::max(1, frame.deviceDpi) / std::max(1.0, frame.screenDpi);
}

void Zoom::setFactor(double factor) {
    m_mode = ZoomMode::Factor;
    m_factor = std::clamp(factor, kSteps[0], kSteps[std::size(kSteps) - 1]);
}

bool Zoom::apply(PreviewAction action, const ZoomFrame& frame) {
    const ZoomMode mode = m_mode;
    const double factor = m_factor;
    // A step goes to the next factor of the series beyond the one shown now, so that zooming
    // from a fit mode continues from what is on the screen.
    const double shown = factorOf(frame);
    // Tolerance so that a shown factor that only just misses a series value counts as that value,
    // and a step moves past it rather than landing on it.
    constexpr double kSame = 0.005;
    switch (action) {
        case PreviewAction::ZoomIn: {
            // Kept when no series value lies beyond the shown factor, so zooming in at 4.0 stays
            // at 4.0. A shown 0.8 finds 0.9 first, because 0.9 > 0.805.
            double next = kSteps[std::size(kSteps) - 1];
            for (double f : kSteps)
                if (f > shown + kSame) {
                    next = f;
                    break;
                }
            setFactor(next);
            break;
        }
        case PreviewAction::ZoomOut: {
            double next = kSteps[0];
            for (double f : kSteps)
                if (f < shown - kSame) next = f;
            setFactor(next);
            break;
        }
        case PreviewAction::FitPage:
            m_mode = ZoomMode::FitPage;
            break;
        case PreviewAction::FitWidth:
            m_mode = ZoomMode::FitWidth;
            break;
        case PreviewAction::ActualSize:
            setFactor(1.0);
            break;
        default:
            return false;
    }
    // A fit mode ignores m_factor, so a factor change counts only in Factor mode. ZoomIn at 4.0
    // returns false.
    return m_mode != mode || (m_mode == ZoomMode::Factor && m_factor != factor);
}

std::string Zoom::label() const {
    switch (m_mode) {
        case ZoomMode::FitPage:
            return "Fit page";
        case ZoomMode::FitWidth:
            return "Fit width";
        case ZoomMode::Factor:
            break;
    }
    // Rounded to a whole percent: 0.33 shows as "33%".
    return std::to_string(int(std::lround(m_factor * 100))) + "%";
}
