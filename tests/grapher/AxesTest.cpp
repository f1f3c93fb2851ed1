/*
 * Checks where axis ticks fall and what drawing the axes puts on a surface. TickPositions is
 * tested on its own with a table of windows and spacings, since its first tick comes from rounded
 * whole-number division. DrawAxes then draws on a RecordingSurface, and the tests pick the
 * recorded lines and prints by kind and check them by index. They therefore rely on the drawing
 * order: the two axes, the x ticks, then the y ticks, with x labels before y labels.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <vector>

#include "grapher/Axes.h"
#include "grapher/RecordingSurface.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

// Both ends are included when the steps land on them: -10 to 10 by 1 gives 21 values. The step
// must be positive or the loop does not end as meant, and it should be exact in binary, because
// the sums are compared exactly.
std::vector<float> range(float from, float to, float step) {
    std::vector<float> out;
    for (float c = from; c <= to; c += step)
        out.push_back(c);
    return out;
}

struct TickCase {
    const char* name;
    float min, end, spacing;
    std::vector<float> ticks;
};

class TickPositionsTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickPositionsTest, StartsByRoundedDivision) {
    // Floats are compared without tolerance, which works because the expected ticks are multiples
    // of a quarter and so exact.
    EXPECT_EQ(TickPositions(GetParam().min, GetParam().end, GetParam().spacing), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickPositionsTest,
    ::testing::Values(
        TickCase{"Standard", -10, 10, 1, range(-10, 10, 1)},
        TickCase{"SpacingThree", -10, 10, 3, {-9, -6, -3, 0, 3, 6, 9}},
        // -10 rounds to -10, 1.5 to 2; -10 \ 2 = -5; -5 * 1.5 = -7.5.
        TickCase{"SpacingOneAndAHalf",
                 -10,
                 10,
                 1.5f,
                 {-7.5f, -6, -4.5f, -3, -1.5f, 0, 1.5f, 3, 4.5f, 6, 7.5f, 9}},
        // 2.5 rounds to the even 2: -10 \ 2 = -5, so the first tick lies left of the window.
        TickCase{"HalfRoundsToEven",
                 -10,
                 10,
                 2.5f,
                 {-12.5f, -10, -7.5f, -5, -2.5f, 0, 2.5f, 5, 7.5f, 10}},
        // -7 \ 4 drops the fraction toward zero: -1 * 3.5.
        TickCase{"DivisionTowardZero", -7, 4, 3.5f, {-3.5f, 0, 3.5f}},
        TickCase{"MinimumHalfToEven", -2.5f, 1, 1, {-2, -1, 0, 1}},
        TickCase{"NegativeSpacing", -10, 10, -1, {}},
        TickCase{"WindowAwayFromZero", 100, 103, 1, {100, 101, 102, 103}},
        // Spacings that round to 0 start at their first multiple at or after the minimum.
        TickCase{
            "SmallSpacing", -1, 1, 0.25f, {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
        TickCase{"HalfSpacingRoundsToZero", -1.2f, 0.6f, 0.5f, {-1, -0.5f, 0, 0.5f}},
        TickCase{"ZeroSpacing", -10, 10, 0, {}},
        TickCase{"TooManyTicksDrawsNone", -10, 10, 0.001f, {}},
        TickCase{"ReversedWindowNegativeSpacing", 2, -2, -1, {2, 1, 0, -1, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TickPositionsTest, AtMostTheLimit) {
    // Both ends count, so 0 to 1999 is exactly 2000 ticks. One more and the result is empty, not
    // cut short.
    EXPECT_EQ(TickPositions(0, 1999, 1).size(), 2000u);
    EXPECT_TRUE(TickPositions(0, 2000, 1).empty());
}

// Keeps the drawing order, which the index checks below need. The pointers lead into the surface's
// own list, so the surface must outlive them and nothing more may be drawn while they are in use.
std::vector<const Op*> opsOf(const RecordingSurface& s, OpKind kind) {
    std::vector<const Op*> out;
    for (const Op& op : s.ops()) {
        if (op.kind == kind) out.push_back(&op);
    }
    return out;
}

TEST(DrawAxesTest, StandardWindowWithLabels) {
    RecordingSurface s;
    DrawAxes(s, GraphBounds{-10, 10, -10, 10}, 1, 1, true);
    const auto lines = opsOf(s, OpKind::Line);
    ASSERT_EQ(lines.size(), 2u + 21u + 21u);
    for (const Op* op : lines)
        EXPECT_EQ(op->color, kAxisGrey);
    // The y axis first, from the top edge down, then the x axis.
    EXPECT_EQ((std::array{lines[0]->x1, lines[0]->y1, lines[0]->x2, lines[0]->y2}),
              (std::array{0.0f, -10.0f, 0.0f, 10.0f}));
    EXPECT_EQ((std::array{lines[1]->x1, lines[1]->y1, lines[1]->x2, lines[1]->y2}),
              (std::array{-10.0f, 0.0f, 10.0f, 0.0f}));
    // An x tick: half-length 500 / H either side of the axis.
    const float half = 500.0f / 4005.0f;
    EXPECT_EQ((std::array{lines[2]->x1, lines[2]->y1, lines[2]->x2, lines[2]->y2}),
              (std::array{-10.0f, -half, -10.0f, half}));
    // A y tick: half-length 500 / W.
    const float yHalf = 500.0f / 6615.0f;
    EXPECT_EQ((std::array{lines[23]->x1, lines[23]->y1, lines[23]->x2, lines[23]->y2}),
              (std::array{-yHalf, -10.0f, yHalf, -10.0f}));

    const auto prints = opsOf(s, OpKind::Print);
    // Each axis has 21 ticks but no label at 0, which leaves 20 and 20.
    ASSERT_EQ(prints.size(), 40u);
    std::vector<std::string> xLabels, yLabels;
    for (int i = 0; i < 20; ++i)
        xLabels.push_back(prints[i]->text);
    for (int i = 20; i < 40; ++i)
        yLabels.push_back(prints[i]->text);
    EXPECT_EQ(xLabels.front(), "-10");
    EXPECT_EQ(xLabels.back(), "10");
    // Vertical positions grow downward on the surface, so the y tick drawn at -10 is the top one
    // and is labelled with the opposite sign.
    EXPECT_EQ(yLabels.front(), "10");
    EXPECT_EQ(yLabels.back(), "-10");
    for (const auto& label : xLabels)
        EXPECT_NE(label, "0");
    for (const auto& label : yLabels)
        EXPECT_NE(label, "0");
    // "-10" has three characters: it starts 3 * 1000 / W left of its tick, 1000 / H below.
    EXPECT_FLOAT_EQ(prints[0]->x2, -10.0f - 3.0f * 1000.0f / 6615.0f);
    EXPECT_FLOAT_EQ(prints[0]->y2, 1000.0f / 4005.0f);
    // The y label "10" of the top tick stands 1000 / W right of the axis, 2200 / H above.
    EXPECT_FLOAT_EQ(prints[20]->x2, 1000.0f / 6615.0f);
    EXPECT_FLOAT_EQ(prints[20]->y2, -10.0f - 2200.0f / 4005.0f);
}

TEST(DrawAxesTest, LabelsUseSingleNumberText) {
    RecordingSurface s;
    // With spacing .75 the x ticks are -.75, 0 and .75, and 0 gets no label. The y spacing of 100
    // leaves just the tick at 0, so no y label joins the list.
    DrawAxes(s, GraphBounds{-1, 1, -1, 1}, 0.75f, 100, true);
    std::vector<std::string> labels;
    for (const Op* op : opsOf(s, OpKind::Print))
        labels.push_back(op->text);
    EXPECT_EQ(labels, (std::vector<std::string>{"-.75", ".75"}));
}

TEST(DrawAxesTest, OffsetsFollowTheDevice) {
    RecordingSurface::Options page;
    page.widthTwips = 15840;
    page.heightTwips = 12240;
    RecordingSurface s(page);
    DrawAxes(s, GraphBounds{-10, 10, -10, 10}, 5, 5, false);
    const auto lines = opsOf(s, OpKind::Line);
    ASSERT_EQ(lines.size(), 2u + 5u + 5u);
    EXPECT_FLOAT_EQ(lines[2]->y2, 500.0f / 12240.0f);
    EXPECT_FLOAT_EQ(lines[7]->x2, 500.0f / 15840.0f);
    EXPECT_TRUE(opsOf(s, OpKind::Print).empty());
}

TEST(DrawAxesTest, WindowWithoutOriginStillGetsAxesAtZero) {
    RecordingSurface s;
    // The y range -110 to -100 turns into 100 to 110 on the surface, because the sign is flipped
    // there. The axes are still recorded at 0, outside both ranges.
    DrawAxes(s, GraphBounds{100, 110, -110, -100}, 5, 5, false);
    const auto lines = opsOf(s, OpKind::Line);
    ASSERT_EQ(lines.size(), 2u + 3u + 3u);
    EXPECT_EQ(lines[0]->x1, 0.0f);
    EXPECT_EQ(lines[1]->y1, 0.0f);
    EXPECT_EQ(lines[2]->x1, 100.0f);  // x ticks 100, 105, 110
    EXPECT_EQ(lines[5]->y1, 100.0f);  // y ticks in device units: 100, 105, 110
}

}  // namespace
}  // namespace curv
