#pragma once

// Leaves out the points of a polyline that the eye cannot miss: a point goes when the straight
// line that replaces it and its neighbours passes within a tolerance of every point left out.
// At the finest graph accuracy a plot has several samples to a pixel, and an antialiasing painter
// strokes each segment with its joins; a curve drawn through the points that matter looks the
// same at a fraction of the cost.
//
// The points are taken one at a time (the sleeve method): from the last point kept, the
// directions that pass within the tolerance of each point since form a narrowing cone, and the
// first point outside it ends the line at the point before. Each point costs a few
// multiplications and one square root, whatever the length of the line.

#include <QPointF>
#include <QPolygonF>

namespace curv::ui {

class PolylineThinner {
public:
    // tolerance in the units of the points; 0 keeps every point.
    explicit PolylineThinner(double tolerance = 0.0) : tolerance_(tolerance) {}

    // Starts a polyline at p: `out` is cleared and holds p.
    void start(QPointF p, QPolygonF& out);
    // The next point. The points that stay go into `out`; the last one is held back until it is
    // known whether it stays.
    void add(QPointF p, QPolygonF& out);
    // Puts the point held back into `out`.
    void finish(QPolygonF& out);

private:
    // Opens the cone from the anchor towards the first point after it.
    void open(QPointF p);

    double tolerance_;
    QPointF anchor_;   // the last point kept
    QPointF pending_;  // the last point taken, held back
    bool havePending_ = false;
    bool anyDirection_ = false;  // every point since the anchor lies within the tolerance of it
    QPointF low_;                // the cone: directions from the anchor between low_ and high_,
    QPointF high_;               // counter-clockwise
    double farthest_ = 0.0;      // the greatest distance from the anchor of a point since
};

}  // namespace curv::ui
