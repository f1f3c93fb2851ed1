// How the picture looks beyond its designed drawing: a colour for each equation line, a grid at
// the tick spacings, a legend, equal scale, and axis labels kept inside the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "grapher/Axes.h"
#include "grapher/CurveColours.h"
#include "grapher/EqualScale.h"
#include "grapher/Grid.h"
#include "grapher/Legend.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

const std::string kPm(1, '\xF1');    // ±
const std::string kRoot(1, '\xFB');  // √
const std::string kSq(1, '\xFD');    // ²

// --- colours by equation line ---

struct ColourCase {
    const char* name;
    std::string text;
    std::vector<std::size_t> lines;  // the palette index of each drawn entry
};

class EntryColoursTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(EntryColoursTest, OneColourAnEquationLine) {
    std::vector<Color> expected;
    for (std::size_t line : GetParam().lines)
        expected.push_back(kCurvePalette[line % kCurvePalette.size()]);
    EXPECT_EQ(EntryColours(GetParam().text), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryColoursTest,
    ::testing::Values(
        ColourCase{"Empty", "", {}}, ColourCase{"OneLine", "y=x", {0}},
        ColourCase{"PlusMinusLineSharesOne",
                   "y=x\r\ny=" + kPm + kRoot + "(9-x" + kSq + ")\r\nr=2",
                   {0, 1, 1, 2}},
        // Comment lines and empty lines are no equations: the next one takes the next colour.
        ColourCase{
            "CommentsAndGapsTakeNone", "'first\r\ny=x\r\n\r\n  \r\ny=2 'two\r\nx=y", {0, 1, 2}},
        ColourCase{"EndStops", "y=x\r\nEnd\r\ny=2", {0}},
        ColourCase{"PaletteRepeats",
                   "y=1\r\ny=2\r\ny=3\r\ny=4\r\ny=5\r\ny=6\r\ny=7\r\ny=8\r\ny=9",
                   {0, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurvePaletteTest, ColoursAreDistinctAndNotTheBackground) {
    const std::set<Color> distinct(kCurvePalette.begin(), kCurvePalette.end());
    EXPECT_EQ(distinct.size(), kCurvePalette.size());
    EXPECT_EQ(distinct.count(kWhite), 0u);
    EXPECT_EQ(distinct.count(kAxisGrey), 0u);
    EXPECT_EQ(distinct.count(kGridGrey), 0u);
}

TEST(LegendLinesTest, EachEquationLineAsTyped) {
    const auto lines =
        LegendLines("y=x^2, x>0 'a parabola\r\n'note\r\ny=" + kPm + "3\r\nEND\r\ny=5");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "y=x^2, x>0");
    EXPECT_EQ(lines[0].colour, kCurvePalette[0]);
    EXPECT_EQ(lines[1].text, "y=" + kPm + "3");
    EXPECT_EQ(lines[1].colour, kCurvePalette[1]);
}

// --- the plot with the looks ---

struct Drawn {
    std::vector<Op> ops;
    GraphOutcome outcome = GraphOutcome::Nothing;
};

Drawn draw(const std::string& text, PictureLooks looks, bool axes = true, bool labels = false) {
    Picture picture;
    picture.text = text;
    picture.settings.axesFlag = axes;
    picture.settings.axesLabel = labels;
    picture.options.looks = looks;
    RecordingSurface surface;
    QuietHost host;
    Drawn drawn;
    drawn.outcome = DrawPicture(OutputDevice::Screen, picture, surface, host);
    drawn.ops = surface.ops();
    return drawn;
}

bool isCurveOp(const Op& op) {
    return op.kind == OpKind::LineTo || op.kind == OpKind::PSet;
}

// The colours of the curve operations in the order drawn, each run of one colour once.
std::vector<Color> colourRuns(const std::vector<Op>& ops) {
    std::vector<Color> runs;
    for (const Op& op : ops) {
        if (isCurveOp(op) && (runs.empty() || runs.back() != op.color)) runs.push_back(op.color);
    }
    return runs;
}

const std::string kThreeLines = "y=x/2\r\ny=" + kPm + kRoot + "(25-x" + kSq + ")\r\nr=3";

TEST(ColouredPlotTest, EachLinesCurvesInItsColourAndAxesStayGrey) {
    PictureLooks looks;
    looks.colours = true;
    const Drawn drawn = draw(kThreeLines, looks);
    ASSERT_EQ(drawn.outcome, GraphOutcome::Done);
    // The two halves of the circle are one line's: one colour for both, drawn one after the other.
    EXPECT_EQ(colourRuns(drawn.ops),
              (std::vector<Color>{kCurvePalette[0], kCurvePalette[1], kCurvePalette[2]}));
    for (const Op& op : drawn.ops) {
        if (op.kind == OpKind::Line) {
            EXPECT_EQ(op.color, kAxisGrey);
        }
    }
}

TEST(ColouredPlotTest, ColoursChangeNothingButTheColour) {
    PictureLooks looks;
    looks.colours = true;
    const Drawn plain = draw(kThreeLines, {});
    const Drawn coloured = draw(kThreeLines, looks);
    ASSERT_EQ(plain.ops.size(), coloured.ops.size());
    for (std::size_t i = 0; i < plain.ops.size(); ++i) {
        const Op& a = plain.ops[i];
        const Op& b = coloured.ops[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y2, b.y2);
        if (isCurveOp(a)) {
            EXPECT_EQ(a.color, kBlack);  // the designed picture is all black
        }
    }
}

TEST(ColouredPlotTest, OneThreadDrawsTheSameColoursAsSeveral) {
    PictureLooks looks;
    looks.colours = true;
    const Drawn parallel = draw(kThreeLines, looks);
    // GraphIt called directly samples on this thread alone.
    ModeSettings settings;
    PlotRange range;
    RecordingSurface surface;
    QuietHost host;
    const EvalContext eval{settings};
    GraphEnvironment env{surface, range, eval, host};
    env.looks = looks;
    ASSERT_EQ(GraphIt(OutputDevice::Screen, kThreeLines, env), GraphOutcome::Done);
    EXPECT_EQ(colourRuns(surface.ops()), colourRuns(parallel.ops));
}

struct GridCase {
    const char* name;
    bool axes;
};

class GridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTest, ALineAtEveryTickUnderEverythingElse) {
    PictureLooks looks;
    looks.grid = true;
    const Drawn drawn = draw("y=x", looks, GetParam().axes);
    std::vector<const Op*> grid;
    std::size_t lastGrid = 0;
    std::size_t firstOther = drawn.ops.size();
    for (std::size_t i = 0; i < drawn.ops.size(); ++i) {
        const Op& op = drawn.ops[i];
        if (op.kind == OpKind::Line && op.color == kGridGrey) {
            grid.push_back(&op);
            lastGrid = i;
        } else if (op.kind == OpKind::Line || isCurveOp(op)) {
            firstOther = std::min(firstOther, i);
        }
    }
    // The standard window, spacings 1: 21 lines each way, across the whole window.
    ASSERT_EQ(grid.size(), 42u);
    EXPECT_LT(lastGrid, firstOther);
    for (int i = 0; i < 21; ++i) {
        const Op& vertical = *grid[i];
        EXPECT_EQ(vertical.x1, -10.0f + i);
        EXPECT_EQ(vertical.x2, -10.0f + i);
        EXPECT_EQ(vertical.y1, -10.0f);
        EXPECT_EQ(vertical.y2, 10.0f);
        const Op& horizontal = *grid[21 + i];
        EXPECT_EQ(horizontal.y1, -10.0f + i);
        EXPECT_EQ(horizontal.x1, -10.0f);
        EXPECT_EQ(horizontal.x2, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTest,
                         ::testing::Values(GridCase{"WithAxes", true},
                                           GridCase{"WithoutAxes", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridTest, FollowsTheSpacings) {
    RecordingSurface surface;
    surface.setScale(UserScale{-10, -5, 20, 10});
    DrawGrid(surface, GraphBounds{-10, 10, -5, 5}, 3.0f, 2.5f);
    std::vector<float> xs;
    std::vector<float> ys;
    for (const Op& op : surface.ops()) {
        if (op.kind != OpKind::Line) continue;
        if (op.x1 == op.x2) xs.push_back(op.x1);
        if (op.y1 == op.y2) ys.push_back(op.y1);
    }
    EXPECT_EQ(xs, TickPositions(-10, 10, 3.0f));
    EXPECT_EQ(ys, TickPositions(-5, 5, 2.5f));
}

TEST(GridTest, OffDrawsNoGridLine) {
    for (const Op& op : draw("y=x", {}).ops)
        EXPECT_NE(op.color, kGridGrey);
}

// --- the legend ---

std::vector<std::string> printed(const std::vector<Op>& ops) {
    std::vector<std::string> texts;
    for (const Op& op : ops) {
        if (op.kind == OpKind::Print) texts.push_back(op.text);
    }
    return texts;
}

TEST(LegendTest, NamesEachLineAfterTheCurvesInsideThePicture) {
    PictureLooks looks;
    looks.colours = true;
    looks.legend = true;
    const Drawn drawn = draw(kThreeLines, looks, false);
    ASSERT_EQ(drawn.outcome, GraphOutcome::Done);
    EXPECT_EQ(printed(drawn.ops),
              (std::vector<std::string>{"y=x/2", "y=" + kPm + kRoot + "(25-x" + kSq + ")", "r=3"}));
    // Each name follows its strokes in its colour, and everything lies within the window.
    std::size_t lastCurve = 0;
    for (std::size_t i = 0; i < drawn.ops.size(); ++i) {
        if (isCurveOp(drawn.ops[i])) lastCurve = i;
    }
    std::vector<Color> strokes;
    for (std::size_t i = lastCurve + 1; i < drawn.ops.size(); ++i) {
        const Op& op = drawn.ops[i];
        if (op.kind == OpKind::Line) {
            strokes.push_back(op.color);
            for (float v : {op.x1, op.x2}) {
                EXPECT_GT(v, -10.0f);
                EXPECT_LT(v, 10.0f);
            }
            for (float v : {op.y1, op.y2}) {
                EXPECT_GT(v, -10.0f);
                EXPECT_LT(v, 0.0f);  // the top half
            }
        }
    }
    EXPECT_EQ(strokes, (std::vector<Color>{kCurvePalette[0], kCurvePalette[0], kCurvePalette[1],
                                           kCurvePalette[1], kCurvePalette[2], kCurvePalette[2]}));
}

TEST(LegendTest, OnlyWithTheColours) {
    PictureLooks looks;
    looks.legend = true;
    EXPECT_TRUE(printed(draw(kThreeLines, looks, false).ops).empty());
}

TEST(LegendTest, LongListsAndLinesAreCutShort) {
    std::vector<LegendLine> lines(20, LegendLine{std::string(50, 'x'), kBlack});
    RecordingSurface surface;
    surface.setScale(UserScale{-10, -10, 20, 20});
    DrawLegend(surface, lines);
    const auto texts = printed(surface.ops());
    ASSERT_EQ(texts.size(), kLegendLines);
    EXPECT_EQ(texts[0], std::string(kLegendChars - 3, 'x') + "...");
}

// --- equal scale ---

struct EqualCase {
    const char* name;
    ViewBox box;
    double width, height;
    ViewBox expected;
};

class EqualScaleTest : public ::testing::TestWithParam<EqualCase> {};

TEST_P(EqualScaleTest, WidensOneAxisAboutTheCentre) {
    const EqualCase& c = GetParam();
    const auto box = EqualScaleBox(c.box, c.width, c.height);
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->xMin, c.expected.xMin, 1e-9);
    EXPECT_NEAR(box->xMax, c.expected.xMax, 1e-9);
    EXPECT_NEAR(box->yMin, c.expected.yMin, 1e-9);
    EXPECT_NEAR(box->yMax, c.expected.yMax, 1e-9);
    // Square units, and nothing of the old window lost.
    EXPECT_NEAR((box->width() / c.width) / (box->height() / c.height), 1.0, 1e-6);
    EXPECT_LE(box->xMin, c.box.xMin);
    EXPECT_GE(box->xMax, c.box.xMax);
    EXPECT_LE(box->yMin, c.box.yMin);
    EXPECT_GE(box->yMax, c.box.yMax);
}

// The design picture is 441 by 267 pixels: 20 units down span 20 * 441 / 267 across.
const double kWide = 10.0 * 441.0 / 267.0;

INSTANTIATE_TEST_SUITE_P(
    Cases, EqualScaleTest,
    ::testing::Values(
        EqualCase{
            "StandardOnTheWidePicture", {-10, 10, -10, 10}, 441, 267, {-kWide, kWide, -10, 10}},
        EqualCase{"TallPictureWidensY", {-10, 10, -10, 10}, 200, 400, {-10, 10, -20, 20}},
        EqualCase{"AwayFromTheOrigin", {100, 110, -5, 15}, 300, 300, {95, 115, -5, 15}},
        EqualCase{"WideWindowWidensY", {0, 40, 0, 2}, 400, 100, {0, 40, -4, 6}},
        EqualCase{"AlreadySquare", {-4, 4, -2, 2}, 400, 200, {-4, 4, -2, 2}},
        // The widened window as a single holds it is square enough: no second widening.
        EqualCase{"SquareInSinglePrecision",
                  {static_cast<float>(-kWide), static_cast<float>(kWide), -10, 10},
                  441,
                  267,
                  {static_cast<float>(-kWide), static_cast<float>(kWide), -10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EqualScaleTest, RefusesWhatCannotBeHeld) {
    EXPECT_FALSE(EqualScaleBox({-10, 10, -10, 10}, 0, 267));
    EXPECT_FALSE(EqualScaleBox({-10, 10, -10, 10}, 441, -1));
    // A wide window on a tall picture would need a y range beyond what a view may reach.
    EXPECT_FALSE(EqualScaleBox({-1e29, 1e29, -1, 1}, 100, 10000));
    EXPECT_FALSE(EqualScaleBox({1, -1, -1, 1}, 100, 100));
}

// --- labels kept inside ---

// A recording that measures its text as a font of fixed character cells would.
class MeasuringSurface : public RecordingSurface {
public:
    MeasuringSurface(float charWidth, float height) : charWidth_(charWidth), height_(height) {}
    std::optional<TextSize> textSize(std::string_view text) const override {
        return TextSize{charWidth_ * static_cast<float>(text.size()), height_};
    }

private:
    float charWidth_;
    float height_;
};

struct Label {
    std::string text;
    float x, y;
};

std::vector<Label> labelsOf(const std::vector<Op>& ops) {
    std::vector<Label> labels;
    float x = 0, y = 0;
    for (const Op& op : ops) {
        if (op.kind == OpKind::Move) {
            x = op.x2;
            y = op.y2;
        } else if (op.kind == OpKind::Print) {
            labels.push_back({op.text, x, y});
        }
    }
    return labels;
}

struct FitCase {
    const char* name;
    GraphBounds window;
    float spacing;
    // Text measured in fractions of the window: a character across, a line down.
    float charWidth;
    float lineHeight;
    int moved;  // labels cut by the edge and moved inside
};

class LabelFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LabelFitTest, LabelsCutByTheEdgeMoveInsideTheRestStay) {
    const GraphBounds w = GetParam().window;
    const UserScale scale{w.xMin, -w.yMax, w.xMax - w.xMin, w.yMax - w.yMin};
    const float cw = GetParam().charWidth * scale.width;
    const float ch = GetParam().lineHeight * scale.height;
    MeasuringSurface measuring(cw, ch);
    RecordingSurface designed;
    measuring.setScale(scale);
    designed.setScale(scale);
    DrawAxes(measuring, w, GetParam().spacing, GetParam().spacing, true);
    DrawAxes(designed, w, GetParam().spacing, GetParam().spacing, true);
    const auto fitted = labelsOf(measuring.ops());
    const auto asDesigned = labelsOf(designed.ops());
    ASSERT_FALSE(asDesigned.empty());
    const auto same = [](const Label& a, const Label& b) {
        return a.text == b.text && a.x == b.x && a.y == b.y;
    };
    const auto printed = [&](const Label& d) {
        return std::any_of(fitted.begin(), fitted.end(),
                           [&](const Label& f) { return same(f, d); });
    };
    const auto designedAs = [&](const Label& f) {
        return std::any_of(asDesigned.begin(), asDesigned.end(),
                           [&](const Label& d) { return same(f, d); });
    };
    const auto inside = [&](const Label& l) {
        const float width = cw * l.text.size();
        return l.x >= scale.left && l.x + width <= scale.left + scale.width * 1.000001f &&
               l.y >= scale.top && l.y + ch <= scale.top + scale.height * 1.000001f;
    };
    const auto outside = [&](const Label& l) {
        const float width = cw * l.text.size();
        return l.x + width <= scale.left || l.x >= scale.left + scale.width ||
               l.y + ch <= scale.top || l.y >= scale.top + scale.height;
    };
    // A label the picture shows whole, or one it does not show at all, is printed as designed.
    for (const Label& d : asDesigned) {
        if (inside(d) || outside(d)) {
            EXPECT_TRUE(printed(d)) << d.text << " " << d.x << " " << d.y;
        }
    }
    // Every other label printed was moved inside, clear of every label beside it.
    int moved = 0;
    for (const Label& f : fitted) {
        if (designedAs(f)) continue;
        ++moved;
        EXPECT_TRUE(inside(f)) << f.text << " " << f.x << " " << f.y;
        for (const Label& other : fitted) {
            if (&other == &f) continue;
            const bool meets = f.x < other.x + cw * other.text.size() &&
                               other.x < f.x + cw * f.text.size() && f.y < other.y + ch &&
                               other.y < f.y + ch;
            EXPECT_FALSE(meets) << f.text << " runs into " << other.text;
        }
    }
    EXPECT_EQ(moved, GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelFitTest,
                         ::testing::Values(
                             // Narrow text: each end label moves in along its axis.
                             FitCase{"Standard", {-10, 10, -10, 10}, 1, 0.02f, 0.04f, 4},
                             // Wide text: the end labels would run into their neighbours and
                             // cross to the other side of their axes.
                             FitCase{"WideText", {-10, 10, -10, 10}, 1, 0.05f, 0.05f, 4},
                             // Labels far from their ticks: most end labels are wholly outside and
                             // stay so; only the y label of .5 is cut by the top edge.
                             FitCase{"Small", {-1, 1, -1, 1}, 0.25f, 0.02f, 0.04f, 1},
                             FitCase{"OffCentre", {-2, 18, -3, 7}, 2, 0.03f, 0.06f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelFitTest, ACrowdedEndLabelCrossesItsAxis) {
    // Characters of a whole unit: "-10" moved in from the left edge would cover "-9".
    MeasuringSurface measuring(1.0f, 0.5f);
    measuring.setScale(UserScale{-10, -10, 20, 20});
    DrawAxes(measuring, GraphBounds{-10, 10, -10, 10}, 1, 1, true);
    const auto labels = labelsOf(measuring.ops());
    const auto left =
        std::find_if(labels.begin(), labels.end(), [](const Label& l) { return l.text == "-10"; });
    ASSERT_NE(left, labels.end());
    EXPECT_EQ(left->x, -10.0f);       // at the left edge
    EXPECT_LT(left->y + 0.5f, 0.0f);  // above the axis, where the other x labels are below
}

TEST(LabelFitTest, LabelsOfAnAxisOffThePictureStayOff) {
    // The x axis lies far below this window: its labels stay with it, out of sight.
    const GraphBounds w{-10, 10, 20, 40};
    const UserScale scale{-10, -40, 20, 20};
    MeasuringSurface measuring(1.0f, 1.5f);
    measuring.setScale(scale);
    DrawAxes(measuring, w, 1, 1, true);
    int xLabels = 0;
    for (const Label& l : labelsOf(measuring.ops())) {
        if (std::fabs(l.y - 1000.0f / 4005.0f) < 1e-6f) ++xLabels;
    }
    EXPECT_EQ(xLabels, 20);
}

}  // namespace
}  // namespace curv
