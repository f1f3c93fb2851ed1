#pragma once

// The curves of a plot as points rather than drawing: what the plot routine sampled, reported as
// it draws. Each sample keeps the value in full precision; tracing a curve and finding its points
// of interest work on these, so they read exactly the curves the picture shows.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "grapher/GraphText.h"

namespace curv {

struct CurvePoint {
    // The sampling variable: x (y=), y (x=), Θ in degrees (r=), y (implicit), t (parametric).
    double t = 0.0;
    double value = 0.0;  // what the equation gave: y, x, r, x, or for a parametric curve y
    double x = 0.0;
    double y = 0.0;
    bool startsPiece = false;  // first point after a gap (or of the curve)
};

struct Curve {
    int equation = 0;  // its number in the equation list, from 1
    EntryKind kind = EntryKind::YOfX;
    std::string text;  // the equation without its restriction, as typed (code page 437)
    std::string body;  // prepared body: in x, y or Θ; the whole equation for an implicit one;
                       // for a parametric curve y in t, its t written as Θ (ParametricBody)
    Restriction restriction;
    std::vector<CurvePoint> points;  // in sampling order; only points the plot draws
    std::string xBody;  // a parametric curve's x in t, as its body; empty for the other kinds
};

// Told by the plot routine what it samples: each equation as it begins, then every point it
// draws of it (restricted points and points beyond its limits are not told).
class CurveListener {
public:
    virtual ~CurveListener() = default;
    // `curve` has no points yet.
    virtual void beginCurve(const Curve& curve) = 0;
    virtual void addPoint(const CurvePoint& point) = 0;
};

// Keeps what a plot samples as a list of curves, in the order of the list.
class CurveCollector : public CurveListener {
public:
    // No curve keeps more samples than this (a tiny Θ step over a wide range).
    static constexpr std::size_t kMostSamples = 200000;

    void beginCurve(const Curve& curve) override { curves_.push_back(curve); }
    void addPoint(const CurvePoint& point) override {
        if (!curves_.empty() && curves_.back().points.size() < kMostSamples)
            curves_.back().points.push_back(point);
    }

    const std::vector<Curve>& curves() const { return curves_; }
    std::vector<Curve> take() { return std::move(curves_); }

private:
    std::vector<Curve> curves_;
};

// The letter a y=, x=, r= or parametric body is written in.
char CurveLetter(EntryKind kind);

// The body's value at t in full precision; false when it is undefined there. For a parametric
// curve that is y at t.
bool CurveValueAt(const Curve& curve, double t, const EvalContext& eval, double& value);

// The same through programs a caller that evaluates one curve many times keeps for its body:
// `body` is RecordedBody(curve).
RecordedText RecordedBody(const Curve& curve);
bool CurveValueAt(RecordedText& body, double t, const EvalContext& eval, double& value);

// The point of the plane the curve passes at t, in full precision: (t, y) for y=, (x, t) for x=,
// r at Θ degrees for polar, (x(t), y(t)) for parametric; false when it is undefined there (and
// always for an implicit equation, which has no formula to give it).
bool CurvePointAt(const Curve& curve, double t, const EvalContext& eval, double& x, double& y);

}  // namespace curv
