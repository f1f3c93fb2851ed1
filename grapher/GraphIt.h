#pragma once

// The plot routine: every equation of a graphing text sampled across the graph window and drawn
// as lines or dots on the picture or the printer, with axes first.

#include <string_view>

#include "engine/Engine.h"
#include "engine/ValueText.h"  // SubstituteValue, which the plot samples with
#include "grapher/Curves.h"
#include "grapher/GraphHost.h"
#include "grapher/PictureLooks.h"
#include "grapher/PlotRange.h"
#include "grapher/Surface.h"

namespace curv {

enum class OutputDevice {
    Screen,   // the graph picture: cleared first, its scale set from the window, refreshed as
              // the curves grow
    Printer,  // a document device whose scale the caller has set (printerScale()); the page is
              // sent at the end or discarded after a stop
};

enum class GraphOutcome {
    Nothing,       // empty text: nothing drawn, status line untouched
    Done,          // "Done"
    Aborted,       // stopped: "Graph aborted" / "Print graph aborted"
    Incomplete,    // drawn, but an equation or the plot ended early; the status says why
    DeviceFailed,  // a drawing operation failed; the busy state was left, status tells of it
};

// Counts of the work a plot did, for benchmarks.
struct GraphStats {
    long long samples = 0;
    long long evaluations = 0;  // evaluations made directly by the plot (not by root searches)
    long long solverCalls = 0;  // one root search per sample of an implicit equation
};

struct GraphEnvironment {
    Surface& device;          // the picture for Screen, the printer for Printer
    const PlotRange& range;   // window, tick spacings, Θ range
    const EvalContext& eval;  // settings, read at the moment of use; trace lines
    GraphHost& host;          // busy state, status line, yield and stop request
    GraphStats* stats = nullptr;
    // Told every curve and every point the plot draws, for the tools that read the curves.
    CurveListener* curves = nullptr;
    // Samples a restricted range to its end even where nothing more can be drawn or seen (the
    // plot otherwise ends an equation there); for comparing the two.
    bool wholeRange = false;
    // The entries sampled on as many threads as the machine has cores and drawn in the order of
    // the list, the same picture as one thread draws. The plot then yields to the host's events
    // every few milliseconds rather than every eleventh sample.
    bool parallel = false;
    // Implicit equations drawn with every branch inside the window instead of one root per row
    // from the last answer (an option of the window's own, off unless chosen).
    bool allImplicitBranches = false;
    // Lines "x=F(t); y=G(t)" drawn as parametric curves, t over the Θ range, instead of as x=
    // curves (an option of the window's own, off unless chosen).
    bool parametricCurves = false;
    // A colour for each equation, a grid under the curves, a legend (all off unless chosen).
    PictureLooks looks{};
};

// Status line texts of a plot.
inline constexpr std::string_view kGraphDone = "Done";
inline constexpr std::string_view kGraphAborted = "Graph aborted";
inline constexpr std::string_view kPrintGraphAborted = "Print graph aborted";
inline constexpr std::string_view kPrintFailed = "Could not print, check printer";
inline constexpr std::string_view kDrawFailed = "Could not draw the graph";

GraphOutcome GraphIt(OutputDevice OutputDevice, std::string_view GraphEqn,
                     const GraphEnvironment& env);

// Sample steps of a plot: one sample every (101 - accuracy) twips of the picture, whatever the
// device; an accuracy of 101 or more counts as 100 (one sample per twip).
struct SampleSteps {
    float dx = 0.0f;
    float dy = 0.0f;
};
SampleSteps ComputeSampleSteps(const UserScale& pictureScale, std::string_view graphAcc);

// True when the text holds a polar equation, or with parametric curves chosen a parametric one
// (before any "end"), and the Θ range would sample one angle for ever (step 0, ΘMin not above
// ΘMax); only a stop request ends such a plot.
bool PolarRunNeverEnds(std::string_view GraphEqn, const PlotRange& range,
                       bool parametricCurves = false);

}  // namespace curv
