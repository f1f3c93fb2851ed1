/*
 * Measures curves and writes the results as text: both functions walk the curves in order, send
 * any that is not y= to the notes and append one line for each of the others. Nothing is printed
 * here; the caller gets the lines, the notes and one flag together. A curve without a value raises
 * the flag but does not end the walk, so the curves after it are still measured.
 */
#include "cli/PlotMeasures.h"

#include "grapher/Area.h"
#include "grapher/Slope.h"

namespace curv::cli {

namespace {

// The note for a curve of another kind than y=.
std::string leftOut(std::string_view option, const Curve& curve) {
    return std::string(option) + ": equation " + std::to_string(curve.equation) +
           " is not a y= curve and is left out";
}

}  // namespace

MeasureLines SlopeLines(const std::vector<Curve>& curves, double x, const EvalContext& eval) {
    MeasureLines out;
    for (const Curve& c : curves) {
        if (c.kind != EntryKind::YOfX) {
            out.notes.push_back(leftOut("--slope", c));
            continue;
        }
        std::string line = "slope " + std::to_string(c.equation) + " " + displayText(x) + " ";
        CurvePoint point;
        // Without a point SlopeAt has nothing to start from, so Y and DYDX are both filled in here
        // and the line keeps its five fields.
        if (!CurvePointAt(c, x, eval, point)) {
            out.lines.push_back(line + "undefined undefined");
            out.undefined = true;
            continue;
        }
        const Slope s = SlopeAt(c, point, eval);
        // Any kind but Number raises the flag, even where the line has a word of its own for it.
        if (s.kind != SlopeKind::Number) out.undefined = true;
        out.lines.push_back(line + displayText(point.y) + " " + SlopeText(s));
    }
    return out;
}

MeasureLines IntegralLines(const std::vector<Curve>& curves, double from, double to,
                           const EvalContext& eval) {
    MeasureLines out;
    for (const Curve& c : curves) {
        if (c.kind != EntryKind::YOfX) {
            out.notes.push_back(leftOut("--integral", c));
            continue;
        }
        const Area a = SignedArea(c, from, to, eval);
        if (a.outcome != AreaOutcome::Value) out.undefined = true;
        out.lines.push_back("integral " + std::to_string(c.equation) + " " + displayText(from) +
                            " " + displayText(to) + " " + AreaText(a));
    }
    return out;
}

}  // namespace curv::cli
