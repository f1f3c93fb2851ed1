#include "grapher/GraphIt.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/Angles.h"
#include "grapher/Axes.h"
#include "grapher/CurveColours.h"
#include "grapher/GraphText.h"
#include "grapher/Grid.h"
#include "grapher/ImplicitCurves.h"
#include "grapher/Legend.h"
#include "grapher/Parametric.h"
#include "grapher/SingleText.h"
#include "solver/Solver.h"

namespace curv {

namespace {

// Points this far beyond the window on the tested coordinate are not joined by lines.
constexpr float kGuardBand = 50.0f;
// Sampling variables at or beyond this magnitude draw nothing.
constexpr float kDrawLimit = 300.0f;
// Samples between two yields to the event loop, less one.
constexpr int kPollEvery = 10;
// A domain edge is looked for in twenty parts of a step: at most 21 evaluations, one more for
// rounding. The bound only matters for a step of 0, which would otherwise never get there.
constexpr int kMaxRefinements = 22;
// What one plot may cost, whatever range, step and accuracy it is given. A picture shows no
// more curve operations than this (far more than a window of sample steps, one a twip, needs),
// and no plot makes more evaluations (a root search for an implicit sample counts two for each
// of its iterations). A plot that reaches either ends there and says so.
constexpr long long kMaxCurveOperations = 100000;
constexpr long long kMaxEvaluations = kPictureEvaluations;
// Evaluations a root search makes between two polls: eleven iterations of two walks.
constexpr long long kSearchEvaluationsPerPoll = 22;
// Samples before the picture's zone that are still all evaluated; farther out they are passed
// over (see sampleExplicit).
constexpr double kPassOverAfter = 200000;

struct DeviceFailure {};

struct Sample {
    float value = 0.0f;
    CalcError error = CalcError::None;
    double full = 0.0;  // the value before it was narrowed to a single
};

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

bool failed(CalcError e) {
    return e != CalcError::None;
}

// Where sampling starts or ends: the restriction's bound when it has one, else the window's edge.
float edgeOf(const RestrictionBound& bound, float windowEdge) {
    return bound.code ? toSingle(bound.bound) : windowEdge;
}

// Where the sampled coordinate can still make a drawing operation or put the pen inside the
// picture: within the draw limit or the picture's own range of that coordinate.
struct Zone {
    double low = 0.0;
    double high = 0.0;
};

class Plotter;

// The plot's host as one root search sees it: each poll counts a poll's evaluations against the
// plot, and a spent budget ends the search as the Stop button would.
class SearchPoll : public PollHost {
public:
    SearchPoll(PollHost& host, Plotter& plotter) : host_(host), plotter_(plotter) {}
    void yieldToEvents() override;
    bool stopFlag() const override;

private:
    PollHost& host_;
    Plotter& plotter_;
};

class Plotter {
public:
    Plotter(OutputDevice device, const GraphEnvironment& env)
        : screen_(device == OutputDevice::Screen), env_(env), dev_(env.device) {}

    void prepareDevice() {
        if (screen_) {
            dev_.setScale(env_.range.scale());
            check();
            dev_.cls();
            check();
        }
        dev_.setFont("Times New Roman", 8.25);
        check();
        window_ = env_.range.GetGraphRange();
        if (env_.looks.grid) {
            DrawGrid(dev_, window_, env_.range.XScale(), env_.range.YScale());
            check();
        }
        if (env_.eval.settings.axesFlag) {
            DrawAxes(dev_, window_, env_.range.XScale(), env_.range.YScale(),
                     env_.eval.settings.axesLabel);
            check();
        }
        steps_ = ComputeSampleSteps(env_.range.scale(), env_.eval.settings.graphAcc);
    }

    // The window and sample steps of a plotter that prepared its device: an entry drawn here
    // samples as it would there.
    void adoptLayout(const Plotter& prepared) {
        window_ = prepared.window_;
        steps_ = prepared.steps_;
        colours_ = prepared.colours_;
    }

    // Each entry drawn in its own colour (by the index of setEntry) rather than the device's
    // foreground colour.
    void useColours(std::vector<Color> colours) { colours_ = std::move(colours); }

    // Which of how many entries plotEntry draws next, for the progress told at each yield.
    void setEntry(int index, int count) {
        entryIndex_ = index;
        entryCount_ = count;
    }

    // Plots one entry of the list; false when the plot must end (stop requested).
    bool plotEntry(std::string_view entry) {
        // The entry's own colour, or the device's foreground colour: looked up once, not for
        // every sample.
        entryColour_ = entryIndex_ >= 0 && static_cast<std::size_t>(entryIndex_) < colours_.size()
                           ? colours_[static_cast<std::size_t>(entryIndex_)]
                           : dev_.foreColor();
        ParsedEntry parsed = ParseRestriction(entry);
        const Restriction& r = parsed.restriction;
        const EntryKind kind = KindOf(parsed.equation, env_.parametricCurves);
        // The prepared body: in x, y or Θ after "y=", "x=" or "r="; the whole implicit equation;
        // a parametric curve's y and x in t.
        std::optional<ParametricParts> parts;
        if (kind == EntryKind::Parametric) parts = SplitParametric(parsed.equation);
        const std::string prepared =
            parts ? ParametricBody(parts->y)
                  : body(kind == EntryKind::Implicit ? std::string_view(parsed.equation)
                                                     : std::string_view(parsed.equation).substr(2));
        const std::string xBody = parts ? ParametricBody(parts->x) : std::string();
        if (env_.curves) {
            env_.curves->beginCurve(
                Curve{entryIndex_ + 1, kind, parsed.equation, prepared, r, {}, xBody});
        }
        switch (kind) {
            case EntryKind::YOfX: {
                const float start = edgeOf(r.xStart(), window_.xMin);
                const float end = edgeOf(r.xEnd(), window_.xMax);
                // Only a bound on y, or x = a bound, can refuse a point before the window.
                const bool passOver = !r.yEnd().code && !r.yStart().code && r.xEnd().code != 1;
                sampleExplicit<float>(
                    prepared, 'x', start, end, steps_.dx, false, r,
                    zoneOf(window_.xMin, window_.xMax), passOver,
                    [](float v, float y) {
                        return Point{v, y};
                    },
                    [](double t, double y) {
                        return CurvePoint{t, y, t, y};
                    },
                    [](float v, Point) { return v; }, [this](Point p) { return inBandY(p.y); });
                break;
            }
            case EntryKind::XOfY: {
                const float start = edgeOf(r.yStart(), window_.yMin);
                const float end = edgeOf(r.yEnd(), window_.yMax);
                const bool passOver = !r.xEnd().code && !r.xStart().code && r.yEnd().code != 1;
                sampleExplicit<float>(
                    prepared, 'y', start, end, steps_.dy, false, r,
                    zoneOf(window_.yMin, window_.yMax), passOver,
                    [](float v, float x) {
                        return Point{x, v};
                    },
                    [](double t, double x) {
                        return CurvePoint{t, x, x, t};
                    },
                    [](float v, Point) { return v; }, [this](Point p) { return inBandX(p.x); });
                break;
            }
            case EntryKind::Polar: {
                const PlotRange& range = env_.range;
                sampleExplicit<double>(
                    prepared, glyph::Theta, range.thetaMin(), range.thetaMax(), range.thetaStep(),
                    true, r, std::nullopt, false,
                    [](double theta, float radius) {
                        return Point{
                            static_cast<float>(std::cos(kRadiansPerDegree * theta) * radius),
                            static_cast<float>(std::sin(kRadiansPerDegree * theta) * radius)};
                    },
                    [](double theta, double r) {
                        return CurvePoint{theta, r, std::cos(kRadiansPerDegree * theta) * r,
                                          std::sin(kRadiansPerDegree * theta) * r};
                    },
                    [](double, Point p) { return p.y; }, [this](Point p) { return inBandX(p.x); });
                break;
            }
            case EntryKind::Parametric:
                sampleParametric(xBody, prepared, r);
                break;
            case EntryKind::Implicit:
                if (env_.allImplicitBranches) {
                    drawImplicitBranches(prepared, r);
                } else {
                    sampleImplicit(prepared, r);
                }
                break;
        }
        return !stopped_ && !budgetSpent();
    }

    bool stopped() const { return stopped_; }
    // Why the drawing is not all the text asks for (empty when it is): the first equation that
    // ended early, or the plot's spent budget.
    const std::string& incomplete() const { return incomplete_; }
    bool budgetSpent() const {
        return evaluations_ >= kMaxEvaluations || operations_ >= kMaxCurveOperations;
    }
    void countSearchPoll() { evaluations_ += kSearchEvaluationsPerPoll; }
    // What the plot has spent of its budget.
    long long evaluationsSpent() const { return evaluations_; }
    long long operationsSpent() const { return operations_; }
    // What the entries drawn elsewhere spent, and why they ended early: the entries drawn here
    // come after them.
    void carryOver(long long evaluations, long long operations, const std::string& incomplete) {
        evaluations_ += evaluations;
        operations_ += operations;
        if (incomplete_.empty()) incomplete_ = incomplete;
    }

private:
    static std::string body(std::string_view text) { return PrepareEquation(text).text; }

    // The texts this plot evaluates at its samples (a curve's body, a parametric curve's two),
    // with their programs kept for the whole plot.
    RecordedText& recordedFor(const std::string& body, char letter) {
        for (RecordedText& r : recorded_) {
            if (r.letter() == letter && r.text() == body) return r;
        }
        constexpr std::size_t kKept = 4;
        if (recorded_.size() >= kKept) recorded_.erase(recorded_.begin());
        return recorded_.emplace_back(body, letter, RecordedText::Form::Substituted);
    }

    static Zone zoneOf(float pictureMin, float pictureMax) {
        return {std::min(-static_cast<double>(kDrawLimit), static_cast<double>(pictureMin)),
                std::max(static_cast<double>(kDrawLimit), static_cast<double>(pictureMax))};
    }

    void noteIncomplete(std::string why) {
        if (incomplete_.empty()) incomplete_ = "Graph incomplete: " + std::move(why);
    }

    // A step that no longer moves the sampling variable ends the equation: say where.
    template <typename V>
    void noteStuck(char letter, V v) {
        noteIncomplete("the " + std::string(1, letter) + " step cannot move " +
                       std::string(1, letter) + " past " + numberText(static_cast<double>(v)));
    }

    // The sample in full precision for the curve listener; nothing to work out without one.
    template <typename ToSample>
    CurvePoint sampleFor(ToSample toSample, double t, double value) const {
        return env_.curves ? toSample(t, value) : CurvePoint{};
    }

    // Every curve operation counts against the picture's limit.
    void counted() { ++operations_; }

    void check() {
        if (dev_.failed()) throw DeviceFailure{};
    }

    bool inBandX(float x) const {
        return x > window_.xMin - kGuardBand && x < window_.xMax + kGuardBand;
    }
    bool inBandY(float y) const {
        return y > window_.yMin - kGuardBand && y < window_.yMax + kGuardBand;
    }

    static std::string valueText(float v) { return singleNumberText(v); }
    static std::string valueText(double v) { return numberText(v); }
    // The value whose number text is valueText(v).
    static double textValue(float v) { return singleDigits(v); }
    static double textValue(double v) { return v; }

    template <typename V>
    Sample evaluateAt(const std::string& body, char letter, V v) {
        if (env_.stats) ++env_.stats->evaluations;
        ++evaluations_;
        // The same as evaluating SubstituteValue(body, letter, valueText(v)), without writing
        // the text twice.
        Evaluation e = recordedFor(body, letter).at(textValue(v), env_.eval);
        Sample s{0.0f, e.error, e.value};
        if (!failed(e.error)) {
            // The plot works in single precision: a value beyond it cannot be drawn.
            if (!std::isfinite(e.value) || std::fabs(e.value) > std::numeric_limits<float>::max()) {
                s.error = CalcError::OutOfRange;
            } else {
                s.value = static_cast<float>(e.value);
            }
        }
        return s;
    }

    // Looks for the domain edge between `from` and `to` in twentieths of a step and stops at the
    // first value without error. When none is found the last failure is kept and v lies one
    // refinement step past the range.
    template <typename V>
    void refine(const std::string& body, char letter, V from, V to, V step, V& v, Sample& s) {
        V t = from;
        bool ran = false;
        Sample last;
        for (int n = 0; n < kMaxRefinements && (step >= 0 ? t <= to : t >= to); ++n) {
            ran = true;
            last = evaluateAt(body, letter, t);
            if (!failed(last.error)) break;
            t += step;
        }
        if (ran) {
            v = t;
            s = last;
        }
    }

    // Draws a good sample: restricted points only move the pen; the rest join the curve with a
    // line or start a new piece with a dot. `dot` says whether this sample starts a piece.
    // The sample in full precision goes to the curve listener when it is drawn; `gap` says
    // whether the sample before it was not, and becomes whether this one is not.
    void drawPoint(const Restriction& r, Point p, float drawVariable, bool dot, bool inBand,
                   bool& started, CurvePoint sample, bool& gap) {
        if (!PointAllowed(r, p.x, p.y)) {
            gap = true;
            dev_.moveTo(p.x, -p.y);
            counted();
            check();
            return;
        }
        if (!(drawVariable > -kDrawLimit && drawVariable < kDrawLimit)) {
            gap = true;
            return;
        }
        if (env_.curves) {
            sample.startsPiece = gap;
            env_.curves->addPoint(sample);
        }
        gap = false;
        const Color fore = entryColour_;
        if (dot || env_.eval.settings.graphDots) {
            if (inBand) {
                dev_.pset(p.x, -p.y, fore);
                counted();
            }
            started = true;
        } else if (inBand) {
            dev_.lineTo(p.x, -p.y, fore);
            counted();
        } else {
            counted();
            // Far outside the window: a dot there only moves the pen, so no line runs from the
            // window out to it; the next point inside the band is joined to it.
            dev_.pset(p.x, -p.y, fore);
        }
        check();
        if (screen_) {
            dev_.refresh();
            check();
        }
    }

    // Yields every eleventh sample, after telling how far the plot has got (the sample at `at`
    // of the entry's range from `start` to `end`); true when the sampling loop must end (a stop
    // request, or the plot's budget spent).
    bool pollStop(double at, double start, double end) {
        if (env_.stats) ++env_.stats->samples;
        if (budgetEnds()) return true;
        if (++poll_ > kPollEvery) {
            env_.host.plotProgress(progress(at, start, end));
            env_.host.yieldToEvents();
            poll_ = 0;
            if (env_.host.stopFlag()) stopped_ = true;
        }
        return stopped_;
    }

    // True when the plot's budget is spent; the first time, says in which equation.
    bool budgetEnds() {
        if (!budgetSpent()) return false;
        const std::string where = " in equation " + std::to_string(entryIndex_ + 1);
        if (evaluations_ >= kMaxEvaluations) {
            noteIncomplete("more than " + std::to_string(kMaxEvaluations) + " evaluations" + where);
        } else {
            noteIncomplete("more than " + std::to_string(kMaxCurveOperations) +
                           " drawing operations" + where);
        }
        return true;
    }

    // The part of the whole plot done: the entries before this one, and the part of this one's
    // sampling range behind the sample at `at`.
    double progress(double at, double start, double end) const {
        double part = end != start ? (at - start) / (end - start) : 0.0;
        if (!(part > 0.0)) part = 0.0;  // NaN too
        if (part > 1.0) part = 1.0;
        return entryCount_ > 0 ? (entryIndex_ + part) / entryCount_ : part;
    }

    // Sampling ends early where nothing later can show: once v has left the zone by more than a
    // step (a refinement looks back at most one step) in the direction it moves, no later sample
    // can draw or put the pen inside the picture.
    template <typename V>
    bool pastZone(const std::optional<Zone>& zone, V v, V step) const {
        if (!zone || env_.wholeRange) return false;
        const double back = static_cast<double>(v) - static_cast<double>(step);
        return step > 0 ? back > zone->high : step < 0 && back < zone->low;
    }

    // The y=, x= and polar kinds: v runs from start to end (the last sample clamped onto the
    // end), the value comes from the evaluator, domain edges are refined.
    //
    // Far before the zone, with nothing in the restriction that could refuse a point there
    // (`passOver`), a sample can neither draw nor move the pen: all that matters of it is
    // whether it evaluates, and only to the sample after it. When the zone is more than
    // kPassOverAfter samples away, such samples are passed over unevaluated, v stepping on
    // exactly as sampling would, and the code of the last one is looked up when sampling
    // resumes. (A domain edge out there would have moved the later samples by less than a
    // step; passed over, it does not.)
    template <typename V, typename ToPoint, typename ToSample, typename DrawVariable,
              typename InBand>
    void sampleExplicit(const std::string& body, char letter, V start, V end, V step,
                        bool zeroStepAllowed, const Restriction& r, std::optional<Zone> zone,
                        bool passOver, ToPoint toPoint, ToSample toSample,
                        DrawVariable drawVariable, InBand inBand) {
        passOver =
            passOver && zone && step > 0 && !env_.wholeRange &&
            (zone->low - static_cast<double>(start)) / static_cast<double>(step) > kPassOverAfter;
        CalcError previous = CalcError::None;
        bool started = false;
        bool gap = true;
        bool passing = false;
        V passed = start;  // the last sample passed over
        V v = start;
        while (step >= 0 ? v <= end : v >= end) {
            if (pastZone(zone, v, step)) return;
            if (passOver && v != start && v + step <= end &&
                static_cast<double>(v) + static_cast<double>(step) < zone->low) {
                passing = true;
                passed = v;
                v += step;
                if (v == passed) {
                    noteStuck(letter, v);
                    return;
                }
                continue;
            }
            if (passing) {
                previous = evaluateAt(body, letter, passed).error;
                passing = false;
            }
            if (v + step > end) v = end;
            Sample s = evaluateAt(body, letter, v);
            const CalcError code = s.error;
            if (!failed(code) && failed(previous) && v != start) {
                // The function becomes defined: find where, within the last step.
                refine(body, letter, static_cast<V>(v - step), v, static_cast<V>(step / 20), v, s);
            } else if (failed(code) && !failed(previous) && v != end) {
                // It stops being defined: walk back for the last defined point.
                refine(body, letter, v, static_cast<V>(v - step), static_cast<V>(-step / 20), v, s);
            }
            if (!failed(s.error)) {
                const Point p = toPoint(v, s.value);
                drawPoint(r, p, drawVariable(v, p), failed(previous) || !started, inBand(p),
                          started, sampleFor(toSample, textValue(v), s.full), gap);
            } else {
                gap = true;
            }
            previous = code;
            if (pollStop(static_cast<double>(v), static_cast<double>(start),
                         static_cast<double>(end)))
                return;
            const V before = v;
            v += step;
            // A step too small to move v in its precision would sample one point for ever.
            if (v == before && !(zeroStepAllowed && step == 0)) {
                noteStuck(letter, v);
                return;
            }
        }
    }

    // Parametric curves: t runs over the Θ range as a polar angle does (the last sample clamped
    // onto the end), x and y come from the evaluator in the mode's angle unit, and a sample where
    // either is undefined leaves a gap; where that changes, the edge is looked for in twentieths
    // of a step, as for the other kinds. Where the curve becomes defined again the search starts
    // at the t that failed (not a step back, which after a walk back to the last defined point
    // would find that point again and join the two sides of a pole). Drawn as a polar curve is:
    // nothing where |y| is 300 or more, the guard band tested on x.
    void sampleParametric(const std::string& xBody, const std::string& yBody,
                          const Restriction& r) {
        struct Both {
            Sample x;
            Sample y;  // the failed x when x fails, so y.error tells whether the point exists
        };
        const auto both = [&](double at) {
            const Sample sx = evaluateAt(xBody, glyph::Theta, at);
            return Both{sx, failed(sx.error) ? sx : evaluateAt(yBody, glyph::Theta, at)};
        };
        // As refine() does for one body: stops at the first t where both are defined; when none
        // is, the last failure is kept and t lies one refinement step past the range.
        const auto refineEdge = [&](double from, double to, double by, double& at, Both& s) {
            double u = from;
            bool ran = false;
            Both last;
            for (int n = 0; n < kMaxRefinements && (by >= 0 ? u <= to : u >= to); ++n) {
                ran = true;
                last = both(u);
                if (!failed(last.y.error)) break;
                u += by;
            }
            if (ran) {
                at = u;
                s = last;
            }
        };
        const double start = env_.range.thetaMin();
        const double end = env_.range.thetaMax();
        const double step = env_.range.thetaStep();
        CalcError previous = CalcError::None;
        bool started = false;
        bool gap = true;
        double t = start;
        double failedAt = start;  // the t of the last sample that failed
        while (step >= 0 ? t <= end : t >= end) {
            if (t + step > end) t = end;
            Both s = both(t);
            const CalcError code = s.y.error;
            if (failed(code)) failedAt = t;
            if (!failed(code) && failed(previous) && t != start) {
                refineEdge(failedAt, t, step / 20, t, s);
            } else if (failed(code) && !failed(previous) && t != end) {
                refineEdge(t, t - step, -step / 20, t, s);
            }
            if (!failed(s.y.error)) {
                const Point p{s.x.value, s.y.value};
                drawPoint(r, p, p.y, failed(previous) || !started, inBandX(p.x), started,
                          CurvePoint{t, s.y.full, s.x.full, s.y.full}, gap);
            } else {
                gap = true;
            }
            previous = code;
            if (pollStop(t, start, end)) return;
            const double before = t;
            t += step;
            // A step of 0 samples one t until a stop is requested, as a polar curve does.
            if (t == before && step != 0) {
                noteStuck('t', t);
                return;
            }
        }
    }

    // Implicit equations: for each y the root finder looks for x, walking out from the last
    // answer within the window's x range or the restriction's bounds.
    void sampleImplicit(const std::string& body, const Restriction& r) {
        const float start = edgeOf(r.yStart(), window_.yMin);
        const float end = edgeOf(r.yEnd(), window_.yMax);
        const double lower = r.xStart().code ? r.xStart().bound : static_cast<double>(window_.xMin);
        const double upper = r.xEnd().code ? r.xEnd().bound : static_cast<double>(window_.xMax);
        const float step = steps_.dy;
        const std::optional<Zone> zone = zoneOf(window_.yMin, window_.yMax);
        SearchPoll poll(env_.host, *this);
        CalcError previous = CalcError::None;
        double guess = 0.0;
        bool started = false;
        bool gap = true;
        float y = start;
        while (step >= 0 ? y <= end : y >= end) {
            if (pastZone(zone, y, step)) return;
            if (env_.stats) ++env_.stats->solverCalls;
            // At the guess and at the answer, and at most ten iterations after its last poll.
            evaluations_ += 2 + kSearchEvaluationsPerPoll;
            const SolveResult found = solveForPlot(SubstituteValue(body, 'y', valueText(y)), guess,
                                                   lower, upper, env_.eval, poll);
            // The running guess is the root finder's in-out argument in the original design: a
            // search that used up its iterations leaves its residual there. When a root is drawn
            // the guess becomes that root, so the residual only carries over after a failed
            // check at the answer (code 1), where it reads 0.
            if (found.residual) guess = *found.residual;
            if (found.error != kNoSignChange) {
                const double x = found.answer.value_or(0.0);
                guess = x;
                const Point p{toSingle(x), y};
                const double yv = textValue(y);
                drawPoint(r, p, y, previous == kNoSignChange || y == start, inBandX(p.x), started,
                          CurvePoint{yv, x, x, yv}, gap);
            } else {
                gap = true;
            }
            previous = found.error;
            if (pollStop(y, start, end)) return;
            const float before = y;
            y += step;
            if (y == before) {
                noteStuck('y', y);
                return;
            }
        }
    }

    // Implicit equations with every branch: each branch a dot and then lines, with the kind's
    // restriction, band and limits applied point by point as the row-by-row roots have them.
    void drawImplicitBranches(const std::string& body, const Restriction& r) {
        const ViewBox window{window_.xMin, window_.xMax, window_.yMin, window_.yMax};
        const ImplicitGrid grid = ImplicitGridFor(window, steps_.dx, steps_.dy);
        bool started = false;
        // The grid and its bisections spend what the plot has left; a search that spends it
        // all draws nothing, so the picture does not depend on where the budget ran out.
        EvaluationBudget budget{kMaxEvaluations - evaluations_};
        const auto branches = ImplicitBranches(body, grid, env_.eval, &env_.host, &budget);
        evaluations_ += budget.spent;
        if (env_.stats) env_.stats->evaluations += budget.spent;
        if (budgetEnds()) return;
        double drawn = 0;  // branches, for the progress
        for (const Polyline& branch : branches) {
            drawn += 1;
            bool pieceStarts = true;
            bool gap = true;
            for (const PlanePoint& q : branch) {
                const Point p{toSingle(q.x), toSingle(q.y)};
                const bool allowed = PointAllowed(r, p.x, p.y);
                drawPoint(r, p, p.y, pieceStarts, inBandX(p.x), started,
                          CurvePoint{q.y, q.x, q.x, q.y}, gap);
                pieceStarts = !allowed;
                if (pollStop(drawn, 0, static_cast<double>(branches.size()))) return;
            }
        }
        if (env_.host.stopFlag()) stopped_ = true;
    }

    const bool screen_;
    const GraphEnvironment& env_;
    Surface& dev_;
    GraphBounds window_;
    SampleSteps steps_;
    int poll_ = 0;
    bool stopped_ = false;
    long long evaluations_ = 0;
    long long operations_ = 0;
    std::string incomplete_;
    int entryIndex_ = 0;
    int entryCount_ = 0;
    std::vector<Color> colours_;
    Color entryColour_ = 0;
    std::vector<RecordedText> recorded_;
};

void SearchPoll::yieldToEvents() {
    plotter_.countSearchPoll();
    host_.yieldToEvents();
}

bool SearchPoll::stopFlag() const {
    return host_.stopFlag() || plotter_.budgetSpent();
}

// The curve operations of one entry, kept to be drawn on the real device later, in the order of
// the list. Compact: a picture of many curves holds a few hundred thousand of them.
class EntryRecording : public Surface {
public:
    enum class Kind : unsigned char { Line, LineTo, PSet, Move };
    struct Op {
        Kind kind;
        float x1, y1, x2, y2;
        Color color;
    };

    EntryRecording(const Surface& like)
        : scale_(like.scale()),
          fore_(like.foreColor()),
          back_(like.backColor()),
          width_(like.widthTwips()),
          height_(like.heightTwips()) {}

    UserScale scale() const override { return scale_; }
    void setScale(const UserScale& scale) override { scale_ = scale; }
    double heightTwips() const override { return height_; }
    double widthTwips() const override { return width_; }
    Color foreColor() const override { return fore_; }
    Color backColor() const override { return back_; }
    void cls() override {}
    void setFont(std::string_view, double) override {}
    void line(float x1, float y1, float x2, float y2, Color color) override {
        ops_.push_back({Kind::Line, x1, y1, x2, y2, color});
        x_ = x2;
        y_ = y2;
    }
    void lineTo(float x, float y, Color color) override {
        ops_.push_back({Kind::LineTo, x_, y_, x, y, color});
        x_ = x;
        y_ = y;
    }
    void pset(float x, float y, Color color) override {
        ops_.push_back({Kind::PSet, 0, 0, x, y, color});
        x_ = x;
        y_ = y;
    }
    void moveTo(float x, float y) override {
        ops_.push_back({Kind::Move, 0, 0, x, y, 0});
        x_ = x;
        y_ = y;
    }
    float currentX() const override { return x_; }
    float currentY() const override { return y_; }
    void print(std::string_view) override {}
    void refresh() override {}

    // Draws what was recorded on the device; false at the first operation that fails there.
    bool replay(Surface& device) const {
        for (const Op& op : ops_) {
            switch (op.kind) {
                case Kind::Line:
                    device.line(op.x1, op.y1, op.x2, op.y2, op.color);
                    break;
                case Kind::LineTo:
                    device.lineTo(op.x2, op.y2, op.color);
                    break;
                case Kind::PSet:
                    device.pset(op.x2, op.y2, op.color);
                    break;
                case Kind::Move:
                    device.moveTo(op.x2, op.y2);
                    break;
            }
            if (device.failed()) return false;
        }
        return true;
    }

private:
    std::vector<Op> ops_;
    UserScale scale_;
    Color fore_;
    Color back_;
    double width_;
    double height_;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

// The entries of a list are drawn independently of one another: each starts with a dot or a move,
// never a line from where the one before ended. So they can be sampled on several threads at once
// and drawn in the order of the list as they are ready, which gives the same picture as one
// thread. Where the plot's budget would run out, the drawing goes on on one thread from that
// entry, with what the entries before it spent. Not when "Show all work" writes every evaluation
// into the history.
class ParallelPlot {
public:
    struct Result {
        std::size_t drawn = 0;  // entries drawn, in the order of the list
        bool stopped = false;   // a stop request ended the plot
        std::string incomplete;
        long long evaluations = 0;  // spent by the entries drawn
        long long operations = 0;
    };

    ParallelPlot(const GraphEnvironment& env, const Plotter& prepared,
                 std::vector<std::string> entries)
        : env_(env), prepared_(prepared), plots_(entries.size()) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            plots_[i].entry = std::move(entries[i]);
    }

    static bool allowed(const GraphEnvironment& env, int entries) {
        return env.parallel && entries >= 2 && env.eval.trace == nullptr &&
               std::thread::hardware_concurrency() > 1;
    }

    // Samples the entries on worker threads and draws each on the device as soon as it and all
    // before it are ready, while this thread keeps the host's events going and tells the
    // progress; a stop request of the host stops the workers.
    Result run(bool screen) {
        const unsigned workers = std::min<unsigned>(std::thread::hardware_concurrency(),
                                                    static_cast<unsigned>(plots_.size()));
        std::vector<std::thread> threads;
        threads.reserve(workers);
        for (unsigned i = 0; i < workers; ++i)
            threads.emplace_back([this] { work(); });
        Result result;
        try {
            drawAsReady(result, screen);
            result.stopped = result.stopped || stop_.load();
        } catch (...) {
            cancel_.store(true);
            for (std::thread& t : threads)
                t.join();
            throw;
        }
        cancel_.store(true);  // what is left is drawn on one thread, or not at all
        for (std::thread& t : threads)
            t.join();
        return result;
    }

private:
    struct EntryPlot {
        std::string entry;
        std::optional<EntryRecording> recording;
        CurveCollector curves;
        GraphStats stats;
        long long evaluations = 0;
        long long operations = 0;
        std::string incomplete;
        bool stopped = false;
        bool done = false;  // sampled in full or up to a stop; read under the lock
    };

    // A worker's view of the plot's host: nothing to yield to; a stop comes from the thread that
    // waits on the workers.
    class WorkerHost : public GraphHost {
    public:
        explicit WorkerHost(const ParallelPlot& plot) : plot_(plot) {}
        void yieldToEvents() override {}
        bool stopFlag() const override {
            return plot_.stop_.load(std::memory_order_relaxed) ||
                   plot_.cancel_.load(std::memory_order_relaxed);
        }
        void enterGraphBusy() override {}
        void leaveGraphBusy() override {}
        void setStatus(std::string_view) override {}

    private:
        const ParallelPlot& plot_;
    };

    void drawAsReady(Result& result, bool screen) {
        std::unique_lock lock(mutex_);
        while (true) {
            while (result.drawn < plots_.size() && plots_[result.drawn].done) {
                EntryPlot& p = plots_[result.drawn];
                if (result.evaluations + p.evaluations >= kMaxEvaluations ||
                    result.operations + p.operations >= kMaxCurveOperations) {
                    return;  // one thread draws from here, as it would have
                }
                lock.unlock();
                draw(p, screen, result);
                lock.lock();
                ++result.drawn;
                if (p.stopped) {
                    result.stopped = true;
                    return;
                }
            }
            if (result.drawn == plots_.size() || finished_ == plots_.size()) return;
            lock.unlock();
            env_.host.plotProgress(static_cast<double>(result.drawn) / plots_.size());
            env_.host.yieldToEvents();
            if (env_.host.stopFlag()) stop_.store(true);
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

    void draw(EntryPlot& p, bool screen, Result& result) {
        if (!p.recording->replay(env_.device)) throw DeviceFailure{};
        if (screen) {
            env_.device.refresh();
            if (env_.device.failed()) throw DeviceFailure{};
        }
        if (env_.curves) {
            for (const Curve& c : p.curves.curves()) {
                env_.curves->beginCurve(
                    Curve{c.equation, c.kind, c.text, c.body, c.restriction, {}, c.xBody});
                for (const CurvePoint& point : c.points)
                    env_.curves->addPoint(point);
            }
        }
        if (env_.stats) {
            env_.stats->samples += p.stats.samples;
            env_.stats->evaluations += p.stats.evaluations;
            env_.stats->solverCalls += p.stats.solverCalls;
        }
        if (result.incomplete.empty()) result.incomplete = p.incomplete;
        result.evaluations += p.evaluations;
        result.operations += p.operations;
    }

    void work() {
        while (true) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= plots_.size()) return;
            EntryPlot& p = plots_[i];
            const bool go = !stop_.load() && !cancel_.load();
            if (go) {
                p.recording.emplace(env_.device);
                WorkerHost host(*this);
                GraphEnvironment env{*p.recording, env_.range, env_.eval, host, &p.stats};
                env.curves = &p.curves;
                env.wholeRange = env_.wholeRange;
                env.allImplicitBranches = env_.allImplicitBranches;
                env.parametricCurves = env_.parametricCurves;
                env.looks = env_.looks;
                Plotter plotter(OutputDevice::Printer, env);  // no screen to refresh
                plotter.adoptLayout(prepared_);
                plotter.setEntry(static_cast<int>(i), static_cast<int>(plots_.size()));
                plotter.plotEntry(p.entry);
                p.evaluations = plotter.evaluationsSpent();
                p.operations = plotter.operationsSpent();
                p.incomplete = plotter.incomplete();
                p.stopped = stop_.load() || plotter.stopped();
            }
            std::lock_guard lock(mutex_);
            p.done = go && !(cancel_.load() && !stop_.load() && p.stopped);
            ++finished_;
            changed_.notify_one();
        }
    }

    const GraphEnvironment& env_;
    const Plotter& prepared_;
    std::vector<EntryPlot> plots_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};    // the host asked for a stop
    std::atomic<bool> cancel_{false};  // the rest is not needed
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t finished_ = 0;
};

}  // namespace

SampleSteps ComputeSampleSteps(const UserScale& pictureScale, std::string_view graphAcc) {
    // The formula holds up to (not including) 101, where a sample would take no room at all.
    double accuracy = leadingNumber(graphAcc);
    if (accuracy >= 101.0) accuracy = 100.0;
    const double twipsPerSample = 101.0 - accuracy;
    SampleSteps steps;
    steps.dy =
        static_cast<float>(pictureScale.height / (PlotRange::kPictureHeightTwips / twipsPerSample));
    steps.dx =
        static_cast<float>(pictureScale.width / (PlotRange::kPictureWidthTwips / twipsPerSample));
    return steps;
}

bool PolarRunNeverEnds(std::string_view GraphEqn, const PlotRange& range, bool parametricCurves) {
    if (!range.thetaRunEndless()) return false;
    for (const std::string& entry : SplitGraphText(GraphEqn)) {
        if (IsEndEntry(entry)) break;
        const EntryKind kind = KindOf(ParseRestriction(entry).equation, parametricCurves);
        if (kind == EntryKind::Polar || kind == EntryKind::Parametric) return true;
    }
    return false;
}

GraphOutcome GraphIt(OutputDevice OutputDevice, std::string_view GraphEqn,
                     const GraphEnvironment& env) {
    if (GraphEqn.empty()) return GraphOutcome::Nothing;
    const bool printer = OutputDevice == OutputDevice::Printer;
    env.host.enterGraphBusy();
    Plotter plotter(OutputDevice, env);
    GraphOutcome outcome = GraphOutcome::Done;
    try {
        const std::vector<std::string> entries = SplitGraphText(GraphEqn);
        int toPlot = 0;
        for (const std::string& entry : entries) {
            if (IsEndEntry(entry)) break;
            if (!entry.empty()) ++toPlot;
        }
        plotter.prepareDevice();
        if (env.looks.colours) plotter.useColours(EntryColours(GraphEqn));
        std::vector<std::string> toDraw;
        for (const std::string& entry : entries) {
            if (IsEndEntry(entry)) break;
            if (!entry.empty()) toDraw.push_back(entry);
        }
        std::size_t from = 0;  // the first entry left to draw on this thread
        if (ParallelPlot::allowed(env, toPlot)) {
            ParallelPlot parallel(env, plotter, toDraw);
            const ParallelPlot::Result result = parallel.run(!printer);
            plotter.carryOver(result.evaluations, result.operations, result.incomplete);
            from = result.stopped ? toDraw.size() : result.drawn;
        }
        for (std::size_t i = from; i < toDraw.size(); ++i) {
            plotter.setEntry(static_cast<int>(i), toPlot);
            const bool goOn = plotter.plotEntry(toDraw[i]);
            if (env.host.stopFlag() || !goOn) break;
        }
        if (env.looks.colours && env.looks.legend && !env.host.stopFlag()) {
            DrawLegend(env.device, LegendLines(GraphEqn));
            if (env.device.failed()) throw DeviceFailure{};
        }
        const std::string& incomplete = plotter.incomplete();
        if (env.host.stopFlag()) {
            outcome = GraphOutcome::Aborted;
            if (printer) {
                env.device.killDoc();
                env.host.setStatus(kPrintGraphAborted);
            } else {
                env.host.setStatus(kGraphAborted);
            }
        } else if (!incomplete.empty()) {
            outcome = GraphOutcome::Incomplete;
            env.host.setStatus(incomplete);
            if (printer) env.device.endDoc();
        } else {
            env.host.setStatus(kGraphDone);
            if (printer) env.device.endDoc();
        }
        if (env.device.failed()) throw DeviceFailure{};
    } catch (const DeviceFailure&) {
        outcome = GraphOutcome::DeviceFailed;
        if (printer) env.device.killDoc();
        env.host.setStatus(printer ? kPrintFailed : kDrawFailed);
    }
    env.host.leaveGraphBusy();
    return outcome;
}

}  // namespace curv
