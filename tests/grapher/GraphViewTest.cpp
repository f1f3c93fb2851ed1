/*
 * Checks the arithmetic behind moving around a graph: zooming, panning and picking a box give a
 * new window or nothing, tick spacing follows the window's span, and a history steps through
 * earlier views. The window operations return an optional, which is empty when the result would
 * not be a usable window. Usable means ordered, finite, within a size limit and wide enough to be
 * stepped through in single precision. The history is handed the current view on each call and
 * does not track it itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "grapher/GraphView.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// Compares edges to within a few units in the last place, since scaled and shifted edges can carry
// rounding. Callers must pass a box that exists: an empty optional may not be dereferenced for it.
void expectBox(const ViewBox& got, const ViewBox& want) {
    EXPECT_DOUBLE_EQ(got.xMin, want.xMin);
    EXPECT_DOUBLE_EQ(got.xMax, want.xMax);
    EXPECT_DOUBLE_EQ(got.yMin, want.yMin);
    EXPECT_DOUBLE_EQ(got.yMax, want.yMax);
}

struct ZoomCase {
    std::string name;
    ViewBox box;
    double x, y, factor;
    bool usable;
    // Read only when usable is true, so the refused rows leave it empty.
    ViewBox want;
};

class ZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomTest, KeepsThePointInPlace) {
    const ZoomCase& c = GetParam();
    const auto got = ZoomAbout(c.box, c.x, c.y, c.factor);
    // Has to come before the dereference below: a wrong answer on usability ends the test here,
    // and a refusal that was expected leaves through the return.
    ASSERT_EQ(got.has_value(), c.usable);
    if (!got) return;
    expectBox(*got, c.want);
    // The point keeps its fraction of the window on both axes.
    EXPECT_NEAR((c.x - got->xMin) / got->width(), (c.x - c.box.xMin) / c.box.width(), 1e-12);
    EXPECT_NEAR((c.y - got->yMin) / got->height(), (c.y - c.box.yMin) / c.box.height(), 1e-12);
}

// In in_off_centre, x=2 lies 0.25 of the way across 0 to 8. The width shrinks from 8 to 2, so the
// left edge is 2 - 0.25*2 = 1.5 and the right edge 3.5. In too_deep_for_singles the new width
// would be 0.01 near 1000, where neighbouring singles are about 0.00006 apart, leaving fewer than
// 200 distinct values across the window.
INSTANTIATE_TEST_SUITE_P(
    View, ZoomTest,
    ::testing::Values(
        ZoomCase{"in_about_centre", {-10, 10, -10, 10}, 0, 0, 0.5, true, {-5, 5, -5, 5}},
        ZoomCase{"out_about_centre", {-10, 10, -10, 10}, 0, 0, 2, true, {-20, 20, -20, 20}},
        ZoomCase{"in_about_corner", {-10, 10, -10, 10}, 10, 10, 0.5, true, {0, 10, 0, 10}},
        ZoomCase{"in_off_centre", {0, 8, -4, 4}, 2, 1, 0.25, true, {1.5, 3.5, -0.25, 1.75}},
        ZoomCase{"too_deep_for_singles", {1000, 1000.1, 0, 1}, 1000, 0.5, 0.1, false, {}},
        ZoomCase{"too_far_out", {-1e29, 1e29, -1, 1}, 0, 0, 100, false, {}},
        ZoomCase{"factor_zero", {-10, 10, -10, 10}, 0, 0, 0, false, {}},
        ZoomCase{"factor_negative", {-10, 10, -10, 10}, 0, 0, -1, false, {}}),
    [](const auto& info) { return info.param.name; });

// Each shift is the fraction times that axis's own span: 0.1 of a width of 20 moves both x edges
// by 2, and the span itself stays the same.
TEST(View, PanMovesByFractionsOfTheWindow) {
    expectBox(*PanBy({-10, 10, -10, 10}, 0.1, 0), {-8, 12, -10, 10});
    expectBox(*PanBy({-10, 10, -10, 10}, 0, -0.1), {-10, 10, -12, 8});
    expectBox(*PanBy({0, 4, 0, 2}, -0.5, 0.5), {-2, 2, 1, 3});
    // The shift is 1e7 * 0.001 = 10000. Near there neighbouring singles are about 0.001 apart, as
    // much as the whole width.
    EXPECT_FALSE(PanBy({0, 1e-3, 0, 1}, 1e7, 0).has_value());  // no longer a usable width
}

TEST(View, BoxZoomTakesCornersInAnyOrder) {
    const ViewBox current{-10, 10, -10, 10};
    expectBox(*BoxZoom(current, 4, -2, -1, 3), {-1, 4, -2, 3});
    expectBox(*BoxZoom(current, -1, 3, 4, -2), {-1, 4, -2, 3});
    // A click without a drag, or a box thinner than a hundredth of the window, is no box.
    EXPECT_FALSE(BoxZoom(current, 1, 1, 1, 1).has_value());
    // The height 0.1 is 0.005 of the window's 20 and is refused even though the width is ample;
    // 0.2 is exactly a hundredth and is accepted. Both sides must reach the limit.
    EXPECT_FALSE(BoxZoom(current, 0, 0, 5, 0.1).has_value());
    EXPECT_TRUE(BoxZoom(current, 0, 0, 5, 0.2).has_value());
}

TEST(View, UsableBoxes) {
    EXPECT_TRUE(ViewUsable({-10, 10, -10, 10}));
    // Tiny and huge spans are fine in themselves. What counts is the span relative to the size of
    // the edges, which is why a width of 1e-20 passes here while a width of 1 at a million fails
    // below.
    EXPECT_TRUE(ViewUsable({1e-20, 2e-20, -1e25, 1e25}));
    EXPECT_FALSE(ViewUsable({10, -10, -10, 10}));  // reversed
    EXPECT_FALSE(ViewUsable({1, 1, -10, 10}));     // empty
    EXPECT_FALSE(ViewUsable({-10, 10, 0, 1e31}));  // beyond 1E+30
    EXPECT_FALSE(ViewUsable({-10, 10, 0, std::numeric_limits<double>::infinity()}));
    EXPECT_FALSE(ViewUsable({1e6, 1e6 + 1, -10, 10}));  // the steps would not move a single
}

struct TickCase {
    std::string name;
    float spacing;
    double span;
    float want;
};

class TickTest : public ::testing::TestWithParam<TickCase> {};

// Besides the exact spacing, the number of ticks across the span must stay within the shared
// limits, so a row whose expected value broke them would fail too.
TEST_P(TickTest, NeverTooManyNorTooFew) {
    const TickCase& c = GetParam();
    const float got = AdjustTickSpacing(c.spacing, c.span);
    EXPECT_FLOAT_EQ(got, c.want);
    EXPECT_LE(c.span / got, kMostTicks);
    EXPECT_GE(c.span / got, kFewestTicks);
}

// A spacing that already gives a fitting number of ticks is left alone, even an uneven one such as
// 3. With spacing 1, a span of 20 keeps its 20 ticks, but 25.6 is too many, and spacing 2 brings
// it down to 12.8.
INSTANTIATE_TEST_SUITE_P(
    View, TickTest,
    ::testing::Values(TickCase{"standard_kept", 1, 20, 1}, TickCase{"users_spacing_kept", 3, 40, 3},
                      TickCase{"zoomed_out_a_little", 1, 25.6, 2},
                      TickCase{"zoomed_out_far", 1, 2000, 200}, TickCase{"zoomed_in", 1, 2, 0.2f},
                      TickCase{"zoomed_in_far", 1, 0.003, 0.0002f},
                      TickCase{"negative_spacing_replaced", -1, 20, 2},
                      TickCase{"zero_spacing_replaced", 0, 20, 2}, TickCase{"nice_five", 1, 45, 5}),
    [](const auto& info) { return info.param.name; });

TEST(View, ViewForAdjustsEachAxis) {
    const ViewState wide = ViewFor({-100, 100, -10, 10}, StandardView());
    EXPECT_FLOAT_EQ(wide.xScale, 20.0f);
    EXPECT_FLOAT_EQ(wide.yScale, 1.0f);
    EXPECT_EQ(wide.box, (ViewBox{-100, 100, -10, 10}));
}

// push takes the view being left, not the new one. back and forward take the current view so that
// it can be stored for the opposite direction. When there is nowhere to go they store nothing:
// after the failed back at a, forward still gives b and not a.
TEST(View, HistoryGoesBackAndForwardLikeABrowser) {
    ViewHistory history;
    const ViewState a = StandardView();
    const ViewState b{{-5, 5, -5, 5}, 1, 1};
    const ViewState c{{0, 5, 0, 5}, 1, 1};
    EXPECT_FALSE(history.back(a).has_value());
    history.push(a);  // a -> b
    history.push(b);  // b -> c
    EXPECT_EQ(history.back(c), b);
    EXPECT_EQ(history.back(b), a);
    EXPECT_FALSE(history.back(a).has_value());
    EXPECT_EQ(history.forward(a), b);
    EXPECT_EQ(history.forward(b), c);
    EXPECT_FALSE(history.forward(c).has_value());
    // A new view after going back drops the forward list.
    EXPECT_EQ(history.back(c), b);
    history.push(b);  // b -> d
    EXPECT_FALSE(history.canGoForward());
    EXPECT_TRUE(history.canGoBack());
}

// With room for three, the pushes with left edges 0 to 4 keep only 2, 3 and 4. Going back from 9
// visits 4, 3 and 2 and then finds nothing, so three steps end at 2.
TEST(View, HistoryDropsTheOldestPastItsLimit) {
    ViewHistory history(3);
    for (int i = 0; i < 5; ++i)
        history.push(ViewState{{double(i), double(i) + 1, 0, 1}, 1, 1});
    ViewState at{{9, 10, 0, 1}, 1, 1};
    int steps = 0;
    while (auto v = history.back(at)) {
        at = *v;
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(at.box.xMin, 2.0);
}

}  // namespace
}  // namespace curv
