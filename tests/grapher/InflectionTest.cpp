// Inflection points among the points of interest: a change of the sign of the second
// derivative, not a flat point, and none on straight or evenly bent curves.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "grapher/Inflection.h"
#include "grapher/Picture.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "tests/RowNames.h"
#include "tests/grapher/PlottedCurves.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// The inflections among the points of interest of the text's plot on the standard window.
std::vector<PointOfInterest> inflections(const std::string& text, bool radian = false) {
    ModeSettings settings;
    settings.radian = radian;
    Picture picture;
    picture.text = text;
    picture.settings = settings;
    const std::vector<PointOfInterest> all = FindPointsOfInterest(
        test::plottedCurves(picture), ViewBox{-10, 10, -10, 10}, EvalContext{settings});
    std::vector<PointOfInterest> out;
    for (const PointOfInterest& p : all) {
        if (p.kind == PointKind::Inflection) out.push_back(p);
    }
    return out;
}

struct InflectionCase {
    const char* name;
    std::string text;
    bool radian;
    std::vector<std::string> lines;  // as the command line prints them
};

class Inflections : public ::testing::TestWithParam<InflectionCase> {};

TEST_P(Inflections, FoundWhereTheBendTurns) {
    const InflectionCase& c = GetParam();
    std::vector<std::string> lines;
    for (const PointOfInterest& p : inflections(c.text, c.radian))
        lines.push_back(PointLine(p));
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Inflections,
    ::testing::Values(InflectionCase{"Cubic", "y=x^3-3x", false, {"inflection 1 0 0"}},
                      InflectionCase{"ShiftedCubic", "y=(x-1)^3+2", false, {"inflection 1 1 2"}},
                      InflectionCase{"FlatButNoTurn", "y=x^4", false, {}},
                      InflectionCase{"Parabola", "y=x^2", false, {}},
                      InflectionCase{"Straight", "y=4-x\r\ny=1000+x/8", false, {}},
                      InflectionCase{"AcrossAPole", "y=1/x", false, {}},
                      InflectionCase{"XOfY", "x=y^3", false, {"inflection 1 0 0"}},
                      InflectionCase{"ArcTangent", "y=arctan(x)/10", false, {"inflection 1 0 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Against closed forms where the answer is no short decimal.
TEST(InflectionsPlaced, SineAndBell) {
    const std::vector<PointOfInterest> sine = inflections("y=sin(x)", true);
    ASSERT_EQ(sine.size(), 7u);
    for (std::size_t k = 0; k < sine.size(); ++k) {
        const double expected = (static_cast<double>(k) - 3.0) * std::numbers::pi;
        EXPECT_NEAR(sine[k].x, expected, 1e-7);
        EXPECT_NEAR(sine[k].y, 0.0, 1e-7);
    }
    const std::vector<PointOfInterest> bell = inflections("y=e^(-x\xFD)");
    ASSERT_EQ(bell.size(), 2u);
    EXPECT_NEAR(bell[0].x, -std::sqrt(0.5), 1e-7);
    EXPECT_NEAR(bell[1].x, std::sqrt(0.5), 1e-7);
    EXPECT_NEAR(bell[1].y, std::exp(-0.5), 1e-7);
    // f'' = x^3/5 - 2x turns at 0 and at ±√10.
    const std::vector<PointOfInterest> quintic = inflections("y=x^5/100-x^3/3");
    ASSERT_EQ(quintic.size(), 3u);
    EXPECT_NEAR(quintic[0].x, -std::sqrt(10.0), 1e-7);
    EXPECT_EQ(quintic[1].x, 0.0);
    EXPECT_NEAR(quintic[2].x, std::sqrt(10.0), 1e-7);
}

TEST(InflectionsPlaced, NameInTheReadOut) {
    EXPECT_EQ(PointLabel({PointKind::Inflection, 2, 0, 0, 1}),
              "Inflection of equation 2:  x=0  y=1");
    EXPECT_EQ(PointLine({PointKind::Inflection, 2, 0, 0.5, 1}), "inflection 2 0.5 1");
}

}  // namespace
}  // namespace curv
