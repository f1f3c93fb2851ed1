#pragma once

// The graph window and its range dialog as a plain model: the nine boxes' texts, the picture's
// user scale that holds the window, the axis tick spacings and the dirty flag. The range dialog,
// the plot routine and the memory image all work on one instance.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ModeSettings.h"
#include "grapher/Surface.h"

namespace curv {

// The bounds of the graph's window read back from the user scale (the picture widget is
// ui::GraphWindow): the scale's vertical axis grows downward, so its top edge is yMax and its
// bottom edge yMin.
struct GraphBounds {
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;

    bool operator==(const GraphBounds&) const = default;
};

// Which axes a call of SetGraphRange left as they were, and why.
struct RangeCheck {
    bool xKept = false;
    bool yKept = false;
    std::string message;  // status line text; empty when both axes were applied

    bool applied() const { return !xKept && !yKept; }
};

class GraphRangeModel {
public:
    enum Box : int {
        xMinBox,
        xMaxBox,
        xSclBox,
        yMinBox,
        yMaxBox,
        ySclBox,
        tMinimum,
        tMaximum,
        tStep,
    };
    static constexpr int kBoxCount = 9;

    // The graph picture's outer size in twips, whatever its pixels: the sample steps of every
    // plot, also a printed one, follow from it.
    static constexpr double kPictureWidthTwips = 6615.0;
    static constexpr double kPictureHeightTwips = 4005.0;

    // The "&Standard" texts ("-10", "10", "1", ..., "0", "360", "1") and the dialog's labels
    // ("xMinimum:", ..., code page 437 "ΘMin:").
    static std::string_view standardText(Box box);
    static std::string_view label(Box box);

    // Starts with the standard texts, the standard window and spacings 1.
    GraphRangeModel();

    // Called after every change of a box's text; the graphing page marks its graph dirty here.
    // The listener belongs to this model: a copy starts without one, and an assignment keeps
    // the one the target has.
    void setChangeListener(std::function<void()> changed) { changed_ = std::move(changed); }
    GraphRangeModel(const GraphRangeModel& other);
    GraphRangeModel& operator=(const GraphRangeModel& other);

    const std::string& text(Box box) const { return texts_[box]; }
    // A change of any box is told to the change listener: the window boxes because the next OK
    // may move the window, the Θ boxes because the next polar plot reads them.
    void setText(Box box, std::string text);

    // The window into the user scale (top, height, left, width). An axis whose minimum equals
    // its maximum in single precision, or whose values do not fit a single, is left as it was.
    RangeCheck SetGraphRange(double xMin, double xMax, double yMin, double yMax);
    GraphBounds GetGraphRange() const;
    const UserScale& scale() const { return scale_; }
    // The printed page: the window with a margin of two units on every side.
    UserScale printerScale() const;

    float XScale() const { return xScale_; }
    float YScale() const { return yScale_; }
    void setXScale(float spacing) { xScale_ = spacing; }
    void setYScale(float spacing) { yScale_ = spacing; }

    // Dialog activated: the four window boxes and the two spacing boxes show what is in force,
    // in display form; the Θ boxes stay as typed.
    void activate();
    // OK: applies the six window and spacing boxes (leading-number rule). Gives the status line
    // text for an axis that was left unchanged, empty when all was applied.
    std::string applyOk();
    // "&Standard": the standard texts into all nine boxes; nothing applied until OK.
    void standard();

    // The Θ range as the plot reads it when a polar entry starts.
    double thetaMin() const;
    double thetaMax() const;
    double thetaStep() const;
    // A Θ step of 0 with ΘMin not above ΘMax samples one angle until a stop is requested.
    bool thetaRunEndless() const;

private:
    std::array<std::string, kBoxCount> texts_;
    UserScale scale_;
    float xScale_ = 1.0f;
    float yScale_ = 1.0f;
    std::function<void()> changed_;
};

// The pointer read-out under the picture for a position in user units: "x=-10  y=10", or empty
// text when "Show coordinates" is off.
std::string PointerText(float x, float y, const ModeSettings& settings);

}  // namespace curv
