#pragma once

// The curves of a graphing text as points rather than drawing: the same sampling variable, steps
// and restrictions as the plot, with the value at each sample kept in full precision. Tracing a
// curve and finding its points of interest work on these.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "grapher/GraphIt.h"
#include "grapher/GraphText.h"
#include "grapher/GraphView.h"
#include "solver/Solver.h"

namespace curv {

// What sampling needs of the graph range: the window, the plot's steps and the Θ range.
struct CurveRange {
    ViewBox window;
    SampleSteps steps;
    double thetaMin = 0.0;
    double thetaMax = 360.0;
    double thetaStep = 1.0;
};

// The range as a plot with these settings would sample it.
CurveRange CurveRangeOf(const PlotRange& range, const ModeSettings& settings);

struct CurvePoint {
    double t = 0.0;      // the sampling variable: x (y=), y (x=), Θ in degrees (r=), y (implicit)
    double value = 0.0;  // what the equation gave: y, x, r, or x
    double x = 0.0;
    double y = 0.0;
    bool startsPiece = false;  // first point after a gap (or of the curve)
};

struct Curve {
    int equation = 0;  // its number in the equation list, from 1
    EntryKind kind = EntryKind::YOfX;
    std::string text;  // the equation without its restriction, as typed (code page 437)
    std::string body;  // prepared body: in x, y or Θ; the whole equation for an implicit one
    Restriction restriction;
    std::vector<CurvePoint> points;  // in sampling order; only points the plot would draw
};

// The letter a y=, x= or r= body is written in.
char CurveLetter(EntryKind kind);

// The body's value at t in full precision; false when it is undefined there.
bool CurveValueAt(const Curve& curve, double t, const EvalContext& eval, double& value);

// Every curve of the text up to "end", in the order of the list. An implicit equation gives the
// roots the plot finds row by row, or with `allImplicitBranches` every branch inside the window.
// A host, when given, is polled as a plot polls it, and a stop request ends the sampling early;
// it must be in a state where its stop flag is clear.
std::vector<Curve> SampleCurves(std::string_view GraphEqn, const CurveRange& range,
                                const EvalContext& eval, bool allImplicitBranches = false,
                                PollHost* host = nullptr);

}  // namespace curv
