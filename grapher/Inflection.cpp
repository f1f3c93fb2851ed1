#include "grapher/Inflection.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace curv {

namespace {

// The step of the second difference: fourth order, h^4 f^(6) against 16 |f| eps / h², with the
// engine's fifteen digits as eps, as a part of max(1, |t|); never more than the samples' spacing.
constexpr double kStep = 5e-3;
// What one evaluation may be off by, as a part of the sizes it works with (see the slope).
constexpr double kEngineNoise = 1e-13;
constexpr int kMostBisections = 80;

double stepAt(double t, double spacing) {
    return std::min(kStep * std::max(1.0, std::fabs(t)), spacing > 0.0 ? spacing : kStep);
}

}  // namespace

bool SecondDerivativeAt(const RealFunction& f, double t, double step, Curvature& out) {
    double v[5];
    double largest = 0.0;
    for (int k = 0; k < 5; ++k) {
        if (!f(t + (k - 2) * step, v[k]) || !std::isfinite(v[k])) return false;
        largest = std::max(largest, std::fabs(v[k]));
    }
    const double h2 = step * step;
    out.value = (-v[0] + 16.0 * v[1] - 30.0 * v[2] + 16.0 * v[3] - v[4]) / (12.0 * h2);
    // The values and the partial results in t (t times the slope) to the engine's noise.
    const double slope = std::fabs(v[3] - v[1]) / (2.0 * step);
    out.tolerance = 64.0 / 12.0 * kEngineNoise * (largest + std::fabs(t) * slope) / h2;
    return true;
}

std::vector<InflectionAt> FindInflections(const RealFunction& f,
                                          const std::vector<CurvePoint>& points) {
    std::vector<InflectionAt> out;
    // The sign of f'' at each sample (1, -1, 0 within rounding, nothing where undefined) and
    // the step it was taken with.
    std::vector<std::optional<int>> signs(points.size());
    std::vector<double> steps(points.size(), 0.0);
    std::vector<double> bends(points.size(), 0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        double spacing = 0.0;
        if (i + 1 < points.size()) spacing = std::fabs(points[i + 1].t - points[i].t);
        if (i > 0) {
            const double before = std::fabs(points[i].t - points[i - 1].t);
            spacing = spacing > 0.0 ? std::min(spacing, before) : before;
        }
        steps[i] = stepAt(points[i].t, spacing / 2.0);
        Curvature c;
        if (!SecondDerivativeAt(f, points[i].t, steps[i], c)) continue;
        bends[i] = c.value;
        signs[i] = std::fabs(c.value) <= c.tolerance ? 0 : (c.value > 0.0 ? 1 : -1);
    }
    // The last sample of the piece with a sign.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].startsPiece || !signs[i]) last.reset();
        if (!signs[i] || *signs[i] == 0) continue;
        if (last && *signs[*last] != *signs[i]) {
            // Bisection on the sign of f'' from the last signed sample to this one, on one step
            // throughout: a finer step would only bring more rounding.
            double a = points[*last].t;
            double b = points[i].t;
            const double step = std::min(steps[*last], steps[i]);
            const int signA = *signs[*last];
            bool lost = false;
            for (int n = 0; n < kMostBisections; ++n) {
                const double m = a + (b - a) / 2.0;
                if (!(m != a && m != b)) break;
                Curvature c;
                if (!SecondDerivativeAt(f, m, step, c)) {
                    lost = true;
                    break;
                }
                if (c.value == 0.0) {
                    a = b = m;
                    break;
                }
                if ((c.value > 0.0 ? 1 : -1) == signA) {
                    a = m;
                } else {
                    b = m;
                }
            }
            Curvature at;
            const double t = a + (b - a) / 2.0;
            if (!lost && SecondDerivativeAt(f, t, step, at)) {
                // f'' runs from one sample's value to the other's: it is within its rounding of
                // 0 over the rounding's part of the way.
                const double width = std::fabs(points[i].t - points[*last].t);
                const double rise = std::fabs(bends[i] - bends[*last]) / width;
                out.push_back(InflectionAt{t, step, std::min(width, at.tolerance / rise)});
            }
        }
        last = i;
    }
    return out;
}

}  // namespace curv
