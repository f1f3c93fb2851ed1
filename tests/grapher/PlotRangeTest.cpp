/*
 * Covers the plotting window as it is stored and read back, the refusal of impossible ranges, the
 * enlarged window for the printer and the text for the pointer position. The window is held in
 * single precision as left, top, width and height with y growing downwards, so the mathematical y
 * changes sign on the way in and again on the way out. A new range is judged per axis: a refused
 * axis keeps its old values while the other still takes its new ones.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "grapher/PlotRange.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// The kept values in the refusal tests rely on this starting window, since each of them begins
// with a fresh object.
TEST(PlotRangeTest, StartsWithStandardWindowSpacingsAndTheta) {
    const PlotRange r;
    EXPECT_EQ(r.scale(), (UserScale{-10, -10, 20, 20}));
    EXPECT_EQ(r.GetGraphRange(), (GraphBounds{-10, 10, -10, 10}));
    EXPECT_EQ(r.XScale(), 1.0f);
    EXPECT_EQ(r.YScale(), 1.0f);
    EXPECT_EQ(r.thetaMin(), 0.0);
    EXPECT_EQ(r.thetaMax(), 360.0);
    EXPECT_EQ(r.thetaStep(), 1.0);
    EXPECT_FALSE(r.thetaRunEndless());
}

// The window read back: the scale's top edge is yMax, its bottom edge yMin.
TEST(PlotRangeTest, BoundsComeBackFromTheScale) {
    PlotRange r;
    EXPECT_TRUE(r.SetGraphRange(-0.5, 0.25, -3, 7).applied());
    // The top is -yMax = -7 and the height is 7 - (-3) = 10. Reading back gives yMax = 7 and yMin
    // = -(-7 + 10) = -3. The chosen numbers have exact single-precision forms, which is what lets
    // exact equality be used.
    EXPECT_EQ(r.scale(), (UserScale{-0.5f, -7, 0.75f, 10}));
    EXPECT_EQ(r.GetGraphRange(), (GraphBounds{-0.5f, 0.25f, -3, 7}));
    r.setXScale(0.5f);
    r.setYScale(2.0f);
    EXPECT_EQ(r.XScale(), 0.5f);
    EXPECT_EQ(r.YScale(), 2.0f);
    EXPECT_EQ(r.GetGraphRange(), (GraphBounds{-0.5f, 0.25f, -3, 7}));  // spacings move nothing
}

struct RefusedCase {
    const char* name;
    double xMin, xMax, yMin, yMax;
    // True when the axis was refused and still has its former range, false when the new range was
    // taken.
    bool xKept, yKept;
    // The complete scale afterwards, which shows both that a refused axis is untouched and that
    // the other one was updated.
    UserScale scale;
    const char* message;
};

class RefusedRangeTest : public ::testing::TestWithParam<RefusedCase> {};

// The call reports its verdict in three parts, and the scale is read separately, so a check that
// names the right axis but still changes it would be caught.
TEST_P(RefusedRangeTest, KeepsAxisAndSaysWhy) {
    const RefusedCase& c = GetParam();
    PlotRange r;
    RangeCheck check = r.SetGraphRange(c.xMin, c.xMax, c.yMin, c.yMax);
    EXPECT_EQ(check.xKept, c.xKept);
    EXPECT_EQ(check.yKept, c.yKept);
    EXPECT_EQ(r.scale(), c.scale);
    EXPECT_EQ(check.message, c.message);
}

// In XEqual the x part stays at -10 with width 20, while y from 0 to 5 gives top -5 and height 5.
// If both axes fail, the two messages are joined by a semicolon, x first. In WidthBeyondSingle
// each edge fits into a single, but the width of 6e38 exceeds the largest one, about 3.4e38, so
// checking the edges alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRangeTest,
    ::testing::Values(RefusedCase{"XEqual",
                                  3,
                                  3,
                                  0,
                                  5,
                                  true,
                                  false,
                                  {-10, -5, 20, 5},
                                  "x range kept: xMinimum equals xMaximum"},
                      RefusedCase{"YEqual",
                                  0,
                                  4,
                                  2,
                                  2,
                                  false,
                                  true,
                                  {0, -10, 4, 20},
                                  "y range kept: yMinimum equals yMaximum"},
                      RefusedCase{
                          "BothEqual",
                          1,
                          1,
                          2,
                          2,
                          true,
                          true,
                          {-10, -10, 20, 20},
                          "x range kept: xMinimum equals xMaximum; y range kept: yMinimum equals "
                          "yMaximum"},
                      // A width too small for a single is a width of 0.
                      RefusedCase{"WidthBelowSingle",
                                  0,
                                  1e-50,
                                  -1,
                                  1,
                                  true,
                                  false,
                                  {-10, -1, 20, 2},
                                  "x range kept: xMinimum equals xMaximum"},
                      RefusedCase{"BeyondSingle",
                                  -1e39,
                                  1,
                                  -1,
                                  1,
                                  true,
                                  false,
                                  {-10, -1, 20, 2},
                                  "x range kept: xMinimum or xMaximum is too large"},
                      RefusedCase{"WidthBeyondSingle",
                                  -3e38,
                                  3e38,
                                  -1,
                                  1,
                                  true,
                                  false,
                                  {-10, -1, 20, 2},
                                  "x range kept: xMinimum or xMaximum is too large"}),
    [](const auto& info) { return std::string(info.param.name); });

// The y range -110 to -100 has its top at 100 in the stored scale, and so does x at its left edge.
// Moving both out by 2 gives 98, and each size grows by 2 on both sides, from 10 to 14.
TEST(PlotRangeTest, PrinterScaleAddsTwoUnitsEachSide) {
    PlotRange r;
    r.SetGraphRange(100, 110, -110, -100);
    EXPECT_EQ(r.printerScale(), (UserScale{98, 98, 14, 14}));
}

struct PointerCase {
    const char* name;
    // Given in the window's own coordinates, where y grows downwards, so the expected text shows y
    // with the opposite sign.
    float x, y;
    bool show;
    const char* text;
};

class PointerTextTest : public ::testing::TestWithParam<PointerCase> {};

// Turning the display off yields an empty text and not a text with blank values.
TEST_P(PointerTextTest, ShowsMathematicalCoordinates) {
    ModeSettings settings;
    settings.showCoord = GetParam().show;
    EXPECT_EQ(PointerText(GetParam().x, GetParam().y, settings), GetParam().text);
}

// Numbers are written without a zero before the decimal point: 0.5 becomes ".5". The single
// nearest to 0.1 is not exactly 0.1, yet it has to appear as "-.1" without stray digits.
INSTANTIATE_TEST_SUITE_P(Cases, PointerTextTest,
                         ::testing::Values(PointerCase{"TopLeft", -10, -10, true, "x=-10  y=10"},
                                           PointerCase{"Fractions", 0.5f, 0.1f, true,
                                                       "x=.5  y=-.1"},
                                           PointerCase{"Hidden", 3, 4, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
