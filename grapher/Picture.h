#pragma once

// A picture of the graph as one value: everything it is drawn from, so that the picture on the
// screen, a zoom of it, a trace on it, its print, its copy and its file all show the same graph.
// One function draws a picture onto any surface.

#include <string>

#include "engine/ModeSettings.h"
#include "grapher/GraphIt.h"
#include "grapher/PictureLooks.h"
#include "grapher/PlotRange.h"
#include "grapher/faithful/FaithfulPlot.h"

namespace curv {

// Which page's text a picture shows: the graphing page's equation list, or the solver page's
// equation plotted over its selected variable.
enum class PictureSource { GraphingPage, SolverPage };

// How a picture is drawn beyond the mode settings: the window's own options.
struct PictureOptions {
    // Implicit equations with every branch inside the window.
    bool allImplicitBranches = false;
    // Lines "x=F(t); y=G(t)" as parametric curves rather than x= curves.
    bool parametricCurves = false;
    // A colour for each equation, a grid, a legend.
    PictureLooks looks{};
    // The derivative f' of each y= curve drawn beside it, in a colour of its own.
    bool derivativeCurves = false;
    // Every pixel a curve passes through, and only those (the faithful plot) instead of the
    // sampled and joined curves.
    bool faithful = false;

    bool operator==(const PictureOptions&) const = default;
};

struct Picture {
    std::string text;       // the graphing text (code page 437)
    PlotRange range;        // window, tick spacings and Θ range
    ModeSettings settings;  // accuracy, lines or dots, axes, labels, angle unit
    PictureOptions options;
    PictureSource source = PictureSource::GraphingPage;
    int width = 0;  // the picture's pixels on screen
    int height = 0;
};

// What else a drawing may be given: the trace of "Show all work", a listener for the samples, and
// counters for benchmarks.
struct DrawExtras {
    TraceSink* trace = nullptr;
    CurveListener* curves = nullptr;
    GraphStats* stats = nullptr;
    // A faithful picture's counts of drawn and undecided pixels.
    FaithfulResult* faithful = nullptr;
};

// Draws the picture on the surface with the plot routine: for the Screen device the surface is
// cleared and takes the picture's window as its scale; for the Printer device it takes the
// printed page's scale (the window with two units of margin). The host sees the busy state and
// the status line as for any plot.
GraphOutcome DrawPicture(OutputDevice device, const Picture& picture, Surface& surface,
                         GraphHost& host, const DrawExtras& extras = {});

}  // namespace curv
