#include "grapher/Slope.h"

#include <algorithm>
#include <boost/math/differentiation/finite_difference.hpp>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/Angles.h"
#include "engine/ValueText.h"
#include "grapher/SingleText.h"

namespace curv {

namespace {

// The step of Boost's sixth-order central difference, fitted to a double's rounding: h^6 f^(7)
// against |f| eps / h.
double boostStep() {
    return std::pow(std::numeric_limits<double>::epsilon() / 168.0, 1.0 / 7.0);
}

// The engine rounds every partial result to fifteen digits, about twenty times a double's
// rounding: the best step of a sixth-order difference grows by the seventh root of that.
constexpr double kEngineStepFactor = 1.5;
// What one evaluation may be off by, as a part of the sizes it works with: fifteen digits with a
// few roundings on top, and a generous margin.
constexpr double kEngineNoise = 1e-13;
// Two central differences on steps h and h/2 must agree to this part of the slope (or within
// the noise); the sixth-order error of the finer one is then about a sixtieth of it.
constexpr double kAgreement = 1e-9;
// Each try that does not agree looks four times closer, until the step is this part of |t| (of 1
// at t = 0): below it the engine's fifteen digits of t+h no longer hold the step. A t close to 0
// may lie closer to a domain's end than the first step; the tries then go on down to beside it
// (forty reach 1E-26, the scale of t = 1E-20).
constexpr double kSmallestStep = 1e-9;
constexpr int kMostTries = 40;
// A one-sided difference that keeps this part of its distance from the central one on a step
// four times smaller does not converge to it: a corner (a smooth curve's distance falls 16-fold).
constexpr double kCornerRatio = 0.5;
// A one-sided quotient that grows by this much on each fourfold smaller step is unbounded
// (|t|^(1/2) grows two-fold).
constexpr double kGrowth = 1.5;
constexpr int kGrowthSteps = 4;

// Thrown out of the difference when f is undefined at one of its points.
struct UndefinedPoint {};

// f around t, with the largest |f| met (the size against which its rounding is measured).
class Probe {
public:
    Probe(const RealFunction& f, double t, double partials) : f_(f), t_(t), partials_(partials) {}

    // f at t + h, or nothing.
    bool at(double h, double& v) {
        if (!f_(t_ + h, v) || !std::isfinite(v)) return false;
        largest_ = std::max(largest_, std::fabs(v));
        return true;
    }
    // The size against which f's rounding is measured.
    double largest() const { return std::max(largest_, partials_); }
    void reset() { largest_ = 0.0; }

    // Boost's central difference of f at t on the step `step` (NaN when a point is undefined):
    // it is taken of u -> f(t + u step / h) at u = 0, where every step it takes is exact.
    double central(double step) {
        const double scale = step / boostStep();
        const auto g = [this, scale](double u) {
            double v = 0.0;
            if (!at(u * scale, v)) throw UndefinedPoint{};
            return v;
        };
        try {
            return boost::math::differentiation::finite_difference_derivative(g, 0.0) / scale;
        } catch (const UndefinedPoint&) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }

    // The second-order one-sided difference on the side of `h`'s sign, with f0 = f(t).
    std::optional<double> oneSided(double f0, double h) {
        double v1 = 0.0;
        double v2 = 0.0;
        if (!at(h, v1) || !at(2.0 * h, v2)) return std::nullopt;
        return (-3.0 * f0 + 4.0 * v1 - v2) / (2.0 * h);
    }

private:
    const RealFunction& f_;
    double t_;
    double partials_;
    double largest_ = 0.0;
};

// How far a difference quotient on step h may be off through rounding alone: the values, and the
// partial results in t (t times the slope), to the engine's noise, over the step.
double noiseOf(const Probe& p, double t, double slope, double h) {
    return kEngineNoise * (p.largest() + std::fabs(t) * std::fabs(slope)) / h;
}

// True when a one-sided difference on the side of `h` does not tend to the central slope d.
bool cornerOn(Probe& p, double f0, double t, double d, double h) {
    const auto wide = p.oneSided(f0, h);
    const auto close = p.oneSided(f0, h / 4.0);
    if (!wide || !close) return true;  // undefined right beside t: no tangent either
    const double far = std::fabs(*wide - d);
    const double near = std::fabs(*close - d);
    const double noise = 4.0 * noiseOf(p, t, d, std::fabs(h) / 4.0);
    return near > std::max(noise, 1e-7 * std::fabs(d)) && near > kCornerRatio * far;
}

// The one-sided quotients (f(t+h) - f0)/h on the side of `sign`, from `start` down: 1 or -1 when
// they grow without bound (their sign), 0 when not, 2 when f is undefined on that side.
int unbounded(Probe& p, double f0, double start, double sign) {
    double last = 0.0;
    int growing = 0;
    bool any = false;
    for (double h = start; h > start * 1e-12; h /= 4.0) {
        double v = 0.0;
        if (!p.at(sign * h, v)) {
            if (!any) continue;
            return 0;
        }
        const double q = (v - f0) / (sign * h);
        if (any && std::fabs(q) >= kGrowth * std::fabs(last) && (q > 0.0) == (last > 0.0)) {
            if (++growing >= kGrowthSteps) return q > 0.0 ? 1 : -1;
        } else if (any) {
            growing = 0;
        }
        last = q;
        any = true;
    }
    return any ? 0 : 2;
}

Derivative undefined() {
    return Derivative{};
}

}  // namespace

Derivative DerivativeAt(const RealFunction& f, double t, double partials) {
    Probe p(f, t, std::fabs(partials));
    double f0 = 0.0;
    if (!p.at(0.0, f0)) return undefined();
    const double size = std::max(1.0, std::fabs(t));
    const double first = boostStep() * kEngineStepFactor * size;
    const double smallest = kSmallestStep * (t != 0.0 ? std::fabs(t) : 1.0);
    double step = first;
    for (int n = 0; n < kMostTries && step / 2.0 >= smallest; ++n, step /= 4.0) {
        p.reset();
        const double coarse = p.central(step);
        const double fine = p.central(step / 2.0);
        if (!std::isfinite(coarse) || !std::isfinite(fine)) continue;
        const double noise = 2.0 * noiseOf(p, t, fine, step / 2.0);
        if (std::fabs(coarse - fine) > kAgreement * std::fabs(fine) + noise) continue;
        if (cornerOn(p, f0, t, fine, step / 2.0) || cornerOn(p, f0, t, fine, -step / 2.0)) {
            return undefined();
        }
        const double tolerance = kAgreement * std::fabs(fine) + noise;
        if (std::fabs(fine) <= noise) return Derivative{SlopeKind::Number, 0.0, tolerance};
        // Only so many of its digits are known: what the two steps leave open and what the
        // rounding of the values leaves (the noise above is twenty times that, to be safe). The
        // rest is noise, and 12.0000000000056 reads 12.
        const double known = std::fabs(coarse - fine) + noise / 20.0;
        const int digits =
            std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(fine) / known))), 1, 15);
        return Derivative{SlopeKind::Number, roundSignificant(fine, digits), tolerance};
    }
    // No smooth slope at any step: an upright tangent where the quotients grow without bound on
    // one side and f ends on the other, or grow alike on both sides.
    const int right = unbounded(p, f0, first, 1.0);
    const int left = unbounded(p, f0, first, -1.0);
    const bool upright = (right == 1 || right == -1) && (left == 2 || left == right);
    const bool uprightLeft = (left == 1 || left == -1) && right == 2;
    if (upright || uprightLeft) {
        return Derivative{SlopeKind::Vertical, static_cast<double>(upright ? right : left), 0.0};
    }
    return undefined();
}

bool CurvePointAt(const Curve& curve, double t, const EvalContext& eval, CurvePoint& point) {
    double v = 0.0;
    if (!CurveValueAt(curve, t, eval, v)) return false;
    if (!CurvePointAt(curve, t, eval, point.x, point.y)) return false;
    point.t = t;
    point.value = v;
    return PointAllowed(curve.restriction, point.x, point.y);
}

namespace {

RealFunction valueOf(const Curve& curve, const EvalContext& eval) {
    return [&curve, &eval](double t, double& v) { return CurveValueAt(curve, t, eval, v); };
}

// y=: f'(x).
Slope slopeOfY(const Curve& curve, const CurvePoint& point, const EvalContext& eval) {
    const Derivative d = DerivativeAt(valueOf(curve, eval), point.t);
    if (d.kind == SlopeKind::Number) return Slope{SlopeKind::Number, d.value};
    return Slope{d.kind, 0.0};
}

// x=: x is g(y), so dy/dx is 1/g'(y); upright where g' is 0, level where g' is unbounded.
Slope slopeOfX(const Curve& curve, const CurvePoint& point, const EvalContext& eval) {
    const Derivative d = DerivativeAt(valueOf(curve, eval), point.t);
    switch (d.kind) {
        case SlopeKind::Number:
            if (std::fabs(d.value) <= d.tolerance) return Slope{SlopeKind::Vertical, 0.0};
            return Slope{SlopeKind::Number, 1.0 / d.value};
        case SlopeKind::Vertical:
            return Slope{SlopeKind::Number, 0.0};
        case SlopeKind::Undefined:
            break;
    }
    return Slope{};
}

// dy/dx from the two rates of one parameter, each with how far it may be off through rounding:
// level where dy is within it, upright where dx is, none where both are.
Slope fromRates(double dx, double toleranceX, double dy, double toleranceY) {
    const bool flatX = std::fabs(dx) <= toleranceX;
    const bool flatY = std::fabs(dy) <= toleranceY;
    if (flatX && flatY) return Slope{};
    if (flatX) return Slope{SlopeKind::Vertical, 0.0};
    if (flatY) return Slope{SlopeKind::Number, 0.0};
    return Slope{SlopeKind::Number, dy / dx};
}

// r=: x = r cos θ and y = r sin θ, θ in radians: dx/dθ = r' cos θ - r sin θ and
// dy/dθ = r' sin θ + r cos θ, where r' per radian is 180/π times r' per degree.
Slope slopeOfPolar(const Curve& curve, const CurvePoint& point, const EvalContext& eval) {
    const Derivative d = DerivativeAt(valueOf(curve, eval), point.t);
    if (d.kind != SlopeKind::Number) return Slope{};
    const double theta = kRadiansPerDegree * point.t;
    const double r = point.value;
    const double rate = d.value / kRadiansPerDegree;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // cos 90° and sin 180° are 6E-17 and 1.2E-16, not 0: rounding at the size of r and r'.
    const double tolerance =
        d.tolerance / kRadiansPerDegree + 1e-12 * (std::fabs(r) + std::fabs(rate));
    return fromRates(rate * c - r * s, tolerance, rate * s + r * c, tolerance);
}

// The equation's two sides at (x, y), for the size of what they cancel to F.
double sidesAt(const std::string& body, double x, double y, const EvalContext& eval) {
    const std::size_t equals = body.find('=');
    if (equals == std::string::npos) return 0.0;
    double size = 0.0;
    for (const std::string& side : {body.substr(0, equals), body.substr(equals + 1)}) {
        const std::string text = SubstituteValue(side, 'y', numberText(y));
        const Evaluation e = EvaluateSubstituted(text, 'x', x, eval);
        if (e.error == CalcError::None && std::isfinite(e.value)) {
            size = std::max(size, std::fabs(e.value));
        }
    }
    return size;
}

// An implicit equation F(x, y) = 0 (F the left side less the right): dy/dx = -Fx/Fy, upright
// where Fy is 0.
Slope slopeOfImplicit(const Curve& curve, const CurvePoint& point, const EvalContext& eval) {
    const std::string& body = curve.body;
    const auto valueAt = [&](double x, double y, double& v) {
        const std::string text = SubstituteValue(body, 'y', numberText(y));
        const Evaluation e = EvaluateSubstituted(text, 'x', x, eval);
        v = e.value;
        return e.error == CalcError::None && std::isfinite(v);
    };
    const RealFunction inX = [&](double x, double& v) { return valueAt(x, point.y, v); };
    const RealFunction inY = [&](double y, double& v) { return valueAt(point.x, y, v); };
    const double sides = sidesAt(body, point.x, point.y, eval);
    const Derivative fx = DerivativeAt(inX, point.x, sides);
    const Derivative fy = DerivativeAt(inY, point.y, sides);
    if (fx.kind != SlopeKind::Number || fy.kind != SlopeKind::Number) return Slope{};
    // Along the curve, dx Fx + dy Fy = 0: the rates dx = Fy and dy = -Fx.
    return fromRates(fy.value, fy.tolerance, -fx.value, fx.tolerance);
}

// x=F(t); y=G(t): dy/dx = G'(t)/F'(t), both in the angle unit t is drawn in, so the unit cancels.
Slope slopeOfParametric(const Curve& curve, const CurvePoint& point, const EvalContext& eval) {
    const RealFunction xOf = [&curve, &eval](double t, double& v) {
        const Evaluation e = EvaluateSubstituted(curve.xBody, glyph::Theta, t, eval);
        v = e.value;
        return e.error == CalcError::None && std::isfinite(v);
    };
    const Derivative dx = DerivativeAt(xOf, point.t);
    const Derivative dy = DerivativeAt(valueOf(curve, eval), point.t);
    if (dx.kind != SlopeKind::Number || dy.kind != SlopeKind::Number) return Slope{};
    return fromRates(dx.value, dx.tolerance, dy.value, dy.tolerance);
}

}  // namespace

Slope SlopeAt(const Curve& curve, const CurvePoint& point, const EvalContext& eval) {
    if (!PointAllowed(curve.restriction, point.x, point.y)) return Slope{};
    switch (curve.kind) {
        case EntryKind::YOfX:
            return slopeOfY(curve, point, eval);
        case EntryKind::XOfY:
            return slopeOfX(curve, point, eval);
        case EntryKind::Polar:
            return slopeOfPolar(curve, point, eval);
        case EntryKind::Implicit:
            return slopeOfImplicit(curve, point, eval);
        case EntryKind::Parametric:
            return slopeOfParametric(curve, point, eval);
    }
    return Slope{};
}

std::string SlopeText(const Slope& slope, int digits) {
    switch (slope.kind) {
        case SlopeKind::Number:
            return digits >= 15 ? displayText(slope.value)
                                : singleNumberText(toSingle(slope.value));
        case SlopeKind::Vertical:
            return "vertical";
        case SlopeKind::Undefined:
            break;
    }
    return "undefined";
}

}  // namespace curv
