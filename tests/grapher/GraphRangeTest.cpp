#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "grapher/GraphRangeModel.h"

namespace curv {
namespace {

// Table rows show as their names in test listings, not as byte dumps.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

using Box = GraphRangeModel::Box;

void typeWindow(GraphRangeModel& m, const char* xMin, const char* xMax, const char* yMin,
                const char* yMax) {
    m.setText(Box::xMinBox, xMin);
    m.setText(Box::xMaxBox, xMax);
    m.setText(Box::yMinBox, yMin);
    m.setText(Box::yMaxBox, yMax);
}

TEST(GraphRangeModelTest, StartsWithStandardWindowAndTexts) {
    GraphRangeModel m;
    EXPECT_EQ(m.scale(), (UserScale{-10, -10, 20, 20}));
    EXPECT_EQ(m.GetGraphRange(), (GraphBounds{-10, 10, -10, 10}));
    EXPECT_EQ(m.XScale(), 1.0f);
    EXPECT_EQ(m.YScale(), 1.0f);
    const char* standard[] = {"-10", "10", "1", "-10", "10", "1", "0", "360", "1"};
    for (int i = 0; i < GraphRangeModel::kBoxCount; ++i) {
        EXPECT_EQ(m.text(static_cast<Box>(i)), standard[i]) << "box " << i;
    }
}

struct WindowCase {
    const char* name;
    double xMin, xMax, yMin, yMax;
    UserScale scale;
    const char* shown[4];  // xMin, xMax, yMin, yMax boxes after activation
};

class SetGraphRangeTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SetGraphRangeTest, HoldsWindowInScaleAndShowsItBack) {
    const WindowCase& c = GetParam();
    GraphRangeModel m;
    RangeCheck check = m.SetGraphRange(c.xMin, c.xMax, c.yMin, c.yMax);
    EXPECT_TRUE(check.applied());
    EXPECT_EQ(m.scale(), c.scale);
    m.activate();
    EXPECT_EQ(m.text(Box::xMinBox), c.shown[0]);
    EXPECT_EQ(m.text(Box::xMaxBox), c.shown[1]);
    EXPECT_EQ(m.text(Box::yMinBox), c.shown[2]);
    EXPECT_EQ(m.text(Box::yMaxBox), c.shown[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetGraphRangeTest,
    ::testing::Values(
        WindowCase{"Standard", -10, 10, -10, 10, {-10, -10, 20, 20}, {"-10", "10", "-10", "10"}},
        WindowCase{"AwayFromOrigin",
                   100,
                   110,
                   -110,
                   -100,
                   {100, 100, 10, 10},
                   {"100", "110", "-110", "-100"}},
        WindowCase{"Fractions",
                   -0.5,
                   0.25,
                   -0.1,
                   0.1,
                   {-0.5f, -0.1f, 0.75f, 0.2f},
                   {"-0.5", "0.25", "-0.1", "0.1"}},
        // Reversed ends are held as given: a negative width mirrors the picture.
        WindowCase{"Reversed", 5, -5, -1, 1, {5, -1, -10, 2}, {"5", "-5", "-1", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    double xMin, xMax, yMin, yMax;
    bool xKept, yKept;
    UserScale scale;
    const char* message;
};

class RefusedRangeTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRangeTest, KeepsAxisAndSaysWhy) {
    const RefusedCase& c = GetParam();
    GraphRangeModel m;
    RangeCheck check = m.SetGraphRange(c.xMin, c.xMax, c.yMin, c.yMax);
    EXPECT_EQ(check.xKept, c.xKept);
    EXPECT_EQ(check.yKept, c.yKept);
    EXPECT_EQ(m.scale(), c.scale);
    EXPECT_EQ(check.message, c.message);
}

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

TEST(GraphRangeModelTest, OkReadsLeadingNumbersAndSpacings) {
    GraphRangeModel m;
    typeWindow(m, "-4abc", "6 units", "junk", "2.5");
    m.setText(Box::xSclBox, "0.5");
    m.setText(Box::ySclBox, "");
    EXPECT_EQ(m.applyOk(), "");
    EXPECT_EQ(m.GetGraphRange(), (GraphBounds{-4, 6, 0, 2.5f}));
    EXPECT_EQ(m.XScale(), 0.5f);
    EXPECT_EQ(m.YScale(), 0.0f);
}

TEST(GraphRangeModelTest, OkWithEqualEndsKeepsThatAxisButAppliesSpacings) {
    GraphRangeModel m;
    typeWindow(m, "2", "2", "-3", "3");
    m.setText(Box::xSclBox, "2");
    EXPECT_EQ(m.applyOk(), "x range kept: xMinimum equals xMaximum");
    EXPECT_EQ(m.GetGraphRange(), (GraphBounds{-10, 10, -3, 3}));
    EXPECT_EQ(m.XScale(), 2.0f);
}

TEST(GraphRangeModelTest, StandardThenCancelChangesOnlyTexts) {
    GraphRangeModel m;
    typeWindow(m, "1", "2", "3", "4");
    m.applyOk();
    m.setText(Box::tMinimum, "-90");
    m.setText(Box::tMaximum, "90");
    m.setText(Box::tStep, "5");
    m.standard();  // then Cancel: nothing applied
    EXPECT_EQ(m.GetGraphRange(), (GraphBounds{1, 2, 3, 4}));
    EXPECT_EQ(m.thetaMin(), 0.0);
    EXPECT_EQ(m.thetaMax(), 360.0);
    EXPECT_EQ(m.thetaStep(), 1.0);
    EXPECT_EQ(m.text(Box::xMinBox), "-10");
}

TEST(GraphRangeModelTest, ActivateReplacesUnappliedTextsButNotTheta) {
    GraphRangeModel m;
    m.setXScale(0.75f);
    m.setYScale(0.1f);
    m.setText(Box::xMinBox, "-99");
    m.setText(Box::tStep, "2.5");
    m.activate();
    EXPECT_EQ(m.text(Box::xMinBox), "-10");
    EXPECT_EQ(m.text(Box::xSclBox), "0.75");
    EXPECT_EQ(m.text(Box::ySclBox), "0.1");
    EXPECT_EQ(m.text(Box::tStep), "2.5");
}

TEST(GraphRangeModelTest, EveryBoxChangeIsToldButSameTextIsNot) {
    for (int i = 0; i < GraphRangeModel::kBoxCount; ++i) {
        const Box box = static_cast<Box>(i);
        GraphRangeModel m;
        int changes = 0;
        m.setChangeListener([&changes] { ++changes; });
        m.setText(box, std::string(GraphRangeModel::standardText(box)));
        EXPECT_EQ(changes, 0) << "box " << i << " unchanged";
        m.setText(box, "7");
        EXPECT_EQ(changes, 1) << "box " << i;
    }
}

TEST(GraphRangeModelTest, ListenerStaysWithItsModel) {
    int changes = 0;
    GraphRangeModel m;
    m.setChangeListener([&changes] { ++changes; });
    GraphRangeModel copy = m;  // a picture's copy tells nobody
    copy.setText(Box::xMinBox, "-5");
    EXPECT_EQ(changes, 0);
    GraphRangeModel other;
    other.setText(Box::xMaxBox, "5");
    m = other;  // a loaded range keeps the page's listener
    EXPECT_EQ(m.text(Box::xMaxBox), "5");
    m.setText(Box::xMinBox, "-5");
    EXPECT_EQ(changes, 1);
}

TEST(GraphRangeModelTest, PrinterScaleAddsTwoUnitsEachSide) {
    GraphRangeModel m;
    m.SetGraphRange(100, 110, -110, -100);
    EXPECT_EQ(m.printerScale(), (UserScale{98, 98, 14, 14}));
}

struct ThetaCase {
    const char* name;
    const char* min;
    const char* max;
    const char* step;
    bool endless;
};

class ThetaRunTest : public ::testing::TestWithParam<ThetaCase> {};

TEST_P(ThetaRunTest, EndlessOnlyForZeroStepOverARange) {
    GraphRangeModel m;
    m.setText(Box::tMinimum, GetParam().min);
    m.setText(Box::tMaximum, GetParam().max);
    m.setText(Box::tStep, GetParam().step);
    EXPECT_EQ(m.thetaRunEndless(), GetParam().endless);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThetaRunTest,
                         ::testing::Values(ThetaCase{"Standard", "0", "360", "1", false},
                                           ThetaCase{"ZeroStep", "0", "360", "0", true},
                                           ThetaCase{"EmptyStepReadsZero", "0", "360", "", true},
                                           ThetaCase{"ZeroStepOneAngle", "45", "45", "0", true},
                                           ThetaCase{"ZeroStepMinAboveMax", "90", "0", "0", false},
                                           ThetaCase{"NegativeStep", "0", "360", "-1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointerCase {
    const char* name;
    float x, y;
    bool show;
    const char* text;
};

class PointerTextTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerTextTest, ShowsMathematicalCoordinates) {
    ModeSettings settings;
    settings.showCoord = GetParam().show;
    EXPECT_EQ(PointerText(GetParam().x, GetParam().y, settings), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerTextTest,
                         ::testing::Values(PointerCase{"TopLeft", -10, -10, true, "x=-10  y=10"},
                                           PointerCase{"Fractions", 0.5f, 0.1f, true,
                                                       "x=.5  y=-.1"},
                                           PointerCase{"Hidden", 3, 4, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
