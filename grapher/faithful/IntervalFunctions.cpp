// Interval bounds of the evaluator's operators and functions. The four operations and the
// square root round outward through Boost.Interval; sin, cos, tan, atan, log and pow come from
// the C library, whose results lie within an ulp or two of the true value, so their bounds are
// moved outward by a little more than that.

#include "grapher/faithful/IntervalFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Angles.h"

namespace curv::faithful {

namespace {

namespace bi = boost::numeric;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
// Critical points (extremes of sin and cos, poles of tan) are looked for this far outside an
// interval, in units of the period, so that the rounding of pi never hides one.
constexpr double kCriticalMargin = 1e-9;

double below(double v) {
    if (std::isinf(v)) return v;
    return std::nextafter(v - std::fabs(v) * 1e-15, -kInf);
}
double above(double v) {
    if (std::isinf(v)) return v;
    return std::nextafter(v + std::fabs(v) * 1e-15, kInf);
}
// The hull of two library results, moved outward past their error.
Interval libraryHull(double a, double b) {
    return Interval(below(std::min(a, b)), above(std::max(a, b)));
}

// Whether some point c + k * period (k whole) may lie in [lo, hi].
bool holdsCritical(double lo, double hi, double c, double period) {
    const double kLow = std::ceil((lo - c) / period - kCriticalMargin);
    const double kHigh = std::floor((hi - c) / period + kCriticalMargin);
    return kLow <= kHigh;
}

// Arguments so large or intervals so wide that the periodic functions take every value.
bool tooWide(const Interval& x) {
    const double lo = bi::lower(x), hi = bi::upper(x);
    return !(hi - lo < 2 * kPi) || std::fabs(lo) > 1e15 || std::fabs(hi) > 1e15;
}

Interval sinOf(const Interval& x) {
    if (tooWide(x)) return Interval(-1.0, 1.0);
    const double lo = bi::lower(x), hi = bi::upper(x);
    Interval v = libraryHull(std::sin(lo), std::sin(hi));
    double vlo = std::max(bi::lower(v), -1.0), vhi = std::min(bi::upper(v), 1.0);
    if (holdsCritical(lo, hi, kPi / 2, 2 * kPi)) vhi = 1.0;
    if (holdsCritical(lo, hi, -kPi / 2, 2 * kPi)) vlo = -1.0;
    return Interval(vlo, vhi);
}

Interval cosOf(const Interval& x) {
    if (tooWide(x)) return Interval(-1.0, 1.0);
    const double lo = bi::lower(x), hi = bi::upper(x);
    Interval v = libraryHull(std::cos(lo), std::cos(hi));
    double vlo = std::max(bi::lower(v), -1.0), vhi = std::min(bi::upper(v), 1.0);
    if (holdsCritical(lo, hi, 0.0, 2 * kPi)) vhi = 1.0;
    if (holdsCritical(lo, hi, kPi, 2 * kPi)) vlo = -1.0;
    return Interval(vlo, vhi);
}

Piece tanOf(const Interval& x) {
    const double lo = bi::lower(x), hi = bi::upper(x);
    if (!(hi - lo < kPi) || std::fabs(lo) > 1e15 || std::fabs(hi) > 1e15 ||
        holdsCritical(lo, hi, kPi / 2, kPi)) {
        // A pole may lie inside: the tangent of a double is never infinite, but takes every
        // value of a double and jumps.
        Piece p = Piece::of(Interval(-kMax, kMax));
        p.jump = true;
        // Across one pole tan rises from tan(lo) to the pole and again from beyond it to
        // tan(hi): nothing between tan(hi) and tan(lo) is taken. A pole just outside leaves
        // tan(lo) below tan(hi) and so no gap.
        if (hi - lo < kPi / 2 && std::fabs(lo) <= 1e15 && std::fabs(hi) <= 1e15) {
            p.gapLow = above(std::tan(hi));
            p.gapHigh = below(std::tan(lo));
        }
        return p;
    }
    return Piece::of(libraryHull(std::tan(lo), std::tan(hi)));
}

Interval atanOf(const Interval& x) {
    return libraryHull(std::atan(bi::lower(x)), std::atan(bi::upper(x)));
}

Interval toDegrees(const Interval& radians, bool radian) {
    return radian ? radians : radians * Interval(kDegreesPerRadian);
}

// x / sqrt(1 - x*x) for x inside [-1, 1], as the evaluator works it out; the root is kept
// above 0 (at +-1 the evaluator takes the limit instead).
Interval arcsinQuotient(const Interval& x) {
    Interval inner = Interval(1.0) - x * x;
    const double top = std::max(bi::upper(inner), kTiny);
    const double bottom = std::max(bi::lower(inner), kTiny);
    return x / bi::sqrt(Interval(bottom, top));
}

// The part of x inside [-1, 1], and whether some or all of x lies outside.
bool clipUnit(const Interval& x, Interval& clipped, Piece& p) {
    if (bi::upper(x) < -1.0 || bi::lower(x) > 1.0) {
        p = Piece::failing();
        return false;
    }
    p.someFail = bi::lower(x) < -1.0 || bi::upper(x) > 1.0;
    clipped = Interval(std::max(bi::lower(x), -1.0), std::min(bi::upper(x), 1.0));
    return true;
}

Piece arcsinOf(const Interval& x, bool radian) {
    Piece p;
    Interval c;
    if (!clipUnit(x, c, p)) return p;
    Interval v = atanOf(arcsinQuotient(c));
    if (bi::in(1.0, c)) v = bi::hull(v, Interval(kRightAngle));
    if (bi::in(-1.0, c)) v = bi::hull(v, Interval(-kRightAngle));
    p.value = toDegrees(v, radian);
    return p;
}

Piece arccosOf(const Interval& x, bool radian) {
    Piece p;
    Interval c;
    if (!clipUnit(x, c, p)) return p;
    Interval v = atanOf(arcsinQuotient(-c)) + Interval(kRightAngle);
    if (bi::in(1.0, c)) v = bi::hull(v, Interval(0.0));
    if (bi::in(-1.0, c)) v = bi::hull(v, Interval(2 * kRightAngle));
    p.value = toDegrees(v, radian);
    return p;
}

Piece logarithm(const Interval& x, bool decimal) {
    if (bi::upper(x) <= 0) return Piece::failing();
    Piece p;
    p.someFail = bi::lower(x) <= 0;
    const double lo = std::max(bi::lower(x), kTiny);
    Interval v = libraryHull(std::log(lo), std::log(bi::upper(x)));
    p.value = decimal ? v / Interval(std::log(10.0)) : v;
    return p;
}

// a^b over a box of positive bases: a^b is monotone in each operand, so its extremes lie at
// the corners.
Interval powerPositive(const Interval& a, const Interval& b) {
    const double c[4] = {std::pow(bi::lower(a), bi::lower(b)), std::pow(bi::lower(a), bi::upper(b)),
                         std::pow(bi::upper(a), bi::lower(b)),
                         std::pow(bi::upper(a), bi::upper(b))};
    const auto [mn, mx] = std::minmax_element(c, c + 4);
    return Interval(below(*mn), above(*mx));
}

bool isWhole(double v) {
    return std::floor(v) == v;
}

}  // namespace

Piece keepFinite(Piece p) {
    if (p.allFail) return p;
    double lo = bi::lower(p.value), hi = bi::upper(p.value);
    if (std::isnan(lo) || std::isnan(hi)) {
        p.value = Interval(-kMax, kMax);
        p.someFail = true;
        p.jump = true;
        return p;
    }
    if (lo > kMax || hi < -kMax) return Piece::failing();
    if (lo < -kMax) {
        lo = -kMax;
        p.someFail = true;
    }
    if (hi > kMax) {
        hi = kMax;
        p.someFail = true;
    }
    p.value = Interval(lo, hi);
    return p;
}

Interval widenForText(const Interval& v) {
    auto out = [](double b, double toward) {
        double w = std::nextafter(b + (toward < 0 ? -1 : 1) * std::fabs(b) * 6e-15, toward);
        if (std::fabs(b) < 1e-290) w += toward < 0 ? -1e-300 : 1e-300;
        return w;
    };
    const double lo = bi::lower(v), hi = bi::upper(v);
    double wlo = out(lo, -kInf), whi = out(hi, kInf);
    if (lo >= 0) wlo = std::max(wlo, 0.0);
    if (hi <= 0) whi = std::min(whi, 0.0);
    return Interval(wlo, whi);
}

Piece applyFunction(Function fn, const Interval& x, bool radian) {
    const Interval angle = radian ? x : x * Interval(kRadiansPerDegree);
    switch (fn) {
        case Function::Arcsin:
            return keepFinite(arcsinOf(x, radian));
        case Function::Arccos:
            return keepFinite(arccosOf(x, radian));
        case Function::Arctan:
            return keepFinite(Piece::of(toDegrees(atanOf(x), radian)));
        case Function::Abs:
            return Piece::of(bi::abs(x));
        case Function::Sin:
            return Piece::of(sinOf(angle));
        case Function::Cos:
            return Piece::of(cosOf(angle));
        case Function::Tan:
            return tanOf(angle);
        case Function::Log:
            return keepFinite(logarithm(x, true));
        case Function::Ln:
            return keepFinite(logarithm(x, false));
    }
    return Piece::failing();
}

Piece add(const Interval& a, const Interval& b) {
    return keepFinite(Piece::of(a + b));
}
Piece subtract(const Interval& a, const Interval& b) {
    return keepFinite(Piece::of(a - b));
}
Piece multiply(const Interval& a, const Interval& b) {
    return keepFinite(Piece::of(a * b));
}

Piece divide(const Interval& a, const Interval& b) {
    const double lo = bi::lower(b), hi = bi::upper(b);
    if (lo > 0 || hi < 0) return keepFinite(Piece::of(a / b));
    if (lo == 0 && hi == 0) return Piece::failing();
    // The divisors that are not 0, on either side of it.
    Piece p;
    p.someFail = true;
    p.jump = true;
    bool any = false;
    Interval positive;
    if (hi > 0) {
        positive = a / Interval(std::max(lo, kTiny), hi);
        p.value = positive;
        any = true;
    }
    if (lo < 0) {
        const Interval q = a / Interval(lo, std::min(hi, -kTiny));
        if (any) {
            // The quotients of the two sides of 0 may lie apart: 1/x leaves out (-1/b, 1/b).
            if (bi::upper(q) < bi::lower(positive)) {
                p.gapLow = bi::upper(q);
                p.gapHigh = bi::lower(positive);
            } else if (bi::upper(positive) < bi::lower(q)) {
                p.gapLow = bi::upper(positive);
                p.gapHigh = bi::lower(q);
            }
        }
        p.value = any ? bi::hull(p.value, q) : q;
    }
    return keepFinite(p);
}

Piece power(const Interval& base, const Interval& exponent) {
    bool any = false;
    Piece p;
    auto include = [&](const Interval& v) {
        p.value = any ? bi::hull(p.value, v) : v;
        any = true;
    };
    // Positive bases always compute.
    if (bi::upper(base) > 0) {
        include(
            powerPositive(Interval(std::max(bi::lower(base), kTiny), bi::upper(base)), exponent));
    }
    // A base of 0 or less needs an exponent above 1, and a whole one when the base is negative.
    if (bi::lower(base) <= 0) {
        const Interval b0(bi::lower(base), std::min(bi::upper(base), 0.0));
        const double eLow = std::max(bi::lower(exponent), std::nextafter(1.0, 2.0));
        const double eHigh = bi::upper(exponent);
        if (bi::lower(exponent) <= 1) p.someFail = true;
        if (eLow <= eHigh) {
            const double nLow = std::ceil(eLow), nHigh = std::floor(eHigh);
            const double mLow = -bi::upper(b0), mHigh = -bi::lower(b0);  // magnitudes
            if (eLow == eHigh && isWhole(eLow)) {
                const Interval m = libraryHull(std::pow(mLow, eLow), std::pow(mHigh, eLow));
                const bool odd = std::fmod(eLow, 2.0) != 0;
                include(odd ? -m : m);
            } else {
                p.jump = true;
                if (bi::lower(base) < 0) p.someFail = true;
                if (bi::upper(base) >= 0) include(Interval(0.0));
                if (nLow <= nHigh && mHigh > 0) {
                    const double c[4] = {std::pow(mLow, nLow), std::pow(mLow, nHigh),
                                         std::pow(mHigh, nLow), std::pow(mHigh, nHigh)};
                    const double mx = above(*std::max_element(c, c + 4));
                    include(Interval(-mx, mx));
                }
            }
        }
    }
    if (!any) return Piece::failing();
    return keepFinite(p);
}

Piece squareOf(const Interval& a) {
    return keepFinite(Piece::of(bi::square(a)));
}

Piece rootOf(const Interval& a) {
    return Piece::of(bi::sqrt(Interval(std::max(bi::lower(a), 0.0), bi::upper(a))));
}

Piece percentOf(const Interval& a) {
    return Piece::of(a / Interval(100.0));
}

}  // namespace curv::faithful
