// The faithful plot: each curve is proved pixel by pixel.
//
// y= and x= curves: a column (a row for x=) is cut in halves until each piece decides its
// pixels. Where the interval value of a piece has no jump and every point computes, the curve
// takes every value between its ends, so every pixel between the ends' values is on; pixels
// outside the piece's interval are off; the rest waits for smaller pieces.
// Polar curves: the Θ range is cut until the box of a piece's points lies in one pixel; a pole
// of r (a gap in its values) splits the box in two, whose points lie far out on either side.
// Parametric curves likewise over t, the box spanned by the interval values of x and y; a pole
// of either splits the box, so its two sides are never joined.
// Implicit equations: boxes of pixels whose interval holds no 0 are off; in a pixel, a point
// where the evaluator gives 0, or two points of opposite sign in a box without jump, proves it.
//
// Closed pixels: a curve on the edge of two pixels is on both. The evaluator rounds the
// variable's value to 15 digits before it computes, so between two such values the curve moves
// in steps a thousand billion times smaller than any pixel; the proofs treat it as continuous
// there.

#include "grapher/faithful/FaithfulPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Angles.h"
#include "engine/ValueText.h"
#include "grapher/Axes.h"
#include "grapher/CurveColours.h"
#include "grapher/GraphText.h"
#include "grapher/Grid.h"
#include "grapher/Legend.h"
#include "grapher/Parametric.h"
#include "grapher/faithful/IntervalFunctions.h"
#include "grapher/faithful/IntervalText.h"

namespace curv {

namespace {

using faithful::IndexSpan;
using faithful::Interval;
using faithful::IntervalExpression;
using faithful::IntervalResult;
using faithful::PixelGrid;
using faithful::PixelState;
namespace bi = boost::numeric;

// Every pixel of the first `count` boxes of columns and rows, in turn.
template <typename Visit>
void forEachPixel(const std::pair<IndexSpan, IndexSpan>* boxes, int count, Visit&& visit) {
    for (const auto& [cs, rs] : std::span(boxes, static_cast<std::size_t>(count)))
        for (int c = cs.first; c <= cs.last; ++c)
            for (int r = rs.first; r <= rs.last; ++r)
                visit(c, r);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
// Evaluations between two polls of the host.
constexpr long long kPollEvery = 256;
// Halvings of a column (or row) before its remaining pixels are left undecided: a piece of a
// millionth of a pixel.
constexpr int kExplicitDepth = 20;
// Halvings of one pixel of an implicit equation.
constexpr int kImplicitDepth = 3;
// Halvings of the whole Θ range of a polar curve.
constexpr int kPolarDepth = 40;

struct Halt {};
// The entry can be decided no further (what is left of it is tinted).
struct EntryEnds {};

// The closed ranges of x and y a restriction lets through.
struct Allowed {
    double xLo = -kInf, xHi = kInf, yLo = -kInf, yHi = kInf;
};

void narrow(const RestrictionBound& b, double& lo, double& hi) {
    switch (b.code) {
        case 1:
            lo = std::max(lo, b.bound);
            hi = std::min(hi, b.bound);
            break;
        case 2:
        case 3:
            hi = std::min(hi, b.bound);
            break;
        case 4:
        case 5:
            lo = std::max(lo, b.bound);
            break;
        default:
            break;
    }
}

Allowed allowedBy(const Restriction& r) {
    Allowed a;
    narrow(r.xEnd(), a.xLo, a.xHi);
    narrow(r.xStart(), a.xLo, a.xHi);
    narrow(r.yEnd(), a.yLo, a.yHi);
    narrow(r.yStart(), a.yLo, a.yHi);
    return a;
}

// The part of [lo, hi] inside [a, b], when there is one.
bool clip(double& lo, double& hi, double a, double b) {
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
}

class Prover {
public:
    Prover(const FaithfulEnvironment& env, PixelGrid& grid) : env_(env), grid_(&grid) {}

    // Where the next entries are proved.
    void proveOnto(PixelGrid& grid) { grid_ = &grid; }

    bool stopped = false;
    bool budgetSpent = false;
    // Which of how many entries is proved, for the progress told at each yield.
    int entryIndex = 0;
    int entryCount = 1;
    long long evaluations = 0;

    void entry(const std::string& text) {
        part_ = 0.0;
        const ParsedEntry parsed = ParseRestriction(text);
        const EntryKind kind = KindOf(parsed.equation, env_.parametricCurves);
        const std::string_view eq = parsed.equation;
        allowed_ = allowedBy(parsed.restriction);
        if (kind == EntryKind::Parametric) {
            const std::optional<ParametricParts> parts = SplitParametric(eq);
            xBody_ = ParametricBody(parts->x);
            body_ = ParametricBody(parts->y);
            letter_ = glyph::Theta;
            try {
                parametric();
            } catch (const EntryEnds&) {
            }
            return;
        }
        body_ = PrepareEquation(kind == EntryKind::Implicit ? eq : eq.substr(2)).text;
        switch (kind) {
            case EntryKind::YOfX:
                letter_ = 'x';
                explicitCurve(false);
                break;
            case EntryKind::XOfY:
                letter_ = 'y';
                explicitCurve(true);
                break;
            case EntryKind::Polar:
                letter_ = glyph::Theta;
                try {
                    polar();
                } catch (const EntryEnds&) {
                }
                break;
            case EntryKind::Implicit:
                implicitCurve();
                break;
            case EntryKind::Parametric:
                break;  // proved above
        }
    }

private:
    // --- evaluations --------------------------------------------------------------------------

    void spend() {
        ++evaluations;
        if (evaluations >= env_.budget) {
            budgetSpent = true;
            throw Halt{};
        }
        if (evaluations % kPollEvery == 0) {
            env_.host.plotProgress((entryIndex + part_) / entryCount);
            env_.host.yieldToEvents();
            if (env_.host.stopFlag()) {
                stopped = true;
                throw Halt{};
            }
        }
    }

    IntervalResult over(const IntervalExpression& e, std::span<const Interval> box) {
        spend();
        return e.evaluate(box, env_.eval.settings.radian);
    }

    // The evaluator at one point: the value, or nothing where it fails.
    std::optional<double> at(double v) { return at(body_, v); }
    std::optional<double> at(const std::string& body, double v) {
        spend();
        const Evaluation e = EvaluateSubstituted(body, letter_, v, quiet());
        if (e.error != CalcError::None) return std::nullopt;
        return e.value;
    }
    std::optional<double> at(double x, double y) {
        spend();
        const std::string withY = SubstituteValue(body_, 'y', numberText(y));
        const Evaluation e = EvaluateSubstituted(withY, 'x', x, quiet());
        if (e.error != CalcError::None) return std::nullopt;
        return e.value;
    }
    EvalContext quiet() const { return EvalContext{env_.eval.settings, nullptr}; }

    // --- y= and x= --------------------------------------------------------------------------

    // `across`: x= curves, whose variable runs down the rows and whose value across columns.
    void explicitCurve(bool across) {
        const auto e = IntervalExpression::compile(body_, std::string(1, letter_));
        const int lines = across ? grid_->rows() : grid_->columns();
        for (int i = 0; i < lines; ++i) {
            part_ = static_cast<double>(i) / lines;
            double lo = across ? grid_->bottom(i) : grid_->left(i);
            double hi = across ? grid_->top(i) : grid_->left(i + 1);
            const bool inside = across ? clip(lo, hi, allowed_.yLo, allowed_.yHi)
                                       : clip(lo, hi, allowed_.xLo, allowed_.xHi);
            if (!inside) continue;
            if (!e) {
                // A text the interval evaluator cannot follow: nothing proved off.
                markRange(across, i, -kInf, kInf, PixelState::Undecided);
                continue;
            }
            explicitPiece(*e, across, i, lo, hi, 0);
        }
    }

    // The pixels of line i (a column, or a row for x=) that values in [lo, hi] meet, within
    // the restriction.
    IndexSpan valueSpan(bool across, double lo, double hi) const {
        if (across) {
            if (!clip(lo, hi, allowed_.xLo, allowed_.xHi)) return {};
            return grid_->columnsOf(lo, hi);
        }
        if (!clip(lo, hi, allowed_.yLo, allowed_.yHi)) return {};
        return grid_->rowsOf(lo, hi);
    }

    PixelState state(bool across, int line, int k) const {
        return across ? grid_->at(k, line) : grid_->at(line, k);
    }
    void raise(bool across, int line, int k, PixelState s) {
        if (across) {
            grid_->raise(k, line, s);
        } else {
            grid_->raise(line, k, s);
        }
    }
    void markRange(bool across, int line, double lo, double hi, PixelState s) {
        const IndexSpan span = valueSpan(across, lo, hi);
        for (int k = span.first; k <= span.last; ++k)
            raise(across, line, k, s);
    }

    void explicitPiece(const IntervalExpression& e, bool across, int line, double lo, double hi,
                       int depth) {
        const Interval box[1] = {Interval(lo, hi)};
        const IntervalResult r = over(e, box);
        if (!r.known) {
            markRange(across, line, -kInf, kInf, PixelState::Undecided);
            return;
        }
        if (!r.someDefined) return;
        // The pixels the piece's values may meet: on both sides of a pole's gap, if any.
        const double vlo = bi::lower(r.value), vhi = bi::upper(r.value);
        const bool gap = r.gapLow < r.gapHigh;
        const IndexSpan spans[2] = {valueSpan(across, vlo, gap ? r.gapLow : vhi),
                                    gap ? valueSpan(across, r.gapHigh, vhi) : IndexSpan{}};
        if (spans[0].empty() && spans[1].empty()) return;
        // The ends, and the middle: each value the evaluator gives is a point of the curve.
        // A piece across 0 is cut at 0, where 1/x, sin(1/x) and ln(abs(x)) jump: each side of
        // it then has an interval of its own.
        const double mid = lo < 0 && hi > 0 ? 0.0 : lo + (hi - lo) / 2;
        const std::optional<double> a = at(lo), b = at(hi), m = at(mid);
        for (const std::optional<double>& v : {a, b, m}) {
            if (v) markRange(across, line, *v, *v, PixelState::On);
        }
        // Without a jump the curve takes every value between the ends.
        if (r.continuous && a && b)
            markRange(across, line, std::min(*a, *b), std::max(*a, *b), PixelState::On);
        bool open = false;
        for (const IndexSpan& s : spans)
            for (int k = s.first; k <= s.last && !open; ++k)
                open = state(across, line, k) != PixelState::On;
        if (!open) return;
        if (depth >= kExplicitDepth || !(lo < mid && mid < hi)) {
            for (const IndexSpan& s : spans)
                for (int k = s.first; k <= s.last; ++k)
                    raise(across, line, k, PixelState::Undecided);
            return;
        }
        explicitPiece(e, across, line, lo, mid, depth + 1);
        explicitPiece(e, across, line, mid, hi, depth + 1);
    }

    // The closed ranges a coordinate's values lie in: one, or two on either side of a gap, each
    // cut to what the restriction allows of it; an unknown value may be anything allowed.
    struct Ranges {
        double lo[2];
        double hi[2];
        int count = 0;
    };
    static Ranges rangesOf(const IntervalResult& r, double allowedLo, double allowedHi) {
        Ranges out{};
        const auto keep = [&](double a, double b) {
            if (clip(a, b, allowedLo, allowedHi)) {
                out.lo[out.count] = a;
                out.hi[out.count] = b;
                ++out.count;
            }
        };
        if (!r.known) {
            keep(-kInf, kInf);
        } else if (r.gapLow < r.gapHigh) {
            keep(bi::lower(r.value), r.gapLow);
            keep(r.gapHigh, bi::upper(r.value));
        } else {
            keep(bi::lower(r.value), bi::upper(r.value));
        }
        return out;
    }

    // --- polar ----------------------------------------------------------------------------------

    void polar() {
        const auto e = IntervalExpression::compile(body_, std::string(1, glyph::Theta));
        double lo = env_.range.thetaMin(), hi = env_.range.thetaMax();
        if (lo > hi) std::swap(lo, hi);
        if (!e) {
            // A text the interval evaluator cannot follow: nothing proved off.
            fill(0, grid_->columns(), 0, grid_->rows(), PixelState::Undecided);
            return;
        }
        polarPiece(*e, lo, hi, 0);
    }

    // The point of angle theta (degrees) and radius r, as the plot draws it.
    static void polarPoint(double theta, double radius, double& x, double& y) {
        x = std::cos(kRadiansPerDegree * theta) * radius;
        y = std::sin(kRadiansPerDegree * theta) * radius;
    }

    void markPoint(double x, double y) {
        if (!(x >= allowed_.xLo && x <= allowed_.xHi && y >= allowed_.yLo && y <= allowed_.yHi))
            return;
        const IndexSpan cs = grid_->columnsOf(x, x), rs = grid_->rowsOf(y, y);
        for (int c = cs.first; c <= cs.last; ++c)
            for (int r = rs.first; r <= rs.last; ++r)
                grid_->raise(c, r, PixelState::On);
    }

    void polarPiece(const IntervalExpression& e, double lo, double hi, int depth) {
        const Interval box[1] = {Interval(lo, hi)};
        const IntervalResult r = over(e, box);
        if (r.known && !r.someDefined) return;
        if (!r.known) {
            // Nothing is known of the radius: any pixel may be met, and halving cannot help.
            fill(0, grid_->columns(), 0, grid_->rows(), PixelState::Undecided);
            throw EntryEnds{};
        }
        Interval angle = Interval(lo, hi) * Interval(kRadiansPerDegree);
        const auto cosine = faithful::applyFunction(faithful::Function::Cos, angle, true);
        const auto sine = faithful::applyFunction(faithful::Function::Sin, angle, true);
        // One box of points, or two where the radius leaves out a gap (a pole of r): the points
        // of each side lie far out, and often beyond the window.
        const Ranges radii = rangesOf(r, -kInf, kInf);
        std::pair<IndexSpan, IndexSpan> boxes[2];
        int count = 0;
        for (int i = 0; i < radii.count; ++i) {
            const Interval radius(radii.lo[i], radii.hi[i]);
            const Interval x = radius * cosine.value, y = radius * sine.value;
            double xlo = bi::lower(x), xhi = bi::upper(x), ylo = bi::lower(y), yhi = bi::upper(y);
            if (!clip(xlo, xhi, allowed_.xLo, allowed_.xHi) ||
                !clip(ylo, yhi, allowed_.yLo, allowed_.yHi))
                continue;
            const IndexSpan cs = grid_->columnsOf(xlo, xhi), rs = grid_->rowsOf(ylo, yhi);
            if (!cs.empty() && !rs.empty()) boxes[count++] = {cs, rs};
        }
        if (count == 0) return;
        const auto forEach = [&](auto&& visit) { forEachPixel(boxes, count, visit); };
        const double mid = lo + (hi - lo) / 2;
        for (double t : {lo, mid, hi}) {
            if (const std::optional<double> v = at(t)) {
                double x, y;
                polarPoint(t, *v, x, y);
                markPoint(x, y);
            }
        }
        bool open = false;
        forEach([&](int c, int rr) { open = open || grid_->at(c, rr) != PixelState::On; });
        if (!open) return;
        // A piece far smaller than a pixel whose box still meets pixels that no point has
        // proved: the curve runs along their edges; they stay undecided.
        const bool small = count == 1 && boxes[0].first.last - boxes[0].first.first <= 1 &&
                           boxes[0].second.last - boxes[0].second.first <= 1;
        if (depth >= kPolarDepth || !(lo < mid && mid < hi) ||
            (small && depth >= kPolarDepth / 2 && r.continuous)) {
            forEach([&](int c, int rr) { grid_->raise(c, rr, PixelState::Undecided); });
            return;
        }
        polarPiece(e, lo, mid, depth + 1);
        polarPiece(e, mid, hi, depth + 1);
    }

    // --- parametric ------------------------------------------------------------------------------

    void parametric() {
        const auto ex = IntervalExpression::compile(xBody_, std::string(1, glyph::Theta));
        const auto ey = IntervalExpression::compile(body_, std::string(1, glyph::Theta));
        double lo = env_.range.thetaMin(), hi = env_.range.thetaMax();
        if (lo > hi) std::swap(lo, hi);
        if (!ex || !ey) {
            // A text the interval evaluator cannot follow: nothing proved off.
            fill(0, grid_->columns(), 0, grid_->rows(), PixelState::Undecided);
            return;
        }
        parametricPiece(*ex, *ey, lo, hi, 0);
    }

    // The point of the curve at t, when both coordinates compute.
    void markParametric(double t) {
        const std::optional<double> x = at(xBody_, t);
        if (!x) return;
        if (const std::optional<double> y = at(body_, t)) markPoint(*x, *y);
    }

    void parametricPiece(const IntervalExpression& ex, const IntervalExpression& ey, double lo,
                         double hi, int depth) {
        const Interval box[1] = {Interval(lo, hi)};
        const IntervalResult rx = over(ex, box);
        if (rx.known && !rx.someDefined) return;
        const IntervalResult ry = over(ey, box);
        if (ry.known && !ry.someDefined) return;
        if (!rx.known && !ry.known) {
            // Nothing is known of the points: any pixel may be met, and halving cannot help.
            fill(0, grid_->columns(), 0, grid_->rows(), PixelState::Undecided);
            throw EntryEnds{};
        }
        const Ranges xs = rangesOf(rx, allowed_.xLo, allowed_.xHi);
        const Ranges ys = rangesOf(ry, allowed_.yLo, allowed_.yHi);
        // The pixels of the boxes, as column and row spans.
        std::pair<IndexSpan, IndexSpan> boxes[4];
        int count = 0;
        for (int i = 0; i < xs.count; ++i)
            for (int j = 0; j < ys.count; ++j) {
                const IndexSpan cs = grid_->columnsOf(xs.lo[i], xs.hi[i]);
                const IndexSpan rs = grid_->rowsOf(ys.lo[j], ys.hi[j]);
                if (!cs.empty() && !rs.empty()) boxes[count++] = {cs, rs};
            }
        if (count == 0) return;
        const auto forEach = [&](auto&& visit) { forEachPixel(boxes, count, visit); };
        if (!rx.known || !ry.known) {
            // One coordinate unknown: its whole strip may be met.
            forEach([&](int c, int r) { grid_->raise(c, r, PixelState::Undecided); });
            return;
        }
        const double mid = lo + (hi - lo) / 2;
        for (double t : {lo, mid, hi})
            markParametric(t);
        bool open = false;
        forEach([&](int c, int r) { open = open || grid_->at(c, r) != PixelState::On; });
        if (!open) return;
        // As for polar curves: a piece far smaller than a pixel whose box still meets pixels
        // that no point has proved runs along their edges; they stay undecided.
        bool small = count == 1;
        for (const auto& [cs, rs] : std::span(boxes, static_cast<std::size_t>(count)))
            small = small && cs.last - cs.first <= 1 && rs.last - rs.first <= 1;
        if (depth >= kPolarDepth || !(lo < mid && mid < hi) ||
            (small && depth >= kPolarDepth / 2 && rx.continuous && ry.continuous)) {
            forEach([&](int c, int r) { grid_->raise(c, r, PixelState::Undecided); });
            return;
        }
        parametricPiece(ex, ey, lo, mid, depth + 1);
        parametricPiece(ex, ey, mid, hi, depth + 1);
    }

    // --- implicit ------------------------------------------------------------------------------

    void implicitCurve() {
        const auto e = IntervalExpression::compile(body_, "xy");
        if (!e) {
            // A text the interval evaluator cannot follow: nothing proved off.
            fill(0, grid_->columns(), 0, grid_->rows(), PixelState::Undecided);
            return;
        }
        implicitBlock(*e, 0, grid_->columns(), 0, grid_->rows());
    }

    // The box of columns [c0, c1) and rows [r0, r1), within the restriction.
    bool blockBox(int c0, int c1, int r0, int r1, Interval box[2]) const {
        double xlo = grid_->left(c0), xhi = grid_->left(c1);
        double ylo = grid_->bottom(r1 - 1), yhi = grid_->top(r0);
        if (!clip(xlo, xhi, allowed_.xLo, allowed_.xHi) ||
            !clip(ylo, yhi, allowed_.yLo, allowed_.yHi))
            return false;
        box[0] = Interval(xlo, xhi);
        box[1] = Interval(ylo, yhi);
        return true;
    }

    static bool mayBeZero(const IntervalResult& r) {
        return !r.known || (r.someDefined && bi::in(0.0, r.value));
    }

    void implicitBlock(const IntervalExpression& e, int c0, int c1, int r0, int r1) {
        Interval box[2];
        if (!blockBox(c0, c1, r0, r1, box)) return;
        const IntervalResult r = over(e, box);
        if (!r.known) {
            fill(c0, c1, r0, r1, PixelState::Undecided);
            return;
        }
        if (!mayBeZero(r)) return;
        if (c1 - c0 == 1 && r1 - r0 == 1) {
            implicitPixel(e, c0, r0, box, 0);
            return;
        }
        if (c1 - c0 >= r1 - r0) {
            const int cm = c0 + (c1 - c0) / 2;
            implicitBlock(e, c0, cm, r0, r1);
            implicitBlock(e, cm, c1, r0, r1);
        } else {
            const int rm = r0 + (r1 - r0) / 2;
            implicitBlock(e, c0, c1, r0, rm);
            implicitBlock(e, c0, c1, rm, r1);
        }
    }

    // Decides one pixel from the box `b` inside it; true when it is proved on.
    bool implicitPixel(const IntervalExpression& e, int c, int r, const Interval b[2], int depth) {
        if (grid_->at(c, r) == PixelState::On) return true;
        const IntervalResult whole = over(e, std::span<const Interval>(b, 2));
        if (!mayBeZero(whole)) return false;
        const double xs[3] = {bi::lower(b[0]), bi::median(b[0]), bi::upper(b[0])};
        const double ys[3] = {bi::lower(b[1]), bi::median(b[1]), bi::upper(b[1])};
        bool positive = false, negative = false;
        auto test = [&](double x, double y) {
            const std::optional<double> v = at(x, y);
            if (!v) return false;
            if (*v == 0) return true;
            (*v > 0 ? positive : negative) = true;
            return false;
        };
        bool proved = false;
        for (double x : xs)
            for (double y : ys)
                proved = proved || test(x, y);
        // An axis through the box: where a lone point of a curve is most often found.
        if (!proved && bi::in(0.0, b[0]))
            proved = test(0.0, ys[1]) || (bi::in(0.0, b[1]) && test(0.0, 0.0));
        if (!proved && bi::in(0.0, b[1])) proved = test(xs[1], 0.0);
        if (proved || (whole.continuous && positive && negative)) {
            grid_->raise(c, r, PixelState::On);
            return true;
        }
        // Halving helps only where the intervals say something.
        if (depth >= kImplicitDepth || !whole.known) {
            grid_->raise(c, r, PixelState::Undecided);
            return false;
        }
        const Interval halvesX[2] = {Interval(xs[0], xs[1]), Interval(xs[1], xs[2])};
        const Interval halvesY[2] = {Interval(ys[0], ys[1]), Interval(ys[1], ys[2])};
        for (const Interval& hx : halvesX)
            for (const Interval& hy : halvesY) {
                const Interval sub[2] = {hx, hy};
                if (implicitPixel(e, c, r, sub, depth + 1)) return true;
            }
        return false;
    }

    void fill(int c0, int c1, int r0, int r1, PixelState s) {
        for (int c = c0; c < c1; ++c)
            for (int r = r0; r < r1; ++r)
                grid_->raise(c, r, s);
    }

    const FaithfulEnvironment& env_;
    PixelGrid* grid_;
    double part_ = 0.0;  // of the entry proved so far (y= and x= curves; 0 for the others)
    std::string body_;   // the curve's text; a parametric curve's y
    std::string xBody_;  // a parametric curve's x
    char letter_ = 'x';
    Allowed allowed_;
};

void prepareDevice(OutputDevice device, const FaithfulEnvironment& env) {
    if (device == OutputDevice::Screen) {
        env.device.setScale(env.range.scale());
        env.device.cls();
    }
    env.device.setFont("Times New Roman", 8.25);
    if (env.looks.grid) {
        DrawGrid(env.device, env.range.GetGraphRange(), env.range.XScale(), env.range.YScale());
    }
    if (env.eval.settings.axesFlag) {
        DrawAxes(env.device, env.range.GetGraphRange(), env.range.XScale(), env.range.YScale(),
                 env.eval.settings.axesLabel);
    }
}

// Each row's runs of the pixels `in` takes as one box, from the run's first pixel to its last.
template <typename In>
void drawRuns(Surface& device, const PixelGrid& grid, In in, Color color) {
    for (int r = 0; r < grid.rows(); ++r) {
        int c = 0;
        while (c < grid.columns()) {
            if (!in(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < grid.columns() && in(c, r))
                ++c;
            device.box(static_cast<float>(grid.left(first)), static_cast<float>(-grid.top(r)),
                       static_cast<float>(grid.left(c)), static_cast<float>(-grid.bottom(r)),
                       color);
        }
    }
}

// Index into `colours` of the colour, which is added when new.
std::uint8_t colourIndex(std::vector<Color>& colours, Color colour) {
    const auto at = std::find(colours.begin(), colours.end(), colour);
    if (at != colours.end()) return static_cast<std::uint8_t>(at - colours.begin());
    colours.push_back(colour);
    return static_cast<std::uint8_t>(colours.size() - 1);
}

}  // namespace

FaithfulGrid ProveFaithfulPixels(std::string_view GraphEqn, const FaithfulEnvironment& env) {
    const GraphBounds window = env.range.GetGraphRange();
    const int columns = std::max(env.columns, 1), rows = std::max(env.rows, 1);
    FaithfulGrid out{PixelGrid(window, columns, rows)};
    Prover prover(env, out.grid);
    std::vector<std::string> entries;
    for (const std::string& entry : SplitGraphText(GraphEqn)) {
        if (IsEndEntry(entry)) break;
        if (!entry.empty()) entries.push_back(entry);
    }
    prover.entryCount = std::max<int>(1, static_cast<int>(entries.size()));
    // With colours, each entry on a grid of its own, then laid over those before it.
    const bool coloured = env.looks.colours;
    std::vector<Color> entryColours;
    std::optional<PixelGrid> own;
    if (coloured) {
        entryColours = EntryColours(GraphEqn);
        out.colourOf.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    }
    const auto layOver = [&](std::size_t index) {
        const Color colour = index < entryColours.size() ? entryColours[index] : kBlack;
        const std::uint8_t k = colourIndex(out.colours, colour);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const PixelState s = own->at(c, r);
                out.grid.raise(c, r, s);
                if (s == PixelState::On)
                    out.colourOf[static_cast<std::size_t>(r) * columns + c] = k;
            }
    };
    std::size_t index = 0;
    try {
        for (; index < entries.size(); ++index) {
            if (coloured) {
                own.emplace(window, columns, rows);
                prover.proveOnto(*own);
            }
            prover.entry(entries[index]);
            if (coloured) layOver(index);
            ++prover.entryIndex;
        }
    } catch (const Halt&) {
        // What the entry proved before the stop is kept.
        if (coloured && own) layOver(index);
    }
    out.stopped = prover.stopped;
    out.budgetSpent = prover.budgetSpent;
    out.evaluations = prover.evaluations;
    return out;
}

FaithfulResult FaithfulGraphIt(OutputDevice OutputDevice, std::string_view GraphEqn,
                               const FaithfulEnvironment& env) {
    FaithfulResult result;
    if (GraphEqn.empty()) return result;
    const bool printer = OutputDevice == OutputDevice::Printer;
    env.host.enterGraphBusy();
    prepareDevice(OutputDevice, env);
    const FaithfulGrid proved = ProveFaithfulPixels(GraphEqn, env);
    const PixelGrid& grid = proved.grid;
    drawRuns(
        env.device, grid, [&](int c, int r) { return grid.at(c, r) == PixelState::Undecided; },
        kUndecidedTint);
    if (proved.colourOf.empty()) {
        drawRuns(
            env.device, grid, [&](int c, int r) { return grid.at(c, r) == PixelState::On; },
            env.device.foreColor());
    } else {
        for (std::size_t k = 0; k < proved.colours.size(); ++k) {
            const auto in = [&](int c, int r) {
                return grid.at(c, r) == PixelState::On &&
                       proved.colourOf[static_cast<std::size_t>(r) * grid.columns() + c] == k;
            };
            drawRuns(env.device, grid, in, proved.colours[k]);
        }
    }
    if (env.looks.colours && env.looks.legend && !proved.stopped && !env.host.stopFlag())
        DrawLegend(env.device, LegendLines(GraphEqn));
    if (!printer) env.device.refresh();
    result.on = proved.grid.count(PixelState::On);
    result.undecided = proved.grid.count(PixelState::Undecided);
    result.evaluations = proved.evaluations;
    if (env.device.failed()) {
        result.outcome = GraphOutcome::DeviceFailed;
        if (printer) env.device.killDoc();
        env.host.setStatus(printer ? kPrintFailed : kDrawFailed);
    } else if (proved.stopped || env.host.stopFlag()) {
        result.outcome = GraphOutcome::Aborted;
        if (printer) env.device.killDoc();
        env.host.setStatus(printer ? kPrintGraphAborted : kGraphAborted);
    } else if (proved.budgetSpent) {
        result.outcome = GraphOutcome::Incomplete;
        env.host.setStatus("Graph incomplete: more than " + std::to_string(env.budget) +
                           " evaluations");
        if (printer) env.device.endDoc();
    } else {
        result.outcome = GraphOutcome::Done;
        env.host.setStatus(kGraphDone);
        if (printer) env.device.endDoc();
    }
    env.host.leaveGraphBusy();
    return result;
}

}  // namespace curv
