#pragma once

// The faithful plot: every pixel of the picture that a curve of the list passes through is
// drawn, and only those. A pixel is drawn when the curve surely passes through it, left blank
// when it surely does not, and tinted when that could not be decided within the plot's budget.
// Proofs come from interval evaluation of the notation (a box of values that holds every value
// of the evaluator, with flags for where it may fail or jump) and from the evaluator itself at
// single points; nothing is joined by a line, so a pole or a jump is never bridged.

#include <cstdint>
#include <string_view>
#include <vector>

#include "grapher/GraphIt.h"
#include "grapher/PictureLooks.h"
#include "grapher/faithful/PixelGrid.h"

namespace curv {

// Light, apart from any curve colour: the pixels the plot could not decide.
inline constexpr Color kUndecidedTint = 0xF2C4C4;

// Interval evaluations one faithful picture may make (its point evaluations count too).
inline constexpr long long kFaithfulEvaluations = 4000000;

struct FaithfulEnvironment {
    Surface& device;          // Screen: cleared and scaled to the window; Printer: scaled already
    const PlotRange& range;   // window, tick spacings, Θ range
    const EvalContext& eval;  // settings: angle unit, axes
    GraphHost& host;          // busy state, status line, yield and stop request
    int columns = 0;          // the picture's pixels
    int rows = 0;
    long long budget = kFaithfulEvaluations;
    // Lines "x=F(t); y=G(t)" proved as parametric curves, t over the Θ range, instead of as x=
    // curves (the window's option, as for the sampled plot).
    bool parametricCurves = false;
    // Each equation's pixels in its colour, a grid under them, a legend (as for the sampled
    // plot; all off unless chosen).
    PictureLooks looks{};
};

struct FaithfulResult {
    GraphOutcome outcome = GraphOutcome::Nothing;
    long long on = 0;         // pixels drawn
    long long undecided = 0;  // pixels tinted
    long long evaluations = 0;
};

// The picture's pixels as the curves of the list decide them (nothing drawn). Stops early on
// a stop request or a spent budget; the pixels not reached then stay off.
struct FaithfulGrid {
    faithful::PixelGrid grid;
    // With the colours chosen: the colour of each drawn pixel, as an index into `colours` (the
    // entries' colours, each once), that of the last entry of the list that passes through it.
    // Each entry is then proved on its own, so a pixel two curves share is known to both.
    std::vector<Color> colours{};
    std::vector<std::uint8_t> colourOf{};
    bool stopped = false;
    bool budgetSpent = false;
    long long evaluations = 0;
};
FaithfulGrid ProveFaithfulPixels(std::string_view GraphEqn, const FaithfulEnvironment& env);

// The whole plot: the grid if chosen, axes, then each row's runs of tinted and then of drawn
// pixels as one box each (drawn in the foreground colour, or in each equation's colour), the
// legend if chosen, and the status line as the plot routine sets it ("Done", "Graph aborted",
// "Graph incomplete: ...").
FaithfulResult FaithfulGraphIt(OutputDevice OutputDevice, std::string_view GraphEqn,
                               const FaithfulEnvironment& env);

}  // namespace curv
