#include "grapher/paint/PolylineThinner.h"

#include <algorithm>
#include <cmath>

namespace curv::ui {

namespace {

// Positive when b is turned counter-clockwise from a (less than half a turn).
double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

// The directions from the anchor whose line passes within `tolerance` of a point at v (r from
// the anchor): v's own direction turned each way by the angle whose sine is tolerance / r. False
// when the point is so near that every direction passes it.
bool coneTowards(QPointF v, double r, double tolerance, QPointF& low, QPointF& high) {
    if (r <= tolerance) return false;
    const double s = tolerance / r;
    const double c = std::sqrt(1.0 - s * s);
    const QPointF u = v / r;
    low = QPointF(u.x() * c + u.y() * s, u.y() * c - u.x() * s);
    high = QPointF(u.x() * c - u.y() * s, u.y() * c + u.x() * s);
    return true;
}

}  // namespace

void PolylineThinner::start(QPointF p, QPolygonF& out) {
    out.clear();
    out << p;
    anchor_ = p;
    havePending_ = false;
}

void PolylineThinner::open(QPointF p) {
    const QPointF v = p - anchor_;
    const double r = std::sqrt(v.x() * v.x() + v.y() * v.y());
    anyDirection_ = !coneTowards(v, r, tolerance_, low_, high_);
    farthest_ = r;
    pending_ = p;
    havePending_ = true;
}

void PolylineThinner::add(QPointF p, QPolygonF& out) {
    if (tolerance_ <= 0.0) {
        out << p;
        return;
    }
    if (!havePending_) {
        open(p);
        return;
    }
    const QPointF v = p - anchor_;
    const double r = std::sqrt(v.x() * v.x() + v.y() * v.y());
    // The line from the anchor to p must pass every point since, and not stop short of one
    // (a curve that turns back).
    bool passes = r + tolerance_ >= farthest_;
    if (passes && !anyDirection_) passes = cross(low_, v) >= 0.0 && cross(v, high_) >= 0.0;
    if (!passes) {
        // p is off the line: the point before it stays, and a new line starts there.
        out << pending_;
        anchor_ = pending_;
        open(p);
        return;
    }
    QPointF low;
    QPointF high;
    if (coneTowards(v, r, tolerance_, low, high)) {
        if (anyDirection_) {
            low_ = low;
            high_ = high;
            anyDirection_ = false;
        } else {
            // Both cones hold v's direction: the narrower side of each bounds what is left.
            if (cross(low_, low) > 0.0) low_ = low;
            if (cross(high, high_) > 0.0) high_ = high;
        }
    }
    farthest_ = std::max(farthest_, r);
    pending_ = p;
}

void PolylineThinner::finish(QPolygonF& out) {
    if (havePending_) out << pending_;
    havePending_ = false;
}

}  // namespace curv::ui
