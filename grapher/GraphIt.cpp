#include "grapher/GraphIt.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "grapher/Axes.h"
#include "grapher/GraphText.h"
#include "grapher/SingleText.h"
#include "solver/Solver.h"

namespace curv {

namespace {

// Polar angles are always degrees, whatever the trigonometry mode.
constexpr double kDegree = 0.0174532925199433;
// Points this far beyond the window on the tested coordinate are not joined by lines.
constexpr float kGuardBand = 50.0f;
// Sampling variables at or beyond this magnitude draw nothing.
constexpr float kDrawLimit = 300.0f;
// Samples between two yields to the event loop, less one.
constexpr int kPollEvery = 10;
// A domain edge is looked for in twenty parts of a step: at most 21 evaluations, one more for
// rounding. The bound only matters for a step of 0, which would otherwise never get there.
constexpr int kMaxRefinements = 22;

struct DeviceFailure {};

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};

// singleDigits(v) without going through text when the rounding is certain: |v| from 1E-8 to
// below 1E+7 is scaled to a 7-digit whole number; the product is exactly scaled + error (the
// scale is an exact power of ten), so the decision to round up is exact, and an exact tie is
// left to the text route. The 7 digits times a power of ten within 22 are then one correctly
// rounded division or multiplication, which is what reading their text gives.
double sampleValue(float v) {
    const double av = std::fabs(static_cast<double>(v));
    if (!(av >= 1e-8 && av < 1e7)) return singleDigits(v);
    int e = 6;  // the largest e with av at or above 10^e
    while (e > -8 && av < (e >= 0 ? kPowersOfTen[e] : 1.0 / kPowersOfTen[-e]))
        --e;
    if (av < (e >= 0 ? kPowersOfTen[e] : 1.0 / kPowersOfTen[-e])) return singleDigits(v);
    const double scale = kPowersOfTen[6 - e];
    const double scaled = av * scale;
    const double error = std::fma(av, scale, -scaled);
    auto m = static_cast<std::uint64_t>(scaled);
    const double aboveHalf = (scaled - static_cast<double>(m) - 0.5) + error;
    if (aboveHalf == 0) return singleDigits(v);
    if (aboveHalf > 0) ++m;
    int power = e - 6;  // of the last digit
    if (m >= 10000000) {
        m /= 10;
        ++power;
    }
    const double digits = static_cast<double>(m);
    const double value = power < 0 ? digits / kPowersOfTen[-power] : digits * kPowersOfTen[power];
    return v < 0 ? -value : value;
}

struct Sample {
    float value = 0.0f;
    CalcError error = CalcError::None;
};

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

bool failed(CalcError e) {
    return e != CalcError::None;
}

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
        if (env_.eval.settings.axesFlag) {
            DrawAxes(dev_, window_, env_.range.XScale(), env_.range.YScale(),
                     env_.eval.settings.axesLabel);
            check();
        }
        steps_ = ComputeSampleSteps(env_.range.scale(), env_.eval.settings.graphAcc);
    }

    // Plots one entry of the list; false when the plot must end (stop requested).
    bool plotEntry(std::string_view entry) {
        ParsedEntry parsed = ParseRestriction(entry);
        const Restriction& r = parsed.restriction;
        const auto& s = r.slots;
        switch (KindOf(parsed.equation)) {
            case EntryKind::YOfX: {
                const float start = s[1].code ? toSingle(s[1].bound) : window_.xMin;
                const float end = s[0].code ? toSingle(s[0].bound) : window_.xMax;
                sampleExplicit<float>(
                    body(parsed.equation.substr(2)), 'x', start, end, steps_.dx, false, r,
                    [](float v, float y) {
                        return Point{v, y};
                    },
                    [](float v, Point) { return v; }, [this](Point p) { return inBandY(p.y); });
                break;
            }
            case EntryKind::XOfY: {
                const float start = s[3].code ? toSingle(s[3].bound) : window_.yMin;
                const float end = s[2].code ? toSingle(s[2].bound) : window_.yMax;
                sampleExplicit<float>(
                    body(parsed.equation.substr(2)), 'y', start, end, steps_.dy, false, r,
                    [](float v, float x) {
                        return Point{x, v};
                    },
                    [](float v, Point) { return v; }, [this](Point p) { return inBandX(p.x); });
                break;
            }
            case EntryKind::Polar: {
                const GraphRangeModel& range = env_.range;
                sampleExplicit<double>(
                    body(parsed.equation.substr(2)), glyph::Theta, range.thetaMin(),
                    range.thetaMax(), range.thetaStep(), true, r,
                    [](double theta, float radius) {
                        return Point{static_cast<float>(std::cos(kDegree * theta) * radius),
                                     static_cast<float>(std::sin(kDegree * theta) * radius)};
                    },
                    [](double, Point p) { return p.y; }, [this](Point p) { return inBandX(p.x); });
                break;
            }
            case EntryKind::Implicit:
                sampleImplicit(body(parsed.equation), r);
                break;
        }
        return !stopped_;
    }

    bool stopped() const { return stopped_; }

private:
    static std::string body(std::string_view text) { return PrepareEquation(text).text; }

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
    static double textValue(float v) { return sampleValue(v); }
    static double textValue(double v) { return v; }

    template <typename V>
    Sample evaluateAt(const std::string& body, char letter, V v) {
        if (env_.stats) ++env_.stats->evaluations;
        // The same as evaluating SubstituteValue(body, letter, valueText(v)), without writing
        // the text twice.
        Evaluation e = EvaluateSubstituted(body, letter, textValue(v), env_.eval);
        Sample s{0.0f, e.error};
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
    void drawPoint(const Restriction& r, Point p, float drawVariable, bool dot, bool inBand,
                   bool& started) {
        if (!PointAllowed(r, p.x, p.y)) {
            dev_.moveTo(p.x, -p.y);
            check();
            return;
        }
        if (!(drawVariable > -kDrawLimit && drawVariable < kDrawLimit)) return;
        const Color fore = dev_.foreColor();
        if (dot || env_.eval.settings.graphDots) {
            if (inBand) dev_.pset(p.x, -p.y, fore);
            started = true;
        } else if (inBand) {
            dev_.lineTo(p.x, -p.y, fore);
        } else {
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

    // Yields every eleventh sample; true when the sampling loop must end.
    bool pollStop() {
        if (env_.stats) ++env_.stats->samples;
        if (++poll_ > kPollEvery) {
            env_.host.yieldToEvents();
            poll_ = 0;
            if (env_.host.stopFlag()) stopped_ = true;
        }
        return stopped_;
    }

    // The y=, x= and polar kinds: v runs from start to end (the last sample clamped onto the
    // end), the value comes from the evaluator, domain edges are refined.
    template <typename V, typename ToPoint, typename DrawVariable, typename InBand>
    void sampleExplicit(const std::string& body, char letter, V start, V end, V step,
                        bool zeroStepAllowed, const Restriction& r, ToPoint toPoint,
                        DrawVariable drawVariable, InBand inBand) {
        CalcError previous = CalcError::None;
        bool started = false;
        V v = start;
        while (step >= 0 ? v <= end : v >= end) {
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
                          started);
            }
            previous = code;
            if (pollStop()) return;
            const V before = v;
            v += step;
            // A step too small to move v in its precision would sample one point for ever.
            if (v == before && !(zeroStepAllowed && step == 0)) return;
        }
    }

    // Implicit equations: for each y the root finder looks for x, walking out from the last
    // answer within the window's x range or the restriction's bounds.
    void sampleImplicit(const std::string& body, const Restriction& r) {
        const auto& s = r.slots;
        const float start = s[3].code ? toSingle(s[3].bound) : window_.yMin;
        const float end = s[2].code ? toSingle(s[2].bound) : window_.yMax;
        const double lower = s[1].code ? s[1].bound : static_cast<double>(window_.xMin);
        const double upper = s[0].code ? s[0].bound : static_cast<double>(window_.xMax);
        const float step = steps_.dy;
        CalcError previous = CalcError::None;
        double guess = 0.0;
        bool started = false;
        float y = start;
        while (step >= 0 ? y <= end : y >= end) {
            if (env_.stats) ++env_.stats->solverCalls;
            SolveResult found = solveForPlot(SubstituteValue(body, 'y', valueText(y)), guess, lower,
                                             upper, env_.eval, env_.host);
            if (found.error != CalcError::RootOrLog) {
                const double x = found.answer.value_or(0.0);
                guess = x;
                const Point p{toSingle(x), y};
                drawPoint(r, p, y, previous == CalcError::RootOrLog || y == start, inBandX(p.x),
                          started);
            }
            previous = found.error;
            if (pollStop()) return;
            const float before = y;
            y += step;
            if (y == before) return;
        }
    }

    const bool screen_;
    const GraphEnvironment& env_;
    Surface& dev_;
    GraphWindow window_;
    SampleSteps steps_;
    int poll_ = 0;
    bool stopped_ = false;
};

}  // namespace

SampleSteps ComputeSampleSteps(const UserScale& pictureScale, std::string_view graphAcc) {
    double accuracy = leadingNumber(graphAcc);
    if (accuracy > 100.0) accuracy = 100.0;
    const double twipsPerSample = 101.0 - accuracy;
    SampleSteps steps;
    steps.dy = static_cast<float>(pictureScale.height /
                                  (GraphRangeModel::kPictureHeightTwips / twipsPerSample));
    steps.dx = static_cast<float>(pictureScale.width /
                                  (GraphRangeModel::kPictureWidthTwips / twipsPerSample));
    return steps;
}

std::string SubstituteValue(std::string_view body, char letter, std::string_view valueText) {
    std::string out;
    out.reserve(body.size() + 16);
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != letter) {
            out += body[i];
            continue;
        }
        out += (i > 0 && body[i - 1] == '-') ? "1(" : "(";
        out += valueText;
        out += ')';
    }
    return out;
}

bool PolarRunNeverEnds(std::string_view GraphEqn, const GraphRangeModel& range) {
    if (!range.thetaRunEndless()) return false;
    for (const std::string& entry : SplitGraphText(GraphEqn)) {
        if (IsEndEntry(entry)) break;
        if (KindOf(ParseRestriction(entry).equation) == EntryKind::Polar) return true;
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
        plotter.prepareDevice();
        for (const std::string& entry : entries) {
            if (IsEndEntry(entry)) break;
            if (entry.empty()) continue;
            plotter.plotEntry(entry);
            if (env.host.stopFlag()) break;
        }
        if (env.host.stopFlag()) {
            outcome = GraphOutcome::Aborted;
            if (printer) {
                env.device.killDoc();
                env.host.setStatus(kPrintGraphAborted);
            } else {
                env.host.setStatus(kGraphAborted);
            }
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
