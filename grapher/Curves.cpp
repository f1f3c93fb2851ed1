#include "grapher/Curves.h"

#include <cmath>

#include "grapher/ImplicitCurves.h"
#include "grapher/SingleText.h"

namespace curv {

namespace {

constexpr double kDegree = 0.0174532925199433;
// The plot draws nothing where its sampling variable reaches this magnitude.
constexpr double kDrawLimit = 300.0;
// No curve keeps more samples than this (a tiny Θ step over a wide range).
constexpr std::size_t kMostSamples = 200000;
constexpr int kPollEvery = 10;

// Sampling on demand, outside any busy state: nothing to yield to and no stop request.
class NeverStopped : public PollHost {
public:
    void yieldToEvents() override {}
    bool stopFlag() const override { return false; }
};

class Sampler {
public:
    Sampler(const CurveRange& range, const EvalContext& eval, PollHost& host)
        : range_(range), eval_(eval), host_(host) {}

    bool stopped() const { return stopped_; }

    void sampleYOfX(Curve& c) {
        const auto& s = c.restriction.slots;
        const float start = s[1].code ? toSingle(s[1].bound) : toSingle(range_.window.xMin);
        const float end = s[0].code ? toSingle(s[0].bound) : toSingle(range_.window.xMax);
        sampleSingles(c, start, end, range_.steps.dx, [](double t, double v) {
            return std::pair{t, v};
        });
    }

    void sampleXOfY(Curve& c) {
        const auto& s = c.restriction.slots;
        const float start = s[3].code ? toSingle(s[3].bound) : toSingle(range_.window.yMin);
        const float end = s[2].code ? toSingle(s[2].bound) : toSingle(range_.window.yMax);
        sampleSingles(c, start, end, range_.steps.dy, [](double t, double v) {
            return std::pair{v, t};
        });
    }

    void samplePolar(Curve& c) {
        const double step = range_.thetaStep;
        const double end = range_.thetaMax;
        bool gap = true;
        double theta = range_.thetaMin;
        // A step that is not positive samples one angle only: the plot's own rule for it never
        // ends or samples the end alone.
        for (std::size_t n = 0; n < kMostSamples && theta <= end; ++n) {
            if (theta + step > end) theta = end;
            double r = 0.0;
            bool drawn = false;
            if (CurveValueAt(c, theta, eval_, r)) {
                const double x = std::cos(kDegree * theta) * r;
                const double y = std::sin(kDegree * theta) * r;
                drawn = keep(c, CurvePoint{theta, r, x, y, gap}, y);
            }
            gap = !drawn;
            if (poll() || !(step > 0.0) || theta == end) return;
            theta += step;
        }
    }

    void sampleImplicitRows(Curve& c) {
        const auto& s = c.restriction.slots;
        const float start = s[3].code ? toSingle(s[3].bound) : toSingle(range_.window.yMin);
        const float end = s[2].code ? toSingle(s[2].bound) : toSingle(range_.window.yMax);
        const double lower = s[1].code ? s[1].bound : range_.window.xMin;
        const double upper = s[0].code ? s[0].bound : range_.window.xMax;
        const float step = range_.steps.dy;
        double guess = 0.0;
        bool gap = true;
        for (float y = start; step > 0.0f && y <= end && c.points.size() < kMostSamples;) {
            const double yv = singleDigits(y);
            SolveResult found = solveForPlot(SubstituteValue(c.body, 'y', singleNumberText(y)),
                                             guess, lower, upper, eval_, host_);
            bool drawn = false;
            if (found.error != CalcError::RootOrLog) {
                const double x = found.answer.value_or(0.0);
                guess = x;
                drawn = keep(c, CurvePoint{yv, x, x, yv, gap}, yv);
            }
            gap = !drawn;
            if (poll()) return;
            const float before = y;
            y += step;
            if (y == before) return;
        }
    }

    void sampleImplicitBranches(Curve& c) {
        const ImplicitGrid grid = ImplicitGridFor(range_.window, range_.steps.dx, range_.steps.dy);
        for (const Polyline& line : ImplicitBranches(c.body, grid, eval_, &host_)) {
            bool gap = true;
            for (const PlanePoint& p : line) {
                gap = !keep(c, CurvePoint{p.y, p.x, p.x, p.y, gap}, p.y);
            }
        }
        stopped_ = stopped_ || host_.stopFlag();
    }

private:
    // Keeps a point the plot would draw: allowed by the restriction and with its drawing
    // variable inside the plot's limits.
    bool keep(Curve& c, const CurvePoint& p, double drawVariable) {
        if (!PointAllowed(c.restriction, p.x, p.y)) return false;
        if (!(std::fabs(drawVariable) < kDrawLimit)) return false;
        c.points.push_back(p);
        return true;
    }

    template <typename ToXY>
    void sampleSingles(Curve& c, float start, float end, float step, ToXY toXY) {
        bool gap = true;
        for (float v = start; step > 0.0f && v <= end && c.points.size() < kMostSamples;) {
            if (v + step > end) v = end;
            const double t = singleDigits(v);
            double value = 0.0;
            bool drawn = false;
            if (CurveValueAt(c, t, eval_, value)) {
                const auto [x, y] = toXY(t, value);
                drawn = keep(c, CurvePoint{t, value, x, y, gap}, t);
            }
            gap = !drawn;
            if (poll()) return;
            const float before = v;
            v += step;
            if (v == before) return;
        }
    }

    bool poll() {
        if (++poll_ > kPollEvery) {
            poll_ = 0;
            host_.yieldToEvents();
            if (host_.stopFlag()) stopped_ = true;
        }
        return stopped_;
    }

    const CurveRange& range_;
    const EvalContext& eval_;
    PollHost& host_;
    int poll_ = 0;
    bool stopped_ = false;
};

}  // namespace

CurveRange CurveRangeOf(const PlotRange& range, const ModeSettings& settings) {
    const GraphBounds w = range.GetGraphRange();
    CurveRange r;
    r.window = ViewBox{w.xMin, w.xMax, w.yMin, w.yMax};
    r.steps = ComputeSampleSteps(range.scale(), settings.graphAcc);
    r.thetaMin = range.thetaMin();
    r.thetaMax = range.thetaMax();
    r.thetaStep = range.thetaStep();
    return r;
}

char CurveLetter(EntryKind kind) {
    switch (kind) {
        case EntryKind::YOfX:
            return 'x';
        case EntryKind::XOfY:
        case EntryKind::Implicit:
            return 'y';
        case EntryKind::Polar:
            return glyph::Theta;
    }
    return 'x';
}

bool CurveValueAt(const Curve& curve, double t, const EvalContext& eval, double& value) {
    const Evaluation e = EvaluateSubstituted(curve.body, CurveLetter(curve.kind), t, eval);
    if (e.error != CalcError::None || !std::isfinite(e.value)) return false;
    value = e.value;
    return true;
}

std::vector<Curve> SampleCurves(std::string_view GraphEqn, const CurveRange& range,
                                const EvalContext& eval, bool allImplicitBranches, PollHost* host) {
    std::vector<Curve> curves;
    NeverStopped never;
    Sampler sampler(range, eval, host ? *host : never);
    int number = 0;
    for (const std::string& entry : SplitGraphText(GraphEqn)) {
        if (IsEndEntry(entry)) break;
        if (entry.empty()) continue;
        ++number;
        ParsedEntry parsed = ParseRestriction(entry);
        Curve c;
        c.equation = number;
        c.kind = KindOf(parsed.equation);
        c.text = parsed.equation;
        c.restriction = parsed.restriction;
        const std::string_view body = c.kind == EntryKind::Implicit
                                          ? std::string_view(parsed.equation)
                                          : std::string_view(parsed.equation).substr(2);
        c.body = PrepareEquation(body).text;
        switch (c.kind) {
            case EntryKind::YOfX:
                sampler.sampleYOfX(c);
                break;
            case EntryKind::XOfY:
                sampler.sampleXOfY(c);
                break;
            case EntryKind::Polar:
                sampler.samplePolar(c);
                break;
            case EntryKind::Implicit:
                if (allImplicitBranches) {
                    sampler.sampleImplicitBranches(c);
                } else {
                    sampler.sampleImplicitRows(c);
                }
                break;
        }
        curves.push_back(std::move(c));
        if (sampler.stopped()) break;
    }
    return curves;
}

}  // namespace curv
