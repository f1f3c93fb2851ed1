#pragma once

// What a plot reads of the graph range: the window, held in the picture's user scale, the axis
// tick spacings and the Θ range of polar equations. A plain value: the range dialog's model
// (GraphRangeModel) owns the one the page plots with, and a picture keeps a copy of the one it
// was drawn with.

#include <string>

#include "engine/ModeSettings.h"
#include "grapher/Surface.h"

namespace curv {

class GraphRangeModel;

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

class PlotRange {
public:
    // The graph picture's outer size in twips, whatever its pixels: the sample steps of every
    // plot, also a printed one, follow from it.
    static constexpr double kPictureWidthTwips = 6615.0;
    static constexpr double kPictureHeightTwips = 4005.0;

    // The standard window (-10 to 10 on both axes), spacings 1 and Θ from 0 to 360 by 1.
    PlotRange();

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

    // The Θ range a polar entry samples: the leading numbers of the Θ boxes' texts. Only the
    // boxes' model sets it, whenever one of those texts changes, so the two always agree.
    double thetaMin() const { return thetaMin_; }
    double thetaMax() const { return thetaMax_; }
    double thetaStep() const { return thetaStep_; }
    // A Θ step of 0 with ΘMin not above ΘMax samples one angle until a stop is requested.
    bool thetaRunEndless() const;

    bool operator==(const PlotRange&) const = default;

private:
    friend class GraphRangeModel;
    void setThetaRange(double min, double max, double step);

    UserScale scale_;
    float xScale_ = 1.0f;
    float yScale_ = 1.0f;
    double thetaMin_ = 0.0;
    double thetaMax_ = 360.0;
    double thetaStep_ = 1.0;
};

// The pointer read-out under the picture for a position in user units: "x=-10  y=10", or empty
// text when "Show coordinates" is off.
std::string PointerText(float x, float y, const ModeSettings& settings);

}  // namespace curv
