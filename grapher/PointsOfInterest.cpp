#include "grapher/PointsOfInterest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "engine/ShortDecimal.h"
#include "grapher/ImplicitCurves.h"
#include "grapher/Inflection.h"

namespace curv {

namespace {

// A function of the sampling variable; false where it is undefined.
using Function = std::function<bool(double t, double& value)>;

// Bisection steps are bounded, though the bracket stops shrinking long before.
constexpr int kMostBisections = 200;
constexpr int kMostGoldenSteps = 200;
// A refined root must bring the value down to this part of the larger bracketing sample:
// anything more is a jump or a pole, not a crossing.
constexpr double kRootResidual = 1e-6;
// A root is placed to this part of its bracket before it is rounded to a short decimal: well
// below the engine's fifteen digits of the bracket, well above its rounding of the value.
constexpr double kRootPlace = 1e-12;
// An extremum is placed to this part of its bracket before it is rounded to a short decimal.
constexpr double kExtremumPlace = 1e-9;
// Spacings, as parts of the bracket, of the parabolas that polish an extremum.
constexpr double kParabolaSteps[] = {1e-3, 1e-4, 1e-5, 1e-6};
// A sample this small beside its neighbours is a root the engine's rounding missed.
constexpr double kRoundingZero = 1e-12;
// Pairs of curves equal at more samples than this are taken as the same curve.
constexpr int kMostExactMeetings = 3;
// Curves or pairs searched between two yields to the event loop, less one.
constexpr int kPollEvery = 10;
// Evaluations between two yields within the search of one curve or pair.
constexpr int kEvaluationsPerPoll = 1000;
// Samples in one stretch whose box is compared with the other curve's: at least this many, and
// no more stretches than kMostStretches to a curve.
constexpr std::size_t kStretchSamples = 8;
constexpr std::size_t kMostStretches = 64;

bool sameSide(double a, double b) {
    return (a < 0.0) == (b < 0.0);
}

// The root of f between a and b, whose values fa and fb differ in sign, to full precision (the
// fifteen digits the engine reads), as a short decimal where one is as good.
std::optional<double> refineRoot(const Function& f, double a, double b, double fa, double fb) {
    const double limit = std::max(std::fabs(fa), std::fabs(fb));
    const double width = b - a;
    for (int n = 0; n < kMostBisections && b - a > width * 1e-15; ++n) {
        const double m = a + (b - a) / 2.0;
        if (!(m > a && m < b)) break;
        double fm = 0.0;
        if (!f(m, fm)) return std::nullopt;
        if (fm == 0.0) {
            a = b = m;
            fa = fb = 0.0;
            break;
        }
        if (sameSide(fm, fa)) {
            a = m;
            fa = fm;
        } else {
            b = m;
            fb = fm;
        }
    }
    const auto distance = [&f](double t, double& score) {
        double v = 0.0;
        if (!f(t, v)) return false;
        score = std::fabs(v);
        return true;
    };
    const double root =
        ShortestDecimalNear(distance, std::fabs(fa) <= std::fabs(fb) ? a : b, width * kRootPlace);
    double value = 0.0;
    if (!f(root, value) || std::fabs(value) > kRootResidual * limit) return std::nullopt;
    return root;
}

// Where f stops being defined between tIn (defined) and tOut (not), when it comes down to 0
// there, as y=sqrt(x) does at 0: that end of the curve is a root. `limit` is the size of the
// values nearby, against which the value at the end must be rounding.
std::optional<double> edgeRoot(const Function& f, double tIn, double tOut, double limit) {
    const double width = std::fabs(tOut - tIn);
    double inValue = 0.0;
    if (!f(tIn, inValue)) return std::nullopt;
    for (int n = 0; n < kMostBisections && std::fabs(tOut - tIn) > width * 1e-15; ++n) {
        const double m = tIn + (tOut - tIn) / 2.0;
        if (m == tIn || m == tOut) break;
        double v = 0.0;
        if (f(m, v)) {
            tIn = m;
            inValue = v;
        } else {
            tOut = m;
        }
    }
    if (std::fabs(inValue) > kRootResidual * limit) return std::nullopt;
    const auto distance = [&f](double t, double& score) {
        double v = 0.0;
        if (!f(t, v)) return false;
        score = std::fabs(v);
        return true;
    };
    return ShortestDecimalNear(distance, tIn, width * kRootPlace);
}

// The minimum (sign 1) or maximum (sign -1) of f inside [a, b], by golden-section search.
std::optional<double> refineExtremum(const Function& f, double a, double b, double sign) {
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    const double width = b - a;
    double c = b - ratio * (b - a);
    double d = a + ratio * (b - a);
    double fc = 0.0;
    double fd = 0.0;
    if (!f(c, fc) || !f(d, fd)) return std::nullopt;
    for (int n = 0; n < kMostGoldenSteps && b - a > width * 1e-12; ++n) {
        if (sign * fc < sign * fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            if (!f(c, fc)) return std::nullopt;
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            if (!f(d, fd)) return std::nullopt;
        }
    }
    const auto height = [&f, sign](double t, double& score) {
        double v = 0.0;
        if (!f(t, v)) return false;
        score = sign * v;
        return true;
    };
    // Golden sections stop where the values no longer tell the points apart, about the square
    // root of the rounding away from the extremum. The vertex of the parabola through three
    // values a little further apart lies much closer on a smooth curve; each vertex is taken
    // when it moves less than the spacing and is no worse.
    double x = (a + b) / 2.0;
    double sx = 0.0;
    if (!height(x, sx)) return std::nullopt;
    for (const double part : kParabolaSteps) {
        const double h = width * part;
        double below = 0.0;
        double above = 0.0;
        if (!height(x - h, below) || !height(x + h, above)) break;
        const double curve = below - 2.0 * sx + above;
        if (!(curve > 0.0)) continue;
        const double next = x - h * (above - below) / (2.0 * curve);
        double sn = 0.0;
        if (!(std::fabs(next - x) < h) || !height(next, sn) || sn > sx) continue;
        x = next;
        sx = sn;
    }
    return ShortestDecimalNear(height, x, width * kExtremumPlace);
}

bool visible(const ViewBox& w, double x, double y) {
    const double ex = w.width() * 1e-9;
    const double ey = w.height() * 1e-9;
    return x >= w.xMin - ex && x <= w.xMax + ex && y >= w.yMin - ey && y <= w.yMax + ey;
}

bool isFunction(const Curve& c) {
    return c.kind == EntryKind::YOfX || c.kind == EntryKind::XOfY;
}

// Curves whose own roots and extrema are looked for: the functions, and parametric curves, whose
// value is y (their roots lie where they cross the x-axis, their extrema are their lowest and
// highest points).
bool searchedAlone(const Curve& c) {
    return isFunction(c) || c.kind == EntryKind::Parametric;
}

struct Found {
    double t = 0.0;
    PointOfInterest point;
};

// A sample that is 0, or only rounding next to its neighbours (sin 180° is 1.2E-16, not 0).
bool zeroSample(const std::vector<CurvePoint>& pts, std::size_t i) {
    const double v = std::fabs(pts[i].value);
    if (v == 0.0) return true;
    double around = 0.0;
    if (i > 0 && !pts[i].startsPiece) around = std::max(around, std::fabs(pts[i - 1].value));
    if (i + 1 < pts.size() && !pts[i + 1].startsPiece) {
        around = std::max(around, std::fabs(pts[i + 1].value));
    }
    return v <= kRoundingZero * around;
}

// An extremum lies beyond its samples by less than their steps: a value far beyond them is a
// pole the samples straddle, not a turn of the curve.
bool nearSamples(const std::vector<CurvePoint>& pts, std::size_t from, std::size_t to, double v,
                 double sign) {
    double extreme = sign * pts[from].value;
    double step = 0.0;
    for (std::size_t k = from; k <= to; ++k) {
        extreme = std::min(extreme, sign * pts[k].value);
        if (k > from) step = std::max(step, std::fabs(pts[k].value - pts[k - 1].value));
    }
    return sign * v >= extreme - 2.0 * step;
}

// Every evaluation of the search passes here: it is spent from the budget, and the host is
// polled every kEvaluationsPerPoll of them. Once the budget is spent or a stop is asked for,
// every later evaluation fails, so the search winds down at once without finding more.
class Meter {
public:
    Meter(PollHost* host, EvaluationBudget* budget) : host_(host), budget_(budget) {}

    bool take() {
        if (ended_) return false;
        if (budget_ && !budget_->spend()) {
            ended_ = true;
            return false;
        }
        if (host_ && ++sinceYield_ >= kEvaluationsPerPoll) {
            sinceYield_ = 0;
            host_->yieldToEvents();
            if (host_->stopFlag()) {
                ended_ = true;
                return false;
            }
        }
        return true;
    }
    bool ended() const { return ended_; }
    bool budgetSpent() const { return budget_ && budget_->exhausted(); }

private:
    PollHost* host_;
    EvaluationBudget* budget_;
    int sinceYield_ = 0;
    bool ended_ = false;
};

// A box in the plane around a stretch of a curve's samples.
struct Box {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    bool meets(const Box& o) const {
        return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
};

// A stretch of samples [first, last] of one piece of a curve and the box around it, widened by
// half its own size and a thousandth of the window on each side: the curve between two samples
// may reach a little beyond them.
struct Stretch {
    std::size_t first = 0;
    std::size_t last = 0;
    Box box;
};

std::vector<Stretch> stretchesOf(const Curve& c, const ViewBox& window) {
    std::vector<Stretch> out;
    const auto& pts = c.points;
    const std::size_t length = std::max(kStretchSamples, pts.size() / kMostStretches + 1);
    std::size_t i = 0;
    while (i < pts.size()) {
        // Neighbouring stretches share a sample, so every pair of neighbours lies in one.
        Stretch s{i, i, {pts[i].x, pts[i].x, pts[i].y, pts[i].y}};
        while (s.last + 1 < pts.size() && !pts[s.last + 1].startsPiece &&
               s.last - s.first < length) {
            ++s.last;
            const CurvePoint& p = pts[s.last];
            s.box = {std::min(s.box.xMin, p.x), std::max(s.box.xMax, p.x),
                     std::min(s.box.yMin, p.y), std::max(s.box.yMax, p.y)};
        }
        const double ex = (s.box.xMax - s.box.xMin) / 2.0 + window.width() * 1e-3;
        const double ey = (s.box.yMax - s.box.yMin) / 2.0 + window.height() * 1e-3;
        s.box = {s.box.xMin - ex, s.box.xMax + ex, s.box.yMin - ey, s.box.yMax + ey};
        out.push_back(s);
        i = s.last + 1 < pts.size() && !pts[s.last + 1].startsPiece && s.last > s.first
                ? s.last
                : s.last + 1;
    }
    return out;
}

// The box around all the stretches.
std::optional<Box> boxOf(const std::vector<Stretch>& stretches) {
    if (stretches.empty()) return std::nullopt;
    Box all = stretches.front().box;
    for (const Stretch& s : stretches) {
        all = {std::min(all.xMin, s.box.xMin), std::max(all.xMax, s.box.xMax),
               std::min(all.yMin, s.box.yMin), std::max(all.yMax, s.box.yMax)};
    }
    return all;
}

class Finder {
public:
    Finder(const ViewBox& window, const EvalContext& eval, Meter& meter)
        : window_(window), eval_(eval), meter_(meter) {}

    // The curve's value at t; the searches evaluate it thousands of times, so the programs of
    // its body go with the function.
    Function valueOf(const Curve& c) const {
        auto body = std::make_shared<RecordedText>(RecordedBody(c));
        return [body, this](double t, double& v) {
            return meter_.take() && CurveValueAt(*body, t, eval_, v);
        };
    }

    // Roots and extrema of one curve, in its sampling order.
    std::vector<PointOfInterest> ofCurve(const Curve& c) const {
        std::vector<Found> found;
        const Function f = valueOf(c);
        const auto& pts = c.points;
        // Roots: a sample that is 0, or a change of sign between neighbours of one piece.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (zeroSample(pts, i)) {
                // A stretch of zeros (y=0, or a curve lying along the axis) is no root.
                const bool zeroBefore = i > 0 && !pts[i].startsPiece && zeroSample(pts, i - 1);
                const bool zeroAfter =
                    i + 1 < pts.size() && !pts[i + 1].startsPiece && zeroSample(pts, i + 1);
                if (!zeroBefore && !zeroAfter) add(found, c, PointKind::Root, pts[i].t, 0.0);
                continue;
            }
            if (i + 1 < pts.size() && !pts[i + 1].startsPiece && !zeroSample(pts, i + 1) &&
                !sameSide(pts[i].value, pts[i + 1].value)) {
                if (auto t =
                        refineRoot(f, pts[i].t, pts[i + 1].t, pts[i].value, pts[i + 1].value)) {
                    add(found, c, PointKind::Root, *t, 0.0);
                }
            }
        }
        // Roots at the ends of pieces, where the curve stops because the equation is undefined
        // beyond (not where the window or a restriction cuts it): one sample step further out.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            // Each piece once, from its first point: its end is looked for only there.
            if (!pts[i].startsPiece && i != 0) continue;
            const std::size_t last = pieceEnd(pts, i);
            if (last == i) continue;
            endRoot(found, c, f, pts, i, i + 1);
            endRoot(found, c, f, pts, last, last - 1);
        }
        // Extrema: the direction of change turns between two changes, flat stretches passed
        // over; the bracket runs from where the last change began to where this one ends.
        int lastSign = 0;
        std::size_t lastStart = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            if (pts[i + 1].startsPiece) {
                lastSign = 0;
                continue;
            }
            const double d = pts[i + 1].value - pts[i].value;
            if (d == 0.0) continue;
            const int sign = d > 0.0 ? 1 : -1;
            if (lastSign != 0 && sign != lastSign) {
                const double extremumSign = lastSign < 0 ? 1.0 : -1.0;  // falling then rising: min
                if (auto t = refineExtremum(f, pts[lastStart].t, pts[i + 1].t, extremumSign)) {
                    double v = 0.0;
                    if (f(*t, v) && nearSamples(pts, lastStart, i + 1, v, extremumSign)) {
                        add(found, c, extremumSign > 0 ? PointKind::Minimum : PointKind::Maximum,
                            *t, v);
                    }
                }
            }
            lastSign = sign;
            lastStart = i;
        }
        // Inflections: a change of the sign of the second derivative between samples (of a
        // function of x or of y; y(t) of a parametric curve turning its bend is no inflection).
        for (const InflectionAt& in :
             isFunction(c) ? FindInflections(f, pts) : std::vector<InflectionAt>{}) {
            // How bent the curve is at t: a short decimal where it is no more bent.
            const auto bend = [&f, &in](double t, double& score) {
                Curvature k;
                if (!SecondDerivativeAt(f, t, in.step, k)) return false;
                score = std::fabs(k.value);
                return true;
            };
            const double t = ShortestDecimalNear(bend, in.t, in.uncertainty);
            double v = 0.0;
            if (f(t, v)) add(found, c, PointKind::Inflection, t, v);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.t < b.t; });
        return unique(found);
    }

    // Where curves a and b meet, along a's samples; only those marked in `near` (one mark for
    // each sample of the curve the search runs along, a's) are looked at.
    std::vector<PointOfInterest> ofPair(const Curve& first, const Curve& second,
                                        const std::vector<char>& nearFirst,
                                        const std::vector<char>& nearSecond) const {
        // Along a y= curve when there is one, so a mixed pair has one form.
        const bool swap = first.kind == EntryKind::XOfY && second.kind == EntryKind::YOfX;
        const Curve& a = swap ? second : first;
        const Curve& b = swap ? first : second;
        const std::vector<char>& near = swap ? nearSecond : nearFirst;
        const Function fa = valueOf(a);
        const Function fb = valueOf(b);
        // The difference of the two curves at a's t: directly when both are functions of the
        // same variable; else (a y=, b x=) how far x lies from b's x at a's y.
        const bool sameVariable = a.kind == b.kind;
        const Function h = [&](double t, double& v) {
            double va = 0.0;
            double vb = 0.0;
            if (!fa(t, va)) return false;
            if (sameVariable) {
                if (!fb(t, vb)) return false;
                v = va - vb;
            } else {
                if (!fb(va, vb)) return false;
                v = t - vb;
            }
            return std::isfinite(v);
        };
        std::vector<Found> found;
        std::vector<std::optional<double>> hs;
        int exact = 0;
        for (std::size_t i = 0; i < a.points.size(); ++i) {
            double v = 0.0;
            hs.push_back(near[i] && h(a.points[i].t, v) ? std::optional<double>(v) : std::nullopt);
            if (hs.back() && *hs.back() == 0.0) ++exact;
        }
        if (exact > kMostExactMeetings) return {};
        const auto& pts = a.points;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (!hs[i]) continue;
            if (*hs[i] == 0.0) {
                meet(found, a, b, fa, pts[i].t);
                continue;
            }
            if (i + 1 < pts.size() && !pts[i + 1].startsPiece && hs[i + 1] && *hs[i + 1] != 0.0 &&
                !sameSide(*hs[i], *hs[i + 1])) {
                if (auto t = refineRoot(h, pts[i].t, pts[i + 1].t, *hs[i], *hs[i + 1])) {
                    meet(found, a, b, fa, *t);
                }
            }
        }
        std::vector<PointOfInterest> points = unique(found);
        for (PointOfInterest& p : points) {
            p.equation = std::min(first.equation, second.equation);
            p.other = std::max(first.equation, second.equation);
        }
        return points;
    }

private:
    // The last point of the piece that starts at `from`.
    static std::size_t pieceEnd(const std::vector<CurvePoint>& pts, std::size_t from) {
        std::size_t last = from;
        while (last + 1 < pts.size() && !pts[last + 1].startsPiece)
            ++last;
        return last;
    }

    // A root where the piece ends at `end` (its neighbour inside the piece is `inner`), when the
    // equation is undefined a step beyond.
    void endRoot(std::vector<Found>& found, const Curve& c, const Function& f,
                 const std::vector<CurvePoint>& pts, std::size_t end, std::size_t inner) const {
        if (zeroSample(pts, end)) return;
        const double outward = pts[end].t - pts[inner].t;
        double beyond = 0.0;
        if (outward == 0.0 || f(pts[end].t + outward, beyond)) return;
        const double limit = std::max(std::fabs(pts[end].value), std::fabs(pts[inner].value));
        if (auto t = edgeRoot(f, pts[end].t, pts[end].t + outward, limit)) {
            add(found, c, PointKind::Root, *t, 0.0);
        }
    }

    void meet(std::vector<Found>& found, const Curve& a, const Curve& b, const Function& fa,
              double t) const {
        double v = 0.0;
        if (!fa(t, v)) return;
        const PlanePoint p = pointOf(a, t, v).value_or(PlanePoint{});
        if (!PointAllowed(b.restriction, p.x, p.y)) return;
        add(found, a, PointKind::Intersection, t, v);
    }

    // The plane point of a curve at t with value v; a parametric curve's x is worked out.
    std::optional<PlanePoint> pointOf(const Curve& c, double t, double v) const {
        if (c.kind == EntryKind::YOfX) return PlanePoint{t, v};
        if (c.kind == EntryKind::XOfY) return PlanePoint{v, t};
        double x = 0.0;
        double y = 0.0;
        if (!meter_.take() || !CurvePointAt(c, t, eval_, x, y)) return std::nullopt;
        // An x that is only rounding beside y (3cos 90° in degrees) is 0, as the trace reads it.
        if (std::fabs(x) < 1e-12 * std::fabs(v)) x = 0.0;
        return PlanePoint{x, v};
    }

    // Adds the point of curve c at t (value v) when it is visible and allowed.
    void add(std::vector<Found>& found, const Curve& c, PointKind kind, double t, double v) const {
        const std::optional<PlanePoint> at = pointOf(c, t, v);
        if (!at) return;
        const PlanePoint p = *at;
        if (!visible(window_, p.x, p.y) || !PointAllowed(c.restriction, p.x, p.y)) return;
        found.push_back(Found{t, PointOfInterest{kind, c.equation, 0, p.x, p.y}});
    }

    // Drops repeats: the same kind at the same place (a root met both as a zero sample and as
    // the end of a refined bracket).
    std::vector<PointOfInterest> unique(const std::vector<Found>& found) const {
        std::vector<PointOfInterest> out;
        const double ex = window_.width() * 1e-9;
        const double ey = window_.height() * 1e-9;
        for (const Found& f : found) {
            bool repeat = false;
            for (const PointOfInterest& p : out) {
                if (p.kind == f.point.kind && std::fabs(p.x - f.point.x) <= ex &&
                    std::fabs(p.y - f.point.y) <= ey) {
                    repeat = true;
                    break;
                }
            }
            if (!repeat) out.push_back(f.point);
        }
        return out;
    }

    const ViewBox& window_;
    const EvalContext& eval_;
    Meter& meter_;
};

// Marks the samples of a that lie in a stretch whose box meets one of b's; false when none does.
bool markNear(const std::vector<Stretch>& a, const std::vector<Stretch>& b,
              std::vector<char>& near) {
    bool any = false;
    for (const Stretch& sa : a) {
        bool meets = false;
        for (const Stretch& sb : b) {
            if (sa.box.meets(sb.box)) {
                meets = true;
                break;
            }
        }
        if (!meets) continue;
        any = true;
        for (std::size_t k = sa.first; k <= sa.last; ++k)
            near[k] = 1;
    }
    return any;
}

}  // namespace

std::string_view PointKindName(PointKind kind) {
    switch (kind) {
        case PointKind::Root:
            return "root";
        case PointKind::Minimum:
            return "minimum";
        case PointKind::Maximum:
            return "maximum";
        case PointKind::Intersection:
            return "intersection";
        case PointKind::Inflection:
            return "inflection";
    }
    return "root";
}

std::vector<PointOfInterest> FindPointsOfInterest(const std::vector<Curve>& curves,
                                                  const ViewBox& window, const EvalContext& eval,
                                                  PollHost* host, EvaluationBudget* budget,
                                                  std::string* incomplete) {
    Meter meter(host, budget);
    const Finder finder(window, eval, meter);
    std::vector<PointOfInterest> points;
    int work = 0;
    int searching = 0;  // the equation searched last
    // True when the search must end: a stop request seen at one of the polls, or the budget
    // spent in the search of equation `equation`.
    const auto ended = [&](int equation) {
        if (meter.budgetSpent()) {
            if (incomplete && incomplete->empty()) {
                *incomplete = "Graph incomplete: more than " + std::to_string(budget->limit) +
                              " evaluations in equation " + std::to_string(equation);
            }
            return true;
        }
        if (meter.ended()) return true;
        if (!host || ++work <= kPollEvery) return false;
        work = 0;
        host->yieldToEvents();
        return host->stopFlag();
    };
    for (const Curve& c : curves) {
        if (!searchedAlone(c)) continue;
        if (ended(searching)) return points;
        searching = c.equation;
        for (const PointOfInterest& p : finder.ofCurve(c))
            points.push_back(p);
    }
    std::vector<std::vector<Stretch>> stretches(curves.size());
    std::vector<std::optional<Box>> boxes(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!isFunction(curves[i])) continue;
        stretches[i] = stretchesOf(curves[i], window);
        boxes[i] = boxOf(stretches[i]);
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (!boxes[i]) continue;
        for (std::size_t j = i + 1; j < curves.size(); ++j) {
            if (!boxes[j]) continue;
            if (ended(searching)) return points;
            searching = curves[i].equation;
            if (!boxes[i]->meets(*boxes[j])) continue;
            std::vector<char> nearI(curves[i].points.size(), 0);
            std::vector<char> nearJ(curves[j].points.size(), 0);
            if (!markNear(stretches[i], stretches[j], nearI)) continue;
            markNear(stretches[j], stretches[i], nearJ);
            for (const PointOfInterest& p : finder.ofPair(curves[i], curves[j], nearI, nearJ))
                points.push_back(p);
        }
    }
    ended(searching);
    return points;
}

std::string PointLine(const PointOfInterest& point) {
    std::string equations = std::to_string(point.equation);
    if (point.kind == PointKind::Intersection) equations += "," + std::to_string(point.other);
    return std::string(PointKindName(point.kind)) + " " + equations + " " + displayText(point.x) +
           " " + displayText(point.y);
}

std::string PointLabel(const PointOfInterest& point) {
    std::string name(PointKindName(point.kind));
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    std::string text = name;
    if (point.kind == PointKind::Intersection) {
        text += " of equations " + std::to_string(point.equation) + " and " +
                std::to_string(point.other);
    } else {
        text += " of equation " + std::to_string(point.equation);
    }
    return text + ":  x=" + displayText(point.x) + "  y=" + displayText(point.y);
}

}  // namespace curv
