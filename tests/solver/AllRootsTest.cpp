// Every root in an interval, against closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "solver/AllRoots.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// Counts the polls and, from the given one on, asks to stop.
class CountingHost : public PollHost {
public:
    explicit CountingHost(int stopAtYield = -1) : stopAt_(stopAtYield) {}
    void yieldToEvents() override { ++yields; }
    bool stopFlag() const override { return stopAt_ >= 0 && yields >= stopAt_; }
    int yields = 0;

private:
    int stopAt_;
};

class Lines : public TraceSink {
public:
    void traceLine(std::string_view) override { ++count; }
    int count = 0;
};

RootSearch rootsOf(std::string_view typed, double from, double to, bool radian = false,
                   PollHost* host = nullptr, TraceSink* trace = nullptr) {
    ModeSettings settings;
    settings.radian = radian;
    settings.showWork = trace != nullptr;
    const EvalContext ctx{settings, trace};
    const Prepared prepared = PrepareEquation(typed);
    EXPECT_EQ(prepared.error, CalcError::None);
    CountingHost quiet;
    return findAllRoots(prepared.text, from, to, ctx, host ? *host : quiet);
}

std::vector<double> xs(const RootSearch& s) {
    std::vector<double> out;
    for (const FoundRoot& r : s.roots)
        out.push_back(r.x);
    return out;
}

struct RootsCase {
    const char* name;
    const char* equation;
    double from;
    double to;
    bool radian;
    std::vector<double> roots;  // closed forms
    double tolerance;           // absolute, on x
};

class EveryRoot : public testing::TestWithParam<RootsCase> {};

TEST_P(EveryRoot, MatchesClosedForm) {
    const RootsCase& c = GetParam();
    const RootSearch s = rootsOf(c.equation, c.from, c.to, c.radian);
    EXPECT_EQ(s.end, RootSearchEnd::Complete);
    ASSERT_EQ(s.roots.size(), c.roots.size()) << testing::PrintToString(xs(s));
    for (std::size_t i = 0; i < c.roots.size(); ++i)
        EXPECT_NEAR(s.roots[i].x, c.roots[i], c.tolerance) << "root " << i;
}

const double kSqrt2 = std::numbers::sqrt2;

INSTANTIATE_TEST_SUITE_P(
    ClosedForms, EveryRoot,
    testing::Values(
        RootsCase{"Cubic", "x^3-6x^2+11x-6=0", -10, 10, false, {1, 2, 3}, 1e-13},
        RootsCase{"SquareRootOfTwo", "x^2=2", -10, 10, false, {-kSqrt2, kSqrt2}, 1e-13},
        RootsCase{"LimitsEitherWay", "x^2=2", 10, -10, false, {-kSqrt2, kSqrt2}, 1e-13},
        RootsCase{"Quintic", "x^5-5x^3+4x=0", -3, 3, false, {-2, -1, 0, 1, 2}, 1e-13},
        RootsCase{"TanInDegreesSkipsPoles", "tan(x)=0", -200, 200, false, {-180, 0, 180}, 1e-11},
        RootsCase{"SquareTouches", "x^2=0", -10, 10, false, {0}, 1e-7},
        RootsCase{"TouchesOffSample", "(3x-1)^2=0", -10, 10, false, {1.0 / 3}, 1e-10},
        RootsCase{"CrossingAndTouching", "x*(x-1)^2=0", -5, 5, false, {0, 1}, 1e-10},
        RootsCase{"CubicTouchesOffSample", "x^3-3x=2", -3.1, 3.3, false, {-1, 2}, 1e-10},
        RootsCase{"PoleOnly", "1/x=0", -10, 10, false, {}, 0},
        RootsCase{"JumpIsNoRoot", "x/abs(x)=0", -10, 10, false, {}, 0},
        // Closer than the resolution (20/10000): one root; farther: both.
        RootsCase{"CloseRootsMerge", "(x-1)*(x-1.001)=0", -10, 10, false, {1}, 1e-12},
        RootsCase{
            "RootsPastResolutionStay", "(x-1)*(x-1.0025)=0", -10, 10, false, {1, 1.0025}, 1e-12},
        RootsCase{"PoleOnlyShifted", "1/(x-.3)=0", -10, 10, false, {}, 0},
        RootsCase{"NoRealRoot", "x^2+1=0", -10, 10, false, {}, 0},
        RootsCase{"NearMissIsNoRoot", "(x-1.5)^2+.001=0", -10, 10, false, {}, 0},
        RootsCase{"UndefinedOnOneSide", "\xFBx=1.5", -10, 10, false, {2.25}, 1e-12},
        RootsCase{"LogarithmDomain", "ln(x)=1", -5, 5, false, {std::numbers::e}, 1e-12},
        RootsCase{"RootAtLimit", "x=10", -10, 10, false, {10}, 0},
        RootsCase{"PointInterval", "x=2", 2, 2, false, {2}, 0},
        RootsCase{"CosineRadian",
                  "cos(x)=0",
                  0,
                  10,
                  true,
                  {std::numbers::pi / 2, 3 * std::numbers::pi / 2, 5 * std::numbers::pi / 2},
                  1e-12}));

TEST(EveryRoot, SineOverTwoThousandRadiansHas637Roots) {
    const RootSearch s = rootsOf("sin(x)=0", -1000, 1000, true);
    EXPECT_EQ(s.end, RootSearchEnd::Complete);
    ASSERT_EQ(s.roots.size(), 637u);
    for (std::size_t i = 0; i < s.roots.size(); ++i) {
        const double k = static_cast<double>(i) - 318;
        // Each value reaches the text with 15 significant digits; a root near 1000 is known to
        // about 1E-12.
        EXPECT_NEAR(s.roots[i].x, k * std::numbers::pi, 1e-11) << "k=" << k;
    }
}

TEST(EveryRoot, StopsAtTheRootCap) {
    // sin x has 1019 roots in [0, 3200]: the first thousand are listed, the rest not searched.
    const RootSearch s = rootsOf("sin(x)=0", 0, 3200, true);
    EXPECT_EQ(s.end, RootSearchEnd::TooManyRoots);
    ASSERT_EQ(s.roots.size(), kMaxRoots);
    EXPECT_NEAR(s.roots.front().x, 0, 1e-12);
    EXPECT_NEAR(s.roots.back().x, 999 * std::numbers::pi, 1e-10);
    EXPECT_EQ(rootSearchStatus(s), "Stopped at 1000 roots");
}

TEST(EveryRoot, ResidualIsTheEquationAtTheRoot) {
    ModeSettings settings;
    const EvalContext ctx{settings, nullptr};
    const Prepared eqn = PrepareEquation("x^3-2x-5=0");
    CountingHost host;
    const RootSearch s = findAllRoots(eqn.text, -10, 10, ctx, host);
    ASSERT_EQ(s.roots.size(), 1u);
    // The real root of the classic cubic, 2.0945514815423265...
    EXPECT_NEAR(s.roots[0].x, 2.0945514815423265, 1e-14);
    EXPECT_EQ(s.roots[0].residual, EvaluateAt(eqn.text, s.roots[0].x, ctx).value);
    EXPECT_LT(std::fabs(s.roots[0].residual), 1e-12);
    EXPECT_FALSE(s.roots[0].touching);
}

TEST(EveryRoot, TouchingRootIsMarked) {
    const RootSearch s = rootsOf("(3x-1)^2=0", -10, 10);
    ASSERT_EQ(s.roots.size(), 1u);
    EXPECT_TRUE(s.roots[0].touching);
    EXPECT_LT(s.roots[0].residual, 1e-13);
}

// A touching root reads as zero over a whole stretch; the shortest decimal in it is shown, and a
// root that has no short decimal keeps its fifteen digits.
TEST(EveryRoot, TouchingRootIsTheShortestDecimalOfItsStretch) {
    const RootSearch cubic = rootsOf("x^3-3x=2", -3.1, 3.3);
    ASSERT_EQ(cubic.roots.size(), 2u);
    EXPECT_TRUE(cubic.roots[0].touching);
    EXPECT_EQ(cubic.roots[0].x, -1.0);
    const RootSearch third = rootsOf("(3x-1)^2=0", -2, 2);
    ASSERT_EQ(third.roots.size(), 1u);
    EXPECT_NEAR(third.roots[0].x, 1.0 / 3, 1e-12);
}

// Over so wide an interval that both roots of x^2=4 lie inside one piece, every sample reads a
// huge positive value and the lowest of them looks like a touch; but the curve goes below zero
// between them, so what is listed is where it crosses, never the bottom of the dip (x^2-4 = -4).
TEST(EveryRoot, ADipBelowZeroInsideOnePieceGivesItsCrossings) {
    for (const auto& [from, to] :
         {std::pair{-1e100, 1e100}, std::pair{-1e50, 1e50}, std::pair{-3.3e120, 3.3e120},
          std::pair{-1e150, 1e150}, std::pair{-1e100, 1.3e100}, std::pair{-3e7, 3.1e7}}) {
        SCOPED_TRACE(to);
        const RootSearch s = rootsOf("x^2=4", from, to);
        ASSERT_FALSE(s.roots.empty());
        for (const FoundRoot& r : s.roots) {
            EXPECT_NEAR(std::fabs(r.x), 2.0, 1e-12) << r.x;
            EXPECT_LT(std::fabs(r.residual), 1e-12);
            EXPECT_FALSE(r.touching);
        }
    }
}

TEST(EveryRoot, EndsWhenStopped) {
    CountingHost host(3);
    const RootSearch s = rootsOf("sin(x)=0", -1000, 1000, true, &host);
    EXPECT_EQ(s.end, RootSearchEnd::Stopped);
    EXPECT_EQ(host.yields, 3);
    EXPECT_LT(s.evaluations, 1000u);
    EXPECT_EQ(rootSearchStatus(s), "Solver aborted");
}

TEST(EveryRoot, PollsWhileItRunsAndStaysInItsBound) {
    CountingHost host;
    const RootSearch s = rootsOf("sin(x)=0", -1000, 1000, true, &host);
    EXPECT_GT(host.yields, 10);
    EXPECT_GT(s.evaluations, static_cast<std::uint64_t>(kRootSamplePieces));
    EXPECT_LE(s.evaluations, kMaxRootEvaluations);
    EXPECT_DOUBLE_EQ(s.resolution, 2000.0 / kRootSamplePieces);
}

TEST(EveryRoot, EndsAtItsEvaluationBound) {
    ModeSettings settings;
    settings.radian = true;
    CountingHost host;
    const Prepared eqn = PrepareEquation("sin(x)=0");
    // The samples alone need 10001 evaluations.
    const RootSearch s = findAllRoots(eqn.text, -1000, 1000, {settings, nullptr}, host, 5000);
    EXPECT_EQ(s.end, RootSearchEnd::OutOfEvaluations);
    EXPECT_EQ(s.evaluations, 5000u);
    EXPECT_TRUE(s.roots.empty());
    EXPECT_EQ(rootSearchStatus(s), "Solver Error: Too many evaluations");
    // Enough for the samples, not for every refinement: the roots found so far stay.
    const RootSearch part = findAllRoots(eqn.text, -1000, 1000, {settings, nullptr}, host, 11000);
    EXPECT_EQ(part.end, RootSearchEnd::OutOfEvaluations);
    EXPECT_GT(part.roots.size(), 0u);
    EXPECT_LT(part.roots.size(), 637u);
    EXPECT_NEAR(part.roots.front().x, -318 * std::numbers::pi, 1e-11);
}

TEST(EveryRoot, LimitsThatAreNoNumbersFindNothing) {
    ModeSettings settings;
    CountingHost host;
    const RootSearch s =
        findAllRoots("x=1", -std::numeric_limits<double>::infinity(), 10, {settings}, host);
    EXPECT_TRUE(s.roots.empty());
    EXPECT_EQ(s.evaluations, 0u);
}

TEST(EveryRoot, ShowWorkTracesTheIteratesOnly) {
    Lines lines;
    const RootSearch traced = rootsOf("x^2=2", -10, 10, false, nullptr, &lines);
    const RootSearch quiet = rootsOf("x^2=2", -10, 10);
    EXPECT_EQ(xs(traced), xs(quiet));
    // Working lines for the refinements, not for the ten thousand samples.
    EXPECT_GT(lines.count, 0);
    EXPECT_LT(lines.count, 2000);
}

TEST(EveryRoot, StatusTexts) {
    RootSearch s;
    EXPECT_EQ(rootSearchStatus(s), "No roots found");
    s.roots.push_back({1, 0, false});
    EXPECT_EQ(rootSearchStatus(s), "Done");
    s.end = RootSearchEnd::OutOfEvaluations;
    EXPECT_EQ(rootSearchStatus(s), "Solver Error: Too many evaluations");
}

}  // namespace
}  // namespace curv
