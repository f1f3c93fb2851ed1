/*
 * Checks how GraphRangeModel keeps the texts of its range boxes and the PlotRange that plots read.
 * Window and spacing texts are only typed text until applyOk() puts them into the range, and
 * activate() goes the other way, writing the range back into those boxes. The Θ boxes have no such
 * delay: each change of their text reaches the range at once. The remaining tests cover the change
 * listener, copying and assignment, and the condition under which a Θ run never ends.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "grapher/GraphRangeModel.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

using Box = RangeBox;

// Only fills in the four window boxes; the plot range stays as it was until the caller runs
// applyOk().
void typeWindow(GraphRangeModel& m, const char* xMin, const char* xMax, const char* yMin,
                const char* yMax) {
    m.setText(Box::xMin, xMin);
    m.setText(Box::xMax, xMax);
    m.setText(Box::yMin, yMin);
    m.setText(Box::yMax, yMax);
}

TEST(GraphRangeModelTest, StartsWithStandardWindowAndTexts) {
    GraphRangeModel m;
    EXPECT_EQ(m.plotRange().scale(), (UserScale{-10, -10, 20, 20}));
    EXPECT_EQ(m.plotRange().GetGraphRange(), (GraphBounds{-10, 10, -10, 10}));
    EXPECT_EQ(m.plotRange().XScale(), 1.0f);
    EXPECT_EQ(m.plotRange().YScale(), 1.0f);
    EXPECT_EQ(m.plotRange(), PlotRange{});
    // The texts stand in the numeric order of RangeBox, because the loop turns its index straight
    // into a box.
    const char* standard[] = {"-10", "10", "1", "-10", "10", "1", "0", "360", "1"};
    for (int i = 0; i < kRangeBoxCount; ++i) {
        EXPECT_EQ(m.text(static_cast<Box>(i)), standard[i]) << "box " << i;
    }
}

// A window, the scale that should hold it and the texts it should give back. The scale stores the
// left edge, the negated yMax, the width and the height: y from -110 to -100 becomes a top of 100
// and a height of 10.
struct WindowCase {
    const char* name;
    double xMin, xMax, yMin, yMax;
    UserScale scale;
    const char* shown[4];  // xMin, xMax, yMin, yMax boxes after activation
};

// Goes there and back: the ends are packed into the scale and then recovered from it by
// activate(). Going by the stored values, 100 + 10 gives xMax 110 and -(100 + 10) gives yMin -110.
class SetGraphRangeTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SetGraphRangeTest, HoldsWindowInScaleAndShowsItBack) {
    const WindowCase& c = GetParam();
    GraphRangeModel m;
    RangeCheck check = m.plotRange().SetGraphRange(c.xMin, c.xMax, c.yMin, c.yMax);
    EXPECT_TRUE(check.applied());
    EXPECT_EQ(m.plotRange().scale(), c.scale);
    m.activate();
    EXPECT_EQ(m.text(Box::xMin), c.shown[0]);
    EXPECT_EQ(m.text(Box::xMax), c.shown[1]);
    EXPECT_EQ(m.text(Box::yMin), c.shown[2]);
    EXPECT_EQ(m.text(Box::yMax), c.shown[3]);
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

// A text is read up to where its number ends: "-4abc" gives -4, while "junk" and the empty text
// give 0. The empty result of applyOk() means that there was nothing to report.
TEST(GraphRangeModelTest, OkReadsLeadingNumbersAndSpacings) {
    GraphRangeModel m;
    typeWindow(m, "-4abc", "6 units", "junk", "2.5");
    m.setText(Box::xScl, "0.5");
    m.setText(Box::yScl, "");
    EXPECT_EQ(m.applyOk(), "");
    EXPECT_EQ(m.plotRange().GetGraphRange(), (GraphBounds{-4, 6, 0, 2.5f}));
    EXPECT_EQ(m.plotRange().XScale(), 0.5f);
    EXPECT_EQ(m.plotRange().YScale(), 0.0f);
}

// Each axis is judged separately: equal x ends would give a width of zero, so the old -10 to 10
// stays, while the y range and the spacings from the same OK are still taken over.
TEST(GraphRangeModelTest, OkWithEqualEndsKeepsThatAxisButAppliesSpacings) {
    GraphRangeModel m;
    typeWindow(m, "2", "2", "-3", "3");
    m.setText(Box::xScl, "2");
    EXPECT_EQ(m.applyOk(), "x range kept: xMinimum equals xMaximum");
    EXPECT_EQ(m.plotRange().GetGraphRange(), (GraphBounds{-10, 10, -3, 3}));
    EXPECT_EQ(m.plotRange().XScale(), 2.0f);
}

TEST(GraphRangeModelTest, StandardThenCancelChangesOnlyTexts) {
    GraphRangeModel m;
    typeWindow(m, "1", "2", "3", "4");
    m.applyOk();
    m.setText(Box::tMin, "-90");
    m.setText(Box::tMax, "90");
    m.setText(Box::tStep, "5");
    // The window stays at the applied 1, 2, 3, 4, since only its texts are reset. The Θ range does
    // return to 0, 360 and 1, because it follows its boxes without waiting for OK.
    m.standard();  // then Cancel: nothing applied
    EXPECT_EQ(m.plotRange().GetGraphRange(), (GraphBounds{1, 2, 3, 4}));
    EXPECT_EQ(m.plotRange().thetaMin(), 0.0);
    EXPECT_EQ(m.plotRange().thetaMax(), 360.0);
    EXPECT_EQ(m.plotRange().thetaStep(), 1.0);
    EXPECT_EQ(m.text(Box::xMin), "-10");
}

TEST(GraphRangeModelTest, ActivateReplacesUnappliedTextsButNotTheta) {
    GraphRangeModel m;
    m.plotRange().setXScale(0.75f);
    // 0.1f is not exactly 0.1, so a text made from its full double value would show stray digits.
    // The box is expected to read plain "0.1".
    m.plotRange().setYScale(0.1f);
    m.setText(Box::xMin, "-99");
    m.setText(Box::tStep, "2.5");
    m.activate();
    EXPECT_EQ(m.text(Box::xMin), "-10");
    EXPECT_EQ(m.text(Box::xScl), "0.75");
    EXPECT_EQ(m.text(Box::yScl), "0.1");
    EXPECT_EQ(m.text(Box::tStep), "2.5");
}

// A new model for each box keeps the count separate. Setting the standard text over itself must
// stay silent, and one real change must call the listener exactly once.
TEST(GraphRangeModelTest, EveryBoxChangeIsToldButSameTextIsNot) {
    for (int i = 0; i < kRangeBoxCount; ++i) {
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
    copy.setText(Box::xMin, "-5");
    EXPECT_EQ(changes, 0);
    GraphRangeModel other;
    other.setText(Box::xMax, "5");
    // Leaves the range at 0 to 1 while the box reads "5", so the checks after the assignment show
    // that texts and range are both carried over as they are.
    other.plotRange().SetGraphRange(0, 1, 0, 1);
    m = other;  // a loaded range keeps the page's listener
    EXPECT_EQ(m.text(Box::xMax), "5");
    EXPECT_EQ(m.plotRange(), other.plotRange());
    m.setText(Box::xMin, "-5");
    // The assigned xMin text is "-10", so "-5" is a real change. A total of one also shows that
    // the assignment itself called nobody.
    EXPECT_EQ(changes, 1);
}

struct ThetaCase {
    const char* name;
    const char* min;
    const char* max;
    const char* step;
    bool endless;
};

// A run is endless when the step is 0 and the minimum does not exceed the maximum. Equal ends
// count too: from 45 to 45 the angle never gets past the end. With 90 to 0 there is nothing to run
// over.
class ThetaRunTest : public ::testing::TestWithParam<ThetaCase> {};

TEST_P(ThetaRunTest, EndlessOnlyForZeroStepOverARange) {
    GraphRangeModel m;
    m.setText(Box::tMin, GetParam().min);
    m.setText(Box::tMax, GetParam().max);
    m.setText(Box::tStep, GetParam().step);
    EXPECT_EQ(m.plotRange().thetaRunEndless(), GetParam().endless);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThetaRunTest,
                         ::testing::Values(ThetaCase{"Standard", "0", "360", "1", false},
                                           ThetaCase{"ZeroStep", "0", "360", "0", true},
                                           ThetaCase{"EmptyStepReadsZero", "0", "360", "", true},
                                           ThetaCase{"ZeroStepOneAngle", "45", "45", "0", true},
                                           ThetaCase{"ZeroStepMinAboveMax", "90", "0", "0", false},
                                           ThetaCase{"NegativeStep", "0", "360", "-1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Θ range a plot reads is exactly the leading number of each Θ box's text: the same bits
// (a sign of zero included) as reading the text at the moment of the plot would give.
void expectThetaIsTheBoxes(const GraphRangeModel& m, const std::string& when) {
    // The bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    const PlotRange& r = m.plotRange();
    EXPECT_TRUE(same(r.thetaMin(), leadingNumber(m.text(Box::tMin))))
        << when << ": " << r.thetaMin() << " for \"" << m.text(Box::tMin) << '"';
    EXPECT_TRUE(same(r.thetaMax(), leadingNumber(m.text(Box::tMax))))
        << when << ": " << r.thetaMax() << " for \"" << m.text(Box::tMax) << '"';
    EXPECT_TRUE(same(r.thetaStep(), leadingNumber(m.text(Box::tStep))))
        << when << ": " << r.thetaStep() << " for \"" << m.text(Box::tStep) << '"';
}

struct ThetaTextCase {
    const char* name;
    const char* text;
    double value;
};

// Sets one Θ box at a time and reads back the matching value without calling applyOk(), so a value
// that arrived only at OK would fail here.
class ThetaTextTest : public ::testing::TestWithParam<ThetaTextCase> {};

TEST_P(ThetaTextTest, EachThetaBoxIsReadAsItsLeadingNumber) {
    const ThetaTextCase& c = GetParam();
    for (const Box box : {Box::tMin, Box::tMax, Box::tStep}) {
        GraphRangeModel m;
        m.setText(box, c.text);
        const PlotRange& r = m.plotRange();
        const double read = box == Box::tMin   ? r.thetaMin()
                            : box == Box::tMax ? r.thetaMax()
                                               : r.thetaStep();
        EXPECT_EQ(read, c.value) << "box " << boxIndex(box);
        expectThetaIsTheBoxes(m, "box " + std::to_string(boxIndex(box)));
        // The window and the spacings are the boxes' business only at OK.
        EXPECT_EQ(r.scale(), PlotRange{}.scale());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ThetaTextTest,
                         ::testing::Values(ThetaTextCase{"Whole", "45", 45.0},
                                           ThetaTextCase{"MemoryImageForm", " 1000", 1000.0},
                                           ThetaTextCase{"Exponent", "1E+30", 1e30},
                                           ThetaTextCase{"Fraction", "-.25", -0.25},
                                           ThetaTextCase{"TrailingText", "-45.5 deg", -45.5},
                                           ThetaTextCase{"Junk", "junk", 0.0},
                                           ThetaTextCase{"Empty", "", 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphRangeModelTest, EveryWayATextChangesKeepsThetaInStep) {
    GraphRangeModel m;
    expectThetaIsTheBoxes(m, "new");
    // The page's listener may plot at once: by then the Θ range is the new text's.
    int told = 0;
    // The listener reads the model while setText() is still running, so the range has to be
    // updated before the listener is called.
    m.setChangeListener([&m, &told] {
        ++told;
        expectThetaIsTheBoxes(m, "listener");
    });
    m.setText(Box::tMin, "-90");
    m.setText(Box::tMax, "90x");
    m.setText(Box::tStep, "0");
    // Three calls for three changed boxes; this also proves that the check inside the listener
    // really ran.
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(m.plotRange().thetaRunEndless());

    // OK and activation leave the Θ boxes and their range as typed.
    m.activate();
    m.applyOk();
    EXPECT_EQ(m.plotRange().thetaMin(), -90.0);
    EXPECT_EQ(m.plotRange().thetaMax(), 90.0);
    expectThetaIsTheBoxes(m, "after OK");

    const GraphRangeModel copy = m;
    expectThetaIsTheBoxes(copy, "copy");
    EXPECT_EQ(copy.plotRange().thetaMin(), -90.0);

    GraphRangeModel loaded;
    loaded.setText(Box::tStep, "2.5");
    // All the Θ values come from the loaded model: the step becomes 2.5 and the minimum goes back
    // from -90 to the standard 0. The listener stays with m, so the later changes are checked
    // through it as well.
    m = loaded;
    expectThetaIsTheBoxes(m, "assigned");
    EXPECT_EQ(m.plotRange().thetaStep(), 2.5);
    EXPECT_EQ(m.plotRange().thetaMin(), 0.0);

    m.setText(Box::tMax, "720");
    m.standard();
    expectThetaIsTheBoxes(m, "standard");
    // The whole range can equal a new one because the window and spacings were already standard
    // after the assignment; standard() alone would not have reset them.
    EXPECT_EQ(m.plotRange(), PlotRange{});
    EXPECT_FALSE(m.plotRange().thetaRunEndless());
}

}  // namespace
}  // namespace curv
