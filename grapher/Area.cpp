#include "grapher/Area.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cmath>

#include "engine/Angles.h"
#include "engine/ValueText.h"

namespace curv {

namespace {

// What each rule is asked for, as a part of the integral of |f|; the engine's fifteen digits
// leave room for it.
constexpr double kTanhSinhTolerance = 1e-11;
constexpr double kKronrodTolerance = 1e-11;
constexpr unsigned kKronrodDepth = 30;
// A result is taken when its error estimate is within this part of the integral (or, for an
// integral that nearly cancels, of a ten-thousandth of the integral of |f|).
constexpr double kAccepted = 1e-10;
constexpr double kCancelling = 1e-4;
constexpr double kEngineDigits = 1e-14;
// The whole and its two halves agree to this part of the integral.
constexpr double kAgreement = 1e-9;

// Thrown out of the quadrature where the integrand is undefined.
struct UndefinedPoint {};
// Thrown out of it once the evaluations are spent: a rule that subdivides without settling
// (values that are only the engine's rounding apart) would otherwise split its interval about
// two to the thirtieth times.
struct SpentEvaluations {};
// Far more than a settling integral takes (hundreds to a few thousand).
constexpr long kMostEvaluations = 200000;

struct Estimate {
    bool settled = false;
    double value = 0.0;
    double l1 = 0.0;  // the integral of |f|
};

// Boost's rules map [a, b] onto [-1, 1] and scale the integral and the integral of |f| back,
// but not the error estimate: it is scaled here, by half the width.
double scaledError(double error, double a, double b) {
    return error * (b - a) / 2.0;
}

bool accepted(double value, double error, double l1) {
    return std::isfinite(value) && std::isfinite(error) &&
           error <= kAccepted * std::max(std::fabs(value), kCancelling * l1);
}

template <class F>
Estimate tanhSinh(const F& f, double a, double b) {
    try {
        boost::math::quadrature::tanh_sinh<double> rule;
        double error = 0.0;
        double l1 = 0.0;
        const double value = rule.integrate(f, a, b, kTanhSinhTolerance, &error, &l1);
        return Estimate{accepted(value, scaledError(error, a, b), l1), value, l1};
    } catch (const std::domain_error&) {
    } catch (const boost::math::evaluation_error&) {
    }
    return Estimate{};
}

template <class F>
Estimate kronrod(const F& f, double a, double b) {
    try {
        double error = 0.0;
        double l1 = 0.0;
        const double value = boost::math::quadrature::gauss_kronrod<double, 31>::integrate(
            f, a, b, kKronrodDepth, kKronrodTolerance, &error, &l1);
        return Estimate{accepted(value, scaledError(error, a, b), l1), value, l1};
    } catch (const std::domain_error&) {
    } catch (const boost::math::evaluation_error&) {
    }
    return Estimate{};
}

}  // namespace

bool AreaOffered(EntryKind kind) {
    return kind != EntryKind::Implicit && kind != EntryKind::Parametric;
}

Area SignedArea(const Curve& curve, double from, double to, const EvalContext& eval) {
    if (!AreaOffered(curve.kind)) return Area{};
    if (from == to) return Area{AreaOutcome::Value, 0.0};
    const double a = std::min(from, to);
    const double b = std::max(from, to);
    if (!std::isfinite(b - a) && std::isfinite(a) && std::isfinite(b)) {
        // A width beyond doubles (-1E+308 to 1E+308): each half on its own, both within them.
        const double m = a / 2 + b / 2;
        const Area left = SignedArea(curve, a, m, eval);
        if (left.outcome != AreaOutcome::Value) return left;
        const Area right = SignedArea(curve, m, b, eval);
        if (right.outcome != AreaOutcome::Value) return right;
        const double sum = left.value + right.value;
        if (!std::isfinite(sum)) return Area{AreaOutcome::Diverges, 0.0};
        return Area{AreaOutcome::Value, from > to ? -sum : sum};
    }
    const bool polar = curve.kind == EntryKind::Polar;
    // The integrand at t: the value (r² for a polar curve); points the restriction leaves out
    // count as undefined, since the curve is not there.
    long evaluations = 0;
    const auto f = [&](double t) {
        if (++evaluations > kMostEvaluations) throw SpentEvaluations{};
        double v = 0.0;
        if (!CurveValueAt(curve, t, eval, v)) throw UndefinedPoint{};
        double x = t;
        double y = v;
        if (curve.kind == EntryKind::XOfY) std::swap(x, y);
        if (polar) {
            x = std::cos(kRadiansPerDegree * t) * v;
            y = std::sin(kRadiansPerDegree * t) * v;
        }
        if (!PointAllowed(curve.restriction, x, y)) throw UndefinedPoint{};
        return polar ? v * v : v;
    };
    // The rules work on the distance from the lower bound: their points crowd towards the ends
    // of the interval, and beside a bound far from 0 (1 to 1.0000001) a double holds them only
    // to a part in 1E+9 of the width; a distance from 0 it holds to full precision.
    const double width = b - a;
    const auto g = [&](double u) { return f(std::min(a + u, b)); };
    Estimate e;
    try {
        e = tanhSinh(g, 0.0, width);
        if (e.settled) {
            // A second look, each half on its own: a rule that settled on samples too far apart
            // for the curve (sin x over a span of 1E+300) settles elsewhere on the halves.
            const double m = width / 2.0;
            const Estimate left = tanhSinh(g, 0.0, m);
            const Estimate right = tanhSinh(g, m, width);
            const double both = left.value + right.value;
            e.settled = left.settled && right.settled &&
                        std::fabs(both - e.value) <=
                            kAgreement * std::max(std::fabs(e.value), kCancelling * e.l1);
        }
        if (!e.settled) e = kronrod(g, 0.0, width);
    } catch (const UndefinedPoint&) {
        return Area{AreaOutcome::Undefined, 0.0};
    } catch (const SpentEvaluations&) {
        return Area{AreaOutcome::Diverges, 0.0};
    }
    if (!e.settled) return Area{AreaOutcome::Diverges, 0.0};
    // Only so many digits are known: the engine's fifteen digits of each value, summed, leave a
    // part in 1E+14 of the integral of |f| (the rules' own estimates, the difference of their
    // last two steps, are far larger than their errors once they settle). The rest is noise,
    // and -0.533203124999999 reads -0.533203125.
    const double scale = polar ? 0.5 * kRadiansPerDegree : 1.0;
    const double known = scale * kEngineDigits * e.l1;
    double value = scale * e.value;
    if (std::fabs(value) <= known) {
        value = 0.0;
    } else {
        const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value) / known)));
        value = roundSignificant(value, std::clamp(digits, 1, 15));
    }
    if (from > to) value = -value;
    return Area{AreaOutcome::Value, value};
}

std::string AreaText(const Area& area) {
    return area.outcome == AreaOutcome::Value ? displayText(area.value) : "undefined";
}

}  // namespace curv
