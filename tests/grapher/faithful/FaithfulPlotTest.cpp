#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "grapher/CurveColours.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/Grid.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/faithful/FaithfulPlot.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;
using faithful::PixelGrid;
using faithful::PixelState;

class FakeHost : public GraphHost {
public:
    void enterGraphBusy() override { stop = false; }
    void leaveGraphBusy() override { stop = true; }
    void setStatus(std::string_view text) override { status = text; }
    void yieldToEvents() override {
        ++yields;
        if (yields == stopAtYield) stop = true;
    }
    bool stopFlag() const override { return stop; }
    void plotProgress(double fraction) override { progress.push_back(fraction); }

    std::vector<double> progress;
    int stopAtYield = -1;
    int yields = 0;
    bool stop = true;
    std::string status;
};

// The standard window (-10 to 10 on both axes) at the picture's usual 882 by 534 pixels, or
// another size or window.
struct PlotSetup {
    ModeSettings settings;
    PlotRange range;
    FakeHost host;
    int columns = 882;
    int rows = 534;
    bool parametric = false;

    PlotSetup() { settings.axesFlag = false; }

    FaithfulGrid prove(const std::string& text) {
        host.stop = false;
        const EvalContext eval{settings};
        RecordingSurface surface;
        FaithfulEnvironment env{surface, range, eval, host, columns, rows};
        env.parametricCurves = parametric;
        return ProveFaithfulPixels(text, env);
    }
    // The faithful plot of the text drawn on the surface, as for the screen.
    FaithfulResult draw(const std::string& text, RecordingSurface& surface) {
        const EvalContext eval{settings};
        const FaithfulEnvironment env{surface, range, eval, host, columns, rows};
        return FaithfulGraphIt(OutputDevice::Screen, text, env);
    }
};

// The pixels in a state, as (column, row).
std::vector<std::pair<int, int>> pixels(const PixelGrid& g, PixelState s) {
    std::vector<std::pair<int, int>> out;
    for (int c = 0; c < g.columns(); ++c)
        for (int r = 0; r < g.rows(); ++r)
            if (g.at(c, r) == s) out.emplace_back(c, r);
    return out;
}

double centreX(const PixelGrid& g, int c) {
    return (g.left(c) + g.left(c + 1)) / 2;
}
double centreY(const PixelGrid& g, int r) {
    return (g.top(r) + g.bottom(r)) / 2;
}

// Drawn pixels of y=tan(x) in radians: outside the columns that hold a pole, each lies in the
// rows that tan takes across its column (tan rises within such a column), so no run joins the
// two sides of a pole; the columns beside a pole are not filled from top to bottom.
TEST(FaithfulPlot, TanNeverJoinsAcrossAPole) {
    PlotSetup s;
    s.settings.radian = true;
    const FaithfulGrid f = s.prove("y=tan(x)");
    const PixelGrid& g = f.grid;
    ASSERT_GT(g.count(PixelState::On), 1000);
    auto holdsPole = [&](int c) {
        const double k0 = std::ceil((g.left(c) - std::numbers::pi / 2) / std::numbers::pi);
        return k0 * std::numbers::pi + std::numbers::pi / 2 <= g.left(c + 1);
    };
    int poleColumns = 0;
    for (const auto& [c, r] : pixels(g, PixelState::On)) {
        if (holdsPole(c)) continue;
        const double lo = std::tan(g.left(c)), hi = std::tan(g.left(c + 1));
        const double slack = 1e-9;
        EXPECT_TRUE(g.bottom(r) <= hi + slack && g.top(r) >= lo - slack)
            << "column " << c << " row " << r;
    }
    for (int c = 0; c < g.columns(); ++c) {
        if (!holdsPole(c)) continue;
        ++poleColumns;
        for (int side : {-1, 1}) {
            int filled = 0;
            for (int r = 0; r < g.rows(); ++r)
                filled += g.at(c + side, r) == PixelState::On;
            EXPECT_LT(filled, g.rows() / 2) << "beside the pole in column " << c;
        }
    }
    EXPECT_EQ(poleColumns, 6);  // ±π/2, ±3π/2, ±5π/2 inside ±10
}

// A pole inside the text, not at its last operation: the columns that hold a pole are proved
// empty (the values there lie beyond the window), neither drawn nor tinted; elsewhere each drawn
// pixel lies between the evaluator's values at its column's edges, as each branch rises or falls
// across a column, so no run joins the two sides of a pole.
struct PoleRow {
    const char* name;
    const char* text;
    std::vector<double> poles;  // inside the window, in radians
};

class InnerPoleTest : public ::testing::TestWithParam<PoleRow> {};

TEST_P(InnerPoleTest, PoleColumnsProvedEmpty) {
    const PoleRow& row = GetParam();
    for (int columns : {882, 881}) {
        PlotSetup s;
        s.settings.radian = true;
        s.columns = columns;
        const FaithfulGrid f = s.prove(row.text);
        const PixelGrid& g = f.grid;
        ASSERT_GT(g.count(PixelState::On), 500);
        const std::string body = PrepareEquation(std::string(row.text).substr(2)).text;
        const auto value = [&](double x) {
            const Evaluation e = EvaluateSubstituted(body, 'x', x, EvalContext{s.settings});
            EXPECT_EQ(e.error, CalcError::None) << x;
            return e.value;
        };
        std::vector<bool> poleColumn(static_cast<std::size_t>(g.columns()), false);
        for (double pole : row.poles) {
            const faithful::IndexSpan cs = g.columnsOf(pole, pole);
            for (int c = cs.first; c <= cs.last; ++c)
                poleColumn[static_cast<std::size_t>(c)] = true;
        }
        int checkedPoleColumns = 0;
        for (int c = 0; c < g.columns(); ++c) {
            if (poleColumn[static_cast<std::size_t>(c)]) {
                ++checkedPoleColumns;
                for (int r = 0; r < g.rows(); ++r)
                    EXPECT_EQ(g.at(c, r), PixelState::Off) << columns << ": " << c << "," << r;
                continue;
            }
            const double a = value(g.left(c)), b = value(g.left(c + 1));
            for (int r = 0; r < g.rows(); ++r) {
                if (g.at(c, r) != PixelState::On) continue;
                EXPECT_TRUE(g.bottom(r) <= std::max(a, b) + 1e-9 &&
                            g.top(r) >= std::min(a, b) - 1e-9)
                    << columns << ": " << c << "," << r;
            }
        }
        EXPECT_GE(checkedPoleColumns, static_cast<int>(row.poles.size()));
        EXPECT_LT(g.count(PixelState::Undecided), 50) << columns;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InnerPoleTest,
    ::testing::Values(
        PoleRow{"TwiceTan",
                "y=2tan(x)",
                {-5 * std::numbers::pi / 2, -3 * std::numbers::pi / 2, -std::numbers::pi / 2,
                 std::numbers::pi / 2, 3 * std::numbers::pi / 2, 5 * std::numbers::pi / 2}},
        PoleRow{"ReciprocalPlusOne", "y=1/(x-1)+1", {1.0}},
        PoleRow{"ConstantMinusHalfTan",
                "y=3-tan(x)/2",
                {-5 * std::numbers::pi / 2, -3 * std::numbers::pi / 2, -std::numbers::pi / 2,
                 std::numbers::pi / 2, 3 * std::numbers::pi / 2, 5 * std::numbers::pi / 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// y=1/x: the columns at x=0 hold values beyond ±44 only, so nothing is drawn there, neither
// when 0 is a column's edge nor when it lies inside one; every drawn pixel holds a value of 1/x.
TEST(FaithfulPlot, ReciprocalDrawsNothingAtZero) {
    for (int columns : {882, 881}) {
        PlotSetup s;
        s.columns = columns;
        const FaithfulGrid f = s.prove("y=1/x");
        const PixelGrid& g = f.grid;
        const faithful::IndexSpan zero = g.columnsOf(0.0, 0.0);
        for (int c = zero.first; c <= zero.last; ++c)
            for (int r = 0; r < g.rows(); ++r)
                EXPECT_EQ(g.at(c, r), PixelState::Off) << columns << " columns: " << c << "," << r;
        for (const auto& [c, r] : pixels(g, PixelState::On)) {
            const double a = 1 / g.left(c), b = 1 / g.left(c + 1);
            EXPECT_TRUE(g.bottom(r) <= std::max(a, b) + 1e-9 && g.top(r) >= std::min(a, b) - 1e-9);
        }
        EXPECT_GT(g.count(PixelState::On), 500);
    }
}

// x²+y²=16: both halves of the circle in every column inside it, and no pixel away from it.
TEST(FaithfulPlot, CircleDrawnWhole) {
    PlotSetup s;
    const FaithfulGrid f = s.prove("x\xFD+y\xFD=16");
    const PixelGrid& g = f.grid;
    const double diagonal = std::hypot(g.left(1) - g.left(0), g.top(0) - g.top(1));
    for (int c = 0; c < g.columns(); ++c) {
        const double x = centreX(g, c);
        if (std::fabs(x) >= 3.9) continue;
        const double y = std::sqrt(16 - x * x);
        for (double v : {y, -y}) {
            const faithful::IndexSpan rs = g.rowsOf(v, v);
            bool on = false;
            for (int r = rs.first; r <= rs.last; ++r)
                on = on || g.at(c, r) == PixelState::On;
            EXPECT_TRUE(on) << "x " << x << " y " << v;
        }
    }
    for (const auto& [c, r] : pixels(g, PixelState::On))
        EXPECT_LE(std::fabs(std::hypot(centreX(g, c), centreY(g, r)) - 4), diagonal);
    EXPECT_EQ(g.count(PixelState::Undecided), 0);
}

// x²+y²=0 holds at the origin alone: the pixels there are drawn, no other.
TEST(FaithfulPlot, IsolatedPointDrawn) {
    for (int columns : {882, 881}) {
        PlotSetup s;
        s.columns = columns;
        const FaithfulGrid f = s.prove("x\xFD+y\xFD=0");
        const std::vector<std::pair<int, int>> on = pixels(f.grid, PixelState::On);
        ASSERT_FALSE(on.empty()) << columns;
        for (const auto& [c, r] : on) {
            EXPECT_LE(f.grid.left(c), 0.0);
            EXPECT_GE(f.grid.left(c + 1), 0.0);
            EXPECT_GE(f.grid.top(r), 0.0);
            EXPECT_LE(f.grid.bottom(r), 0.0);
        }
    }
}

// r=Θ/36 over three turns: points of the spiral are drawn, and every drawn pixel lies within
// a pixel's diagonal of it.
TEST(FaithfulPlot, PolarSpiral) {
    PlotSetup s;
    GraphRangeModel model;
    model.setText(RangeBox::tMax, "1080");
    s.range = model.plotRange();
    const FaithfulGrid f = s.prove("r=\xE9/36");
    const PixelGrid& g = f.grid;
    const double diagonal = std::hypot(g.left(1) - g.left(0), g.top(0) - g.top(1));
    for (double theta = 0; theta <= 1080; theta += 7.5) {
        const double r = theta / 36;
        const double x = std::cos(theta * std::numbers::pi / 180) * r;
        const double y = std::sin(theta * std::numbers::pi / 180) * r;
        if (std::fabs(x) > 9.9 || std::fabs(y) > 9.9) continue;
        const faithful::IndexSpan cs = g.columnsOf(x, x), rs = g.rowsOf(y, y);
        bool on = false;
        for (int c = cs.first; c <= cs.last; ++c)
            for (int rr = rs.first; rr <= rs.last; ++rr)
                on = on || g.at(c, rr) == PixelState::On;
        EXPECT_TRUE(on) << "theta " << theta;
    }
    for (const auto& [c, r] : pixels(g, PixelState::On)) {
        const double x = centreX(g, c), y = centreY(g, r);
        const double rho = std::hypot(x, y);
        double phi = std::atan2(y, x) * 180 / std::numbers::pi;
        if (phi < 0) phi += 360;
        double nearest = 1e9;
        for (int k = 0; k < 3; ++k)
            nearest = std::min(nearest, std::fabs(rho - (phi + 360 * k) / 36));
        if (rho < 1) {
            // Near the origin a pixel is wide against the radius: measure to points of the
            // spiral's first degrees instead.
            for (double t = 0; t <= 40; t += 0.002) {
                const double a = t * std::numbers::pi / 180;
                nearest = std::min(nearest,
                                   std::hypot(x - std::cos(a) * t / 36, y - std::sin(a) * t / 36));
            }
        }
        EXPECT_LE(nearest, diagonal) << c << "," << r;
    }
}

// r=1/cos(Θ) is the line x=1, with a pole of r at 90° and 270° where the line runs off to
// infinity: each side of the pole's gap in r lies far out, so the pieces there leave the window
// and the line is drawn in every row, with nothing beside it drawn or tinted.
TEST(FaithfulPlot, PolarPoleIsAStraightLine) {
    PlotSetup s;
    const FaithfulGrid f = s.prove("r=1/cos(\xE9)");
    const PixelGrid& g = f.grid;
    const faithful::IndexSpan line = g.columnsOf(1.0, 1.0);
    for (int r = 0; r < g.rows(); ++r) {
        bool on = false;
        for (int c = line.first; c <= line.last; ++c)
            on = on || g.at(c, r) == PixelState::On;
        EXPECT_TRUE(on) << "row " << r;
    }
    for (PixelState state : {PixelState::On, PixelState::Undecided})
        for (const auto& [c, r] : pixels(g, state))
            EXPECT_TRUE(g.left(c) <= 1.0 && g.left(c + 1) >= 1.0) << c << "," << r;
}

// x= curves run down the rows; restrictions cut every kind.
TEST(FaithfulPlot, XOfYAndRestrictions) {
    PlotSetup s;
    const FaithfulGrid parabola = s.prove("x=y^2/4, y>0");
    for (const auto& [c, r] : pixels(parabola.grid, PixelState::On)) {
        EXPECT_GE(parabola.grid.top(r), 0.0);
        const double y0 = parabola.grid.bottom(r), y1 = parabola.grid.top(r);
        const double lo = std::max(y0, 0.0) * std::max(y0, 0.0) / 4, hi = y1 * y1 / 4;
        EXPECT_TRUE(parabola.grid.left(c) <= hi + 1e-9 && parabola.grid.left(c + 1) >= lo - 1e-9);
    }
    EXPECT_GT(parabola.grid.count(PixelState::On), 200);
    const FaithfulGrid line = s.prove("y=x, -2<x<3");
    for (const auto& [c, r] : pixels(line.grid, PixelState::On)) {
        EXPECT_GE(line.grid.left(c + 1), -2.0);
        EXPECT_LE(line.grid.left(c), 3.0);
    }
    const FaithfulGrid disc = s.prove("x\xFD+y\xFD=16, x<0");
    for (const auto& [c, r] : pixels(disc.grid, PixelState::On))
        EXPECT_LE(disc.grid.left(c), 0.0);
}

// The least and the greatest of (x/a)² + (y/b)² over the closed box of pixel (c, r).
std::pair<double, double> ellipseSpan(const PixelGrid& g, int c, int r, double a, double b) {
    const auto part = [](double lo, double hi, double scale) {
        const double near = lo > 0 ? lo : hi < 0 ? hi : 0.0;
        const double far = std::max(std::fabs(lo), std::fabs(hi));
        return std::pair{near * near / (scale * scale), far * far / (scale * scale)};
    };
    const auto [xn, xf] = part(g.left(c), g.left(c + 1), a);
    const auto [yn, yf] = part(g.bottom(r), g.top(r), b);
    return {xn + yn, xf + yf};
}

// x=3cos(t); y=2sin(t) over 0..360 degrees: the pixel of every point of the ellipse is drawn,
// and every drawn or tinted pixel meets the ellipse (its box holds points inside and outside).
TEST(FaithfulPlot, ParametricEllipseDrawnWholeAndOnlyThere) {
    PlotSetup s;
    s.parametric = true;
    const FaithfulGrid f = s.prove("x=3cos(t); y=2sin(t)");
    const PixelGrid& g = f.grid;
    EXPECT_FALSE(f.stopped || f.budgetSpent);
    for (double t = 0; t <= 360; t += 0.05) {
        const double x = 3 * std::cos(t * std::numbers::pi / 180);
        const double y = 2 * std::sin(t * std::numbers::pi / 180);
        const faithful::IndexSpan cs = g.columnsOf(x, x), rs = g.rowsOf(y, y);
        bool on = false;
        for (int c = cs.first; c <= cs.last; ++c)
            for (int r = rs.first; r <= rs.last; ++r)
                on = on || g.at(c, r) == PixelState::On;
        ASSERT_TRUE(on) << "t " << t;
    }
    for (PixelState state : {PixelState::On, PixelState::Undecided})
        for (const auto& [c, r] : pixels(g, state)) {
            const auto [least, most] = ellipseSpan(g, c, r, 3, 2);
            EXPECT_TRUE(least <= 1 + 1e-12 && most >= 1 - 1e-12) << c << "," << r;
        }
    EXPECT_LT(g.count(PixelState::Undecided), g.count(PixelState::On) / 10);
    // The same line read as designed is an x= curve, not an ellipse.
    s.parametric = false;
    const FaithfulGrid asX = s.prove("x=3cos(t); y=2sin(t)");
    bool differs = false;
    for (int c = 0; c < g.columns() && !differs; ++c)
        for (int r = 0; r < g.rows() && !differs; ++r)
            differs = asX.grid.at(c, r) != g.at(c, r);
    EXPECT_TRUE(differs);
}

// The t range is the Θ range, and t is read in the mode's angle unit: in radians over 0..2π the
// same ellipse; a restriction keeps its right half only.
TEST(FaithfulPlot, ParametricInRadiansWithRestriction) {
    PlotSetup s;
    s.parametric = true;
    s.settings.radian = true;
    GraphRangeModel model;
    model.setText(RangeBox::tMax, "6.2832");
    model.setText(RangeBox::tStep, "0.01");
    s.range = model.plotRange();
    const FaithfulGrid f = s.prove("x=3cos(t); y=2sin(t), x>0");
    const PixelGrid& g = f.grid;
    ASSERT_GT(g.count(PixelState::On), 300);
    for (PixelState state : {PixelState::On, PixelState::Undecided})
        for (const auto& [c, r] : pixels(g, state)) {
            EXPECT_GE(g.left(c + 1), 0.0) << c << "," << r;
            const auto [least, most] = ellipseSpan(g, c, r, 3, 2);
            EXPECT_TRUE(least <= 1 + 1e-12 && most >= 1 - 1e-12) << c << "," << r;
        }
    // The right half whole: (3, 0), (0, ±2) and points between.
    for (double t : {-1.5, -1.0, -0.3, 0.0, 0.4, 1.2, 1.55}) {
        const double x = 3 * std::cos(t), y = 2 * std::sin(t);
        const faithful::IndexSpan cs = g.columnsOf(x, x), rs = g.rowsOf(y, y);
        bool on = false;
        for (int c = cs.first; c <= cs.last; ++c)
            for (int r = rs.first; r <= rs.last; ++r)
                on = on || g.at(c, r) == PixelState::On;
        EXPECT_TRUE(on) << "t " << t;
    }
}

// x=t/18-10; y=1/(t-180) over 0..360: a pole at t=180, where x=0. Every drawn pixel holds a
// point of the curve in its column (the values of y over the column's t, on either side of the
// pole), so the two sides are never joined: in the columns at x=0, where |y| is never below
// 1/|t-180| at the column's edges, nothing is drawn or tinted below that, whether 0 is a
// column's edge or lies inside one.
TEST(FaithfulPlot, ParametricPoleNeverJoined) {
    for (int columns : {882, 881}) {
        PlotSetup s;
        s.parametric = true;
        s.columns = columns;
        const FaithfulGrid f = s.prove("x=t/18-10; y=1/(t-180)");
        const PixelGrid& g = f.grid;
        ASSERT_GT(g.count(PixelState::On), 500);
        const auto tOf = [](double x) { return std::clamp((x + 10) * 18, 0.0, 360.0); };
        for (const auto& [c, r] : pixels(g, PixelState::On)) {
            const double t0 = tOf(g.left(c)), t1 = tOf(g.left(c + 1));
            const double slack = 1e-9;
            bool meets;
            if (t0 <= 180 && t1 >= 180) {
                // The pole in the column: y below 1/(t0-180) left of it, above 1/(t1-180) right.
                meets = (t0 < 180 && g.bottom(r) <= 1 / (t0 - 180) + slack) ||
                        (t1 > 180 && g.top(r) >= 1 / (t1 - 180) - slack);
            } else {
                const double a = 1 / (t0 - 180), b = 1 / (t1 - 180);
                meets = g.bottom(r) <= std::max(a, b) + slack && g.top(r) >= std::min(a, b) - slack;
            }
            EXPECT_TRUE(meets) << columns << " columns: " << c << "," << r;
        }
        const faithful::IndexSpan pole = g.columnsOf(0.0, 0.0);
        for (int c = pole.first; c <= pole.last; ++c) {
            const double t0 = tOf(g.left(c)), t1 = tOf(g.left(c + 1));
            const double least = 1 / std::max(180 - t0, t1 - 180);
            ASSERT_GT(least, 2.0);
            const faithful::IndexSpan middle = g.rowsOf(-0.9 * least, 0.9 * least);
            for (int r = middle.first; r <= middle.last; ++r)
                EXPECT_EQ(g.at(c, r), PixelState::Off) << columns << " columns: " << c << "," << r;
        }
        // Both branches reach the window's edge beside the pole.
        const faithful::IndexSpan top = g.rowsOf(9.9, 9.9), bottom = g.rowsOf(-9.9, -9.9);
        bool up = false, down = false;
        for (int c = pole.first - 3; c <= pole.last + 3; ++c) {
            up = up || g.at(c, top.first) == PixelState::On;
            down = down || g.at(c, bottom.first) == PixelState::On;
        }
        EXPECT_TRUE(up && down) << columns;
    }
}

// y=sin(1/x) near 0 takes every value of [-1, 1] in each column: those pixels are drawn or,
// where time ran out, tinted, but nothing outside [-1, 1] is.
TEST(FaithfulPlot, OscillationStaysInItsBand) {
    PlotSetup s;
    s.settings.radian = true;
    const FaithfulGrid f = s.prove("y=sin(1/x)");
    for (PixelState state : {PixelState::On, PixelState::Undecided})
        for (const auto& [c, r] : pixels(f.grid, state)) {
            EXPECT_LE(f.grid.bottom(r), 1.0);
            EXPECT_GE(f.grid.top(r), -1.0);
        }
    const faithful::IndexSpan zero = f.grid.columnsOf(0.01, 0.01);
    const faithful::IndexSpan band = f.grid.rowsOf(-0.9, 0.9);
    int decided = 0;
    for (int r = band.first; r <= band.last; ++r)
        decided += f.grid.at(zero.first, r) == PixelState::On;
    EXPECT_GT(decided, (band.last - band.first) / 2);
}

// The drawing: each row's run of drawn pixels is one box, in the curve's colour; tinted runs in the
// light tint; the status as the plot routine gives it.
TEST(FaithfulPlot, DrawsRunsAndSaysDone) {
    PlotSetup s;
    s.columns = 40;
    s.rows = 20;
    RecordingSurface surface;
    const FaithfulResult result = s.draw("y=0.1", surface);
    EXPECT_EQ(result.outcome, GraphOutcome::Done);
    EXPECT_EQ(s.host.status, "Done");
    int boxes = 0;
    for (const RecordingSurface::Op& op : surface.ops()) {
        EXPECT_NE(op.kind, RecordingSurface::OpKind::Line);
        if (op.kind != RecordingSurface::OpKind::Box) continue;
        ++boxes;
        EXPECT_EQ(op.color, kBlack);
        EXPECT_FLOAT_EQ(op.x1, -10.0f);
        EXPECT_FLOAT_EQ(op.x2, 10.0f);
        EXPECT_NEAR(-op.y1, 1.0, 1e-6);  // the row from 0 to 1, drawn at -y
        EXPECT_NEAR(-op.y2, 0.0, 1e-6);
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(result.on, 40);
    EXPECT_EQ(result.undecided, 0);
}

// The picture a recording of boxes paints, pixel by pixel (0: nothing): each box covers the
// pixels between its corners, later boxes over earlier ones.
std::vector<std::vector<Color>> paint(const std::vector<RecordingSurface::Op>& ops,
                                      const PixelGrid& g) {
    std::vector<std::vector<Color>> out(static_cast<std::size_t>(g.columns()),
                                        std::vector<Color>(static_cast<std::size_t>(g.rows()), 0));
    for (const RecordingSurface::Op& op : ops) {
        if (op.kind != RecordingSurface::OpKind::Box) continue;
        for (int c = 0; c < g.columns(); ++c)
            for (int r = 0; r < g.rows(); ++r) {
                const double x = centreX(g, c), y = -centreY(g, r);
                if (x > std::min(op.x1, op.x2) && x < std::max(op.x1, op.x2) &&
                    y > std::min(op.y1, op.y2) && y < std::max(op.y1, op.y2))
                    out[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = op.color;
            }
    }
    return out;
}

// With the colours chosen, each equation line's pixels in its colour, a pixel two curves share in
// the colour of the later one, and the pixels no curve was proved to meet but one may (y=dif(x,x),
// which the intervals cannot follow) in the light tint under them. 40 by 20 pixels of half a unit
// by one: y=0.1 is the row from 0 to 1, x=0.1 the column from 0 to 0.5.
TEST(FaithfulPlot, ColoursByEquationLineOverTheTint) {
    PlotSetup s;
    s.columns = 40;
    s.rows = 20;
    const EvalContext eval{s.settings};
    RecordingSurface surface;
    FaithfulEnvironment env{surface, s.range, eval, s.host, s.columns, s.rows};
    env.looks.colours = true;
    const FaithfulResult result =
        FaithfulGraphIt(OutputDevice::Screen, "y=0.1\r\ny=dif(x,x)\r\nx=0.1", env);
    EXPECT_EQ(result.outcome, GraphOutcome::Done);
    const PixelGrid g(s.range.GetGraphRange(), s.columns, s.rows);
    const auto painted = paint(surface.ops(), g);
    for (int c = 0; c < g.columns(); ++c)
        for (int r = 0; r < g.rows(); ++r) {
            Color expected = kUndecidedTint;
            if (g.left(c) <= 0.1 && 0.1 <= g.left(c + 1)) {
                expected = kCurvePalette[2];
            } else if (g.bottom(r) <= 0.1 && 0.1 <= g.top(r)) {
                expected = kCurvePalette[0];
            }
            EXPECT_EQ(painted[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], expected)
                << c << "," << r;
        }
    // Every tinted box before every coloured one.
    bool coloured = false;
    for (const RecordingSurface::Op& op : surface.ops()) {
        if (op.kind != RecordingSurface::OpKind::Box) continue;
        if (op.color != kUndecidedTint) coloured = true;
        EXPECT_FALSE(coloured && op.color == kUndecidedTint);
    }
    EXPECT_EQ(result.on, 40 + 20 - 1);
    EXPECT_EQ(result.undecided, 40 * 20 - result.on);
}

// The colours change the colour of the pixels only: which are drawn and which tinted is the same
// as in black, for curves that cross and share pixels.
TEST(FaithfulPlot, ColoursKeepEveryPixelsState) {
    PlotSetup s;
    s.settings.radian = true;
    const std::string text = "y=tan(x)\r\nx\xFD+y\xFD=16\r\ny=\xF1\xFB(16-x\xFD)\r\nr=\xE9/36";
    const FaithfulGrid plain = s.prove(text);
    const EvalContext eval{s.settings};
    RecordingSurface surface;
    FaithfulEnvironment env{surface, s.range, eval, s.host, s.columns, s.rows};
    env.looks.colours = true;
    s.host.stop = false;
    const FaithfulGrid coloured = ProveFaithfulPixels(text, env);
    ASSERT_FALSE(plain.budgetSpent || coloured.budgetSpent);
    ASSERT_GT(plain.grid.count(PixelState::On), 2000);
    int shared = 0, circleOnly = 0;
    for (int c = 0; c < plain.grid.columns(); ++c)
        for (int r = 0; r < plain.grid.rows(); ++r) {
            ASSERT_EQ(plain.grid.at(c, r), coloured.grid.at(c, r)) << c << "," << r;
            if (coloured.grid.at(c, r) != PixelState::On) continue;
            const Color colour =
                coloured.colours[coloured.colourOf[static_cast<std::size_t>(r) * 882 + c]];
            // The circle and the two halves typed as one ± line share their pixels: the later
            // line's colour wins.
            shared += colour == kCurvePalette[2];
            circleOnly += colour == kCurvePalette[1];
        }
    EXPECT_GT(shared, 300);
    EXPECT_LT(circleOnly, shared / 10);
    EXPECT_TRUE(plain.colours.empty() && plain.colourOf.empty());
}

// Grid and legend: the grid's lines come first, under the axes and the pixels, one at every tick;
// the legend names each line in its colour after the pixels.
TEST(FaithfulPlot, GridUnderThePixelsLegendOverThem) {
    Picture picture;
    picture.text = "y=0.1\r\nx=0.1";
    picture.options.faithful = true;
    picture.options.looks = PictureLooks{true, true, true};
    picture.width = 40;
    picture.height = 20;
    RecordingSurface surface;
    QuietHost host;
    EXPECT_EQ(DrawPicture(OutputDevice::Screen, picture, surface, host), GraphOutcome::Done);
    const std::vector<RecordingSurface::Op>& ops = surface.ops();
    std::size_t gridLines = 0, lastGrid = 0, firstBox = ops.size(), lastBox = 0;
    std::size_t firstAxis = ops.size(), firstPrint = ops.size();
    std::vector<Color> boxColours;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const RecordingSurface::Op& op = ops[i];
        if (op.kind == RecordingSurface::OpKind::Line && op.color == kGridGrey) {
            ++gridLines;
            lastGrid = i;
        } else if (op.kind == RecordingSurface::OpKind::Line) {
            firstAxis = std::min(firstAxis, i);
        } else if (op.kind == RecordingSurface::OpKind::Box) {
            firstBox = std::min(firstBox, i);
            lastBox = i;
            boxColours.push_back(op.color);
        } else if (op.kind == RecordingSurface::OpKind::Print && op.text == "x=0.1") {
            firstPrint = std::min(firstPrint, i);
        }
    }
    EXPECT_EQ(gridLines, 42u);  // the standard window, spacings 1
    EXPECT_LT(lastGrid, firstAxis);
    EXPECT_LT(firstAxis, firstBox);
    EXPECT_LT(lastBox, firstPrint);
    EXPECT_LT(firstPrint, ops.size());
    for (Color c : boxColours)
        EXPECT_TRUE(c == kCurvePalette[0] || c == kCurvePalette[1]) << std::hex << c;
    EXPECT_NE(std::find(boxColours.begin(), boxColours.end(), kCurvePalette[0]), boxColours.end());
    EXPECT_NE(std::find(boxColours.begin(), boxColours.end(), kCurvePalette[1]), boxColours.end());
}

TEST(FaithfulPlot, TextItCannotFollowIsTintedNotHidden) {
    PlotSetup s;
    s.columns = 20;
    s.rows = 10;
    RecordingSurface surface;
    const FaithfulResult result = s.draw("y=dif(x,x)+1", surface);
    EXPECT_EQ(result.undecided, 200);
    bool tinted = false;
    for (const RecordingSurface::Op& op : surface.ops())
        tinted = tinted || (op.kind == RecordingSurface::OpKind::Box && op.color == kUndecidedTint);
    EXPECT_TRUE(tinted);
}

// Esc: the plot ends at the next poll, keeps what it proved and says so.
TEST(FaithfulPlot, StopKeepsWhatIsDrawn) {
    PlotSetup s;
    s.host.stopAtYield = 3;
    RecordingSurface surface;
    const FaithfulResult result = s.draw("x\xFD+y\xFD=16", surface);
    EXPECT_EQ(result.outcome, GraphOutcome::Aborted);
    EXPECT_EQ(s.host.status, "Graph aborted");
    EXPECT_EQ(s.host.yields, 3);
}

// Before each yield the plot tells how far it has got: rising, from the first entry to the last.
TEST(FaithfulPlot, ProgressIsToldAtEachYield) {
    PlotSetup s;
    s.settings.radian = true;
    s.prove("y=sin(1/x)\ny=tan(x)");
    ASSERT_EQ(static_cast<int>(s.host.progress.size()), s.host.yields);
    ASSERT_GT(s.host.yields, 4);
    for (std::size_t i = 1; i < s.host.progress.size(); ++i)
        EXPECT_GE(s.host.progress[i], s.host.progress[i - 1]);
    EXPECT_GE(s.host.progress.front(), 0.0);
    EXPECT_LT(s.host.progress.front(), 0.5);
    EXPECT_GT(s.host.progress.back(), 0.5);
    EXPECT_LE(s.host.progress.back(), 1.0);
}

TEST(FaithfulPlot, BudgetEndsThePlotAndSaysWhy) {
    PlotSetup s;
    const EvalContext eval{s.settings};
    RecordingSurface surface;
    FaithfulEnvironment env{surface, s.range, eval, s.host, s.columns, s.rows};
    env.budget = 500;
    const FaithfulResult result = FaithfulGraphIt(OutputDevice::Screen, "y=x^2", env);
    EXPECT_EQ(result.outcome, GraphOutcome::Incomplete);
    EXPECT_EQ(s.host.status, "Graph incomplete: more than 500 evaluations");
    EXPECT_EQ(result.evaluations, 500);
}

}  // namespace
}  // namespace curv
