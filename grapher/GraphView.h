#pragma once

// Changes of the graph window made by exploring the picture: zoom about a point, pan, zoom into a
// box, back to the standard window, and the history of views that Back and Forward walk. Each
// change gives a new view; the caller applies it to the range (boxes, scale, tick spacings).

#include <cstddef>
#include <optional>
#include <vector>

namespace curv {

// A window of the plane in double precision; the graph holds it in single precision.
struct ViewBox {
    double xMin = -10.0;
    double xMax = 10.0;
    double yMin = -10.0;
    double yMax = 10.0;

    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool operator==(const ViewBox&) const = default;
};

// A view with the axis tick spacings that go with it.
struct ViewState {
    ViewBox box;
    float xScale = 1.0f;
    float yScale = 1.0f;

    bool operator==(const ViewState&) const = default;
};

// The standard window: -10 to 10 on both axes, ticks every 1.
ViewState StandardView();

// True when the graph can hold the box in single precision and still sample across it: both
// axes finite, minimum below maximum, and each span at least a few hundred single-precision
// steps at its ends and below 1E+30.
bool ViewUsable(const ViewBox& box);

// The box scaled about (x, y) so that point stays where it is on the picture: a factor below 1
// zooms in, above 1 out. Nothing when the result would not be usable.
std::optional<ViewBox> ZoomAbout(const ViewBox& box, double x, double y, double factor);

// The box moved by fractions of its width and height (0.1 to the right: fx = 0.1).
std::optional<ViewBox> PanBy(const ViewBox& box, double fx, double fy);

// The box between two corners, in any order. Nothing for a box too thin to be meant (either
// side below `minFraction` of the current window's) or one that is not usable.
std::optional<ViewBox> BoxZoom(const ViewBox& current, double x1, double y1, double x2, double y2,
                               double minFraction = 0.01);

// Most ticks on one axis before the spacing is changed, and the fewest before it is made finer.
inline constexpr double kMostTicks = 25.0;
inline constexpr double kFewestTicks = 4.0;

// The tick spacing for an axis of the given span after a view change: the current spacing while
// it gives from kFewestTicks to kMostTicks ticks; otherwise the 1, 2 or 5 times a power of ten
// that gives about ten. A spacing that is not positive is replaced too.
float AdjustTickSpacing(float spacing, double span);

// The view after a change of box: the box and the spacings adjusted to it.
ViewState ViewFor(const ViewBox& box, const ViewState& previous);

// Back and forward through the views the user has seen, like a browser: a new view clears the
// forward list. The oldest views are dropped past `limit`.
class ViewHistory {
public:
    explicit ViewHistory(std::size_t limit = 100) : limit_(limit) {}

    // The view being left for a new one.
    void push(const ViewState& left);
    // The view to go back to from `current`, which becomes the first forward view.
    std::optional<ViewState> back(const ViewState& current);
    // The view to go forward to from `current`, which goes onto the back list.
    std::optional<ViewState> forward(const ViewState& current);

    bool canGoBack() const { return !back_.empty(); }
    bool canGoForward() const { return !forward_.empty(); }
    void clear();

private:
    std::size_t limit_;
    std::vector<ViewState> back_;
    std::vector<ViewState> forward_;
};

}  // namespace curv
