#include "solver/AllRoots.h"

#include <algorithm>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ShortDecimal.h"

namespace curv {

namespace {

// Thrown out of a refinement when the whole search must end (a stop, or the evaluations used up).
struct SearchEnds {};
// Thrown out of a refinement when the equation cannot be evaluated at an iterate: the bracket
// holds a point where it is undefined, so it is no root of ours.
struct Undefined {};

// Poll the host after this many evaluations; a plain sample costs well under a microsecond.
constexpr std::uint64_t kPollEvery = 256;

struct Sample {
    double x = 0;
    double f = 0;
    bool ok = false;
};

// Every evaluation of one search goes through here: it is counted, and the host is polled.
class Evaluator {
public:
    Evaluator(std::string_view eqn, const EvalContext& ctx, PollHost& host,
              std::uint64_t maxEvaluations)
        : eqn_(eqn, 'x', RecordedText::Form::Signed),
          traced_(ctx),
          quiet_{ctx.settings, nullptr},
          host_(host),
          maxEvaluations_(maxEvaluations) {}

    // A sample of the subdivision: no working lines.
    Sample sample(double x) {
        count();
        const Evaluation e = eqn_.at(x, quiet_);
        return {x, e.value, e.error == CalcError::None};
    }

    // An iterate that closes in on a root: traced like the walking search's evaluations.
    double iterate(double x) {
        count();
        const Evaluation e = eqn_.at(x, traced_);
        if (e.error != CalcError::None) throw Undefined{};
        return e.value;
    }

    void setProgress(std::uint64_t done, std::uint64_t total) {
        done_ = done;
        total_ = total;
    }
    std::uint64_t evaluations() const { return evaluations_; }
    bool stopped() const { return stopped_; }
    bool exhausted() const { return exhausted_; }

private:
    void count() {
        if (evaluations_ >= maxEvaluations_) {
            exhausted_ = true;
            throw SearchEnds{};
        }
        if (++evaluations_ % kPollEvery == 0) {
            host_.searchProgress(done_, total_);
            host_.yieldToEvents();
            if (host_.stopFlag()) {
                stopped_ = true;
                throw SearchEnds{};
            }
        }
    }

    RecordedText eqn_;  // sampled at thousands of points: its programs stay at hand
    const EvalContext& traced_;
    EvalContext quiet_;
    PollHost& host_;
    std::uint64_t maxEvaluations_;
    std::uint64_t evaluations_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 1;
    bool stopped_ = false;
    bool exhausted_ = false;
};

// TOMS 748 closes a bracket about as fast as halving it would; halving takes some 2100 steps
// from the widest bracket of doubles down to neighbouring ones (a crossing near 0 of a piece
// 1E100 wide needs several hundred).
constexpr std::uintmax_t kMostCrossingIterations = 2200;

// Thrown out of TOMS 748 when it cannot go on: it is then bisected instead.
struct NoStep {};

// The sign change between a and b halved until its ends are neighbouring doubles (or a point
// reads exactly 0): slow, but sure whatever the sizes of the values.
template <class F>
std::pair<double, double> bisectCrossing(F& f, const Sample& a, const Sample& b) {
    double lo = a.x;
    double hi = b.x;
    const bool loPositive = a.f > 0;
    for (std::uintmax_t i = 0; i < kMostCrossingIterations; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi) break;
        const double value = f(mid);
        if (value == 0) return {mid, mid};
        ((value > 0) == loPositive ? lo : hi) = mid;
    }
    return {lo, hi};
}

// The root in a sign change between two samples, refined with TOMS 748 until the bracket is a
// few units in the last place wide. None for a pole or a jump: there |left-right| does not
// shrink toward the crossing as it does at a root.
std::optional<FoundRoot> refineCrossing(Evaluator& eval, const Sample& a, const Sample& b) {
    // Every point looked at, the ends included: the final bracket's ends are among them.
    std::vector<Sample> seen{a, b};
    const auto f = [&](double x) {
        // Values near the overflow (the ends of a piece 1E100 wide on x^2) make the
        // interpolation's step NaN: no point of ours.
        if (std::isnan(x)) throw NoStep{};
        const double value = eval.iterate(x);
        seen.push_back({x, value, true});
        return value;
    };
    std::pair<double, double> bracket;
    try {
        try {
            std::uintmax_t iterations = kMostCrossingIterations;
            bracket = boost::math::tools::toms748_solve(
                f, a.x, b.x, a.f, b.f,
                boost::math::tools::eps_tolerance<double>(std::numeric_limits<double>::digits),
                iterations);
            // A bracket still open when the iterations run out holds the crossing somewhere
            // inside, not at its ends.
            if (iterations >= kMostCrossingIterations) throw NoStep{};
        } catch (const NoStep&) {
            bracket = bisectCrossing(f, a, b);
        }
    } catch (const Undefined&) {
        return std::nullopt;
    }
    // The end of the final bracket nearer to zero is the root.
    const Sample* root = nullptr;
    for (const Sample& s : seen) {
        if ((s.x == bracket.first || s.x == bracket.second) &&
            (!root || std::fabs(s.f) < std::fabs(root->f)))
            root = &s;
    }
    if (!root) return std::nullopt;
    const double crossing = std::fabs(root->f);
    const double nearer = std::min(std::fabs(a.f), std::fabs(b.f));
    const double farther = std::max(std::fabs(a.f), std::fabs(b.f));
    // At a root the value at the crossing is far below both ends; at a jump it stays at the size
    // of one end, at a pole it grows past both. When a sample stands right beside the root, its
    // value is already as small as the rounding of the text lets a value be, and the crossing's
    // is no smaller: it is then enough to be no larger and far below the other end.
    const bool shrank = crossing <= 0.5 * nearer;
    const bool atRounding = crossing <= nearer && crossing <= 1e-9 * farther;
    if (!shrank && !atRounding) return std::nullopt;
    return FoundRoot{root->x, root->f, false};
}

// A touching root near sample `mid`, a local minimum of |left-right| between two samples of the
// same sign: the minimum is closed in on with Brent's method (to about half the digits of a
// double, all a minimum allows) and is a root when it reaches zero within a tolerance relative to
// the neighbouring samples. A minimum past zero is no touch: the curve crosses twice between the
// samples (both roots of x^2=4 inside one wide piece), and those crossings are the roots.
std::vector<FoundRoot> refineTouching(Evaluator& eval, const Sample& left, const Sample& mid,
                                      const Sample& right) {
    const double side = mid.f > 0 ? 1.0 : -1.0;
    const auto g = [&](double x) { return side * eval.iterate(x); };
    std::pair<double, double> minimum;
    try {
        std::uintmax_t iterations = 100;
        minimum = boost::math::tools::brent_find_minima(
            g, left.x, right.x, std::numeric_limits<double>::digits / 2, iterations);
    } catch (const Undefined&) {
        return {};
    }
    const auto crossingsAround = [&](const std::pair<double, double>& below) {
        const Sample dip{below.first, side * below.second, true};
        std::vector<FoundRoot> crossings;
        for (const auto& [a, b] : {std::pair{left, dip}, std::pair{dip, right}}) {
            if (const auto root = refineCrossing(eval, a, b)) crossings.push_back(*root);
        }
        return crossings;
    };
    if (minimum.second < 0) return crossingsAround(minimum);
    // A double root f = c(x-r)^2 seen at samples a piece h away reads c*h^2 there and, at the
    // precision of the minimum's place (about 1E-8 relative), some 1E-10 of that or less.
    const double tolerance = 1e-8 * std::max(std::fabs(left.f), std::fabs(right.f));
    if (minimum.second > tolerance) return {};
    // Near a double root the value is lost in rounding over a whole stretch (|x-r| up to some
    // 1E-8, where it reads 0 or a few units of the last digit either way), and Brent's point
    // may stand anywhere in it. The middle of a wider stretch, where the value is below a small
    // part of the neighbours' (there the curve is still a clean parabola), found by bisecting for
    // each of its ends, is the root to some 1E-11.
    const double level =
        std::max(minimum.second, 1e-4 * std::min(std::fabs(left.f), std::fabs(right.f)));
    try {
        const auto edge = [&](double outside, double inside) {
            for (int i = 0; i < 64; ++i) {
                const double mid = outside + (inside - outside) / 2;
                if (mid == outside || mid == inside) break;
                (g(mid) <= level ? inside : outside) = mid;
            }
            return inside;
        };
        const double from = edge(left.x, minimum.first);
        const double to = edge(right.x, minimum.first);
        const double middle = from + (to - from) / 2;
        const double value = g(middle);
        if (value <= level) minimum = {middle, value};
        // Anywhere in the inner half of the stretch is as good a root: the shortest decimal
        // there that reads as small (t^3-3t=2 touches 0 at -1, not at -.999999999937773).
        const auto score = [&](double x, double& v) {
            v = g(x);
            return true;
        };
        const double shortest = ShortestDecimalNear(score, minimum.first, (to - from) / 4);
        if (shortest != minimum.first) minimum = {shortest, g(shortest)};
    } catch (const Undefined&) {
        // The stretch holds a point where the equation is undefined: Brent's point stays.
    }
    // On a piece far wider than the dip, a point of the stretch may yet lie past zero.
    if (minimum.second < 0) return crossingsAround(minimum);
    return {FoundRoot{minimum.first, side * minimum.second, true}};
}

double samplePoint(double lo, double hi, int i, int pieces) {
    if (i == pieces) return hi;
    return lo + (hi - lo) * (static_cast<double>(i) / pieces);
}

// Adds a root in ascending order, merging it with the last when the two are closer than the
// resolution (the one nearer to zero stays). False when the list is full and the root is new.
bool addRoot(std::vector<FoundRoot>& roots, const FoundRoot& root, double resolution) {
    if (!roots.empty() && std::fabs(root.x - roots.back().x) < resolution) {
        if (std::fabs(root.residual) < std::fabs(roots.back().residual)) roots.back() = root;
        return true;
    }
    if (roots.size() >= kMaxRoots) return false;
    roots.push_back(root);
    return true;
}

void search(Evaluator& eval, double lo, double hi, RootSearch& out) {
    const int pieces = lo == hi ? 0 : kRootSamplePieces;
    out.resolution = pieces == 0 ? 0 : (hi - lo) / pieces;

    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int i = 0; i <= pieces; ++i) {
        eval.setProgress(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(pieces) * 2);
        samples.push_back(eval.sample(samplePoint(lo, hi, i, pieces)));
    }

    const auto same = [](const Sample& a, const Sample& b) { return (a.f > 0) == (b.f > 0); };
    int lastOk = -1;  // the last sample that evaluated, for sign changes across undefined ones
    for (int i = 0; i <= pieces; ++i) {
        eval.setProgress(static_cast<std::uint64_t>(pieces + i),
                         static_cast<std::uint64_t>(pieces) * 2);
        // A minimum of |left-right| at the sample before this one.
        if (i >= 2) {
            const Sample& l = samples[i - 2];
            const Sample& m = samples[i - 1];
            const Sample& r = samples[i];
            if (l.ok && m.ok && r.ok && m.f != 0 && l.f != 0 && r.f != 0 && same(l, m) &&
                same(m, r) && std::fabs(m.f) < std::fabs(l.f) && std::fabs(m.f) <= std::fabs(r.f)) {
                for (const FoundRoot& root : refineTouching(eval, l, m, r)) {
                    if (!addRoot(out.roots, root, out.resolution)) {
                        out.end = RootSearchEnd::TooManyRoots;
                        return;
                    }
                }
            }
        }
        const Sample& s = samples[i];
        if (!s.ok) continue;
        std::optional<FoundRoot> root;
        if (s.f == 0) {
            root = FoundRoot{s.x, 0, false};
        } else if (lastOk >= 0 && samples[lastOk].f != 0 && !same(samples[lastOk], s)) {
            root = refineCrossing(eval, samples[lastOk], s);
        }
        lastOk = i;
        if (root && !addRoot(out.roots, *root, out.resolution)) {
            out.end = RootSearchEnd::TooManyRoots;
            return;
        }
    }
}

}  // namespace

RootSearch findAllRoots(std::string_view Eqn, double From, double To, const EvalContext& ctx,
                        PollHost& host, std::uint64_t maxEvaluations) {
    RootSearch out;
    if (!std::isfinite(From) || !std::isfinite(To)) return out;
    Evaluator eval(Eqn, ctx, host, maxEvaluations);
    try {
        search(eval, std::min(From, To), std::max(From, To), out);
    } catch (const SearchEnds&) {
        out.end = eval.stopped() ? RootSearchEnd::Stopped : RootSearchEnd::OutOfEvaluations;
    }
    // A touching root and a crossing found from different samples may stand out of order.
    std::sort(out.roots.begin(), out.roots.end(),
              [](const FoundRoot& a, const FoundRoot& b) { return a.x < b.x; });
    out.evaluations = eval.evaluations();
    return out;
}

RootSearch findAllRootsBusy(std::string_view Eqn, double From, double To, const EvalContext& ctx,
                            SolverHost& host) {
    host.DisableSolver();
    RootSearch out = findAllRoots(Eqn, From, To, ctx, host);
    host.setStatus(rootSearchStatus(out));
    host.EnableSolver();
    return out;
}

std::string rootSearchStatus(const RootSearch& search) {
    switch (search.end) {
        case RootSearchEnd::TooManyRoots:
            return "Stopped at " + std::to_string(kMaxRoots) + " roots";
        case RootSearchEnd::Stopped:
            return "Solver aborted";
        case RootSearchEnd::OutOfEvaluations:
            return "Solver Error: Too many evaluations";
        case RootSearchEnd::Complete:
            break;
    }
    return search.roots.empty() ? "No roots found" : "Done";
}

}  // namespace curv
