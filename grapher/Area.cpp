#include "grapher/Area.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <cmath>

#include "engine/ValueText.h"

namespace curv {

namespace {

constexpr double kRadiansPerDegree = 0.0174532925199433;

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

// Thrown out of the quadrature where the integrand is undefined.
struct UndefinedPoint {};

struct Estimate {
    bool settled = false;
    double value = 0.0;
    double l1 = 0.0;  // the integral of |f|
};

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
        return Estimate{accepted(value, error, l1), value, l1};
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
        return Estimate{accepted(value, error, l1), value, l1};
    } catch (const std::domain_error&) {
    } catch (const boost::math::evaluation_error&) {
    }
    return Estimate{};
}

}  // namespace

bool AreaOffered(EntryKind kind) {
    return kind != EntryKind::Implicit;
}

Area SignedArea(const Curve& curve, double from, double to, const EvalContext& eval) {
    if (!AreaOffered(curve.kind)) return Area{};
    if (from == to) return Area{AreaOutcome::Value, 0.0};
    const double a = std::min(from, to);
    const double b = std::max(from, to);
    const bool polar = curve.kind == EntryKind::Polar;
    // The integrand at t: the value (r² for a polar curve); points the restriction leaves out
    // count as undefined, since the curve is not there.
    const auto f = [&](double t) {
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
    Estimate e;
    try {
        e = tanhSinh(f, a, b);
        if (!e.settled) e = kronrod(f, a, b);
    } catch (const UndefinedPoint&) {
        return Area{AreaOutcome::Undefined, 0.0};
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
