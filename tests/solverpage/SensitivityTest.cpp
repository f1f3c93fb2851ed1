// d(unknown)/d(held) at the solution, against closed forms.

#include <gtest/gtest.h>
#include <ostream>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/LineList.h"
#include "grapher/QuietHost.h"
#include "solver/Sensitivity.h"
#include "solver/Sweep.h"
#include "solver/VarList.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

struct Expected {
    std::string name;
    std::optional<double> value;  // nothing: undefined there
};

struct SensitivityCase {
    const char* name;
    std::string equation;
    std::vector<std::pair<std::string, std::string>> values;
    std::string unknown;
    std::vector<Expected> expected;  // every held variable, in list order
};

class Sensitivities : public testing::TestWithParam<SensitivityCase> {};

// The unknown solved as "solve" does, then the sensitivities at that solution.
TEST_P(Sensitivities, MatchTheClosedForm) {
    const SensitivityCase& c = GetParam();
    LineList list;
    ListVariables(c.equation, list);
    for (const auto& [name, value] : c.values) {
        list.setCurrent(varLineNamed(list, name));
        EnterSolverLine(value, list);
    }
    const int unknown = varLineNamed(list, c.unknown);
    list.setCurrent(unknown);
    QuietHost host;
    const ModeSettings settings;
    const EvalContext ctx{settings};
    ASSERT_EQ(SolveSelected(list, ctx, host).error, CalcError::None);

    const std::vector<Sensitivity> found = sensitivities(list, unknown, ctx);
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Expected& e = c.expected[i];
        EXPECT_EQ(found[i].name, e.name);
        EXPECT_EQ(found[i].line, varLineNamed(list, e.name));
        ASSERT_EQ(found[i].value.has_value(), e.value.has_value()) << e.name;
        if (!e.value) continue;
        // Well inside the relative error of 1E-5 the panel promises.
        EXPECT_NEAR(*found[i].value, *e.value, 1e-7 * std::abs(*e.value)) << e.name;
    }
}

constexpr double kDegree = std::numbers::pi / 180;

// p = nRT/V at n = 1, R = 0.0821, T = 300, V = 10: p = 2.463.
const std::vector<Expected> kGasForP = {
    {"V", -2.463 / 10}, {"n", 0.0821 * 300 / 10}, {"R", 300.0 / 10}, {"T", 0.0821 / 10}};
// T = pV/(nR) at p = 101325, V = 0.0224, n = 1, R = 8.314.
constexpr double kGasT = 101325 * 0.0224 / 8.314;
const std::vector<Expected> kGasForT = {
    {"p", 0.0224 / 8.314}, {"V", 101325 / 8.314}, {"n", -kGasT}, {"R", -kGasT / 8.314}};

INSTANTIATE_TEST_SUITE_P(
    Closed, Sensitivities,
    testing::Values(
        SensitivityCase{"IdealGasForP",
                        "p*V=n*R*T",
                        {{"n", "1"}, {"R", "0.0821"}, {"T", "300"}, {"V", "10"}},
                        "p",
                        kGasForP},
        SensitivityCase{"IdealGasForT",
                        "p*V=n*R*T",
                        {{"p", "101325"}, {"V", "0.0224"}, {"n", "1"}, {"R", "8.314"}},
                        "T",
                        kGasForT},
        // a = sin b in degrees: da/db = cos(b°) · π/180.
        SensitivityCase{"SineInDegrees",
                        "a=sin(b)",
                        {{"b", "40"}},
                        "a",
                        {{"b", std::cos(40 * kDegree) * kDegree}}},
        // u³ = w solved for u = 3 at w = 27: du/dw = 1/(3u²).
        SensitivityCase{"CubeRoot", "u^3=w", {{"w", "27"}}, "u", {{"w", 1.0 / 27}}},
        // A tiny value: the step follows its size (du/dw = 1/w = 1E+6).
        SensitivityCase{"SmallLogArgument", "u=ln(w)", {{"w", "1E-6"}}, "u", {{"w", 1e6}}},
        SensitivityCase{"HeldAtZero", "u=w^2+3*w", {{"w", "0"}}, "u", {{"w", 3.0}}},
        // Where the equation does not change with the unknown, nothing follows from it.
        SensitivityCase{
            "UnknownDoesNotMatter", "0*u=w-3", {{"w", "3"}}, "u", {{"w", std::nullopt}}},
        // √w cannot be taken just below 0.
        SensitivityCase{"FailsNearTheEdge",
                        "u=\xFB"
                        "w",
                        {{"w", "0"}},
                        "u",
                        {{"w", std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PartialDerivative, FollowsTheEquationAlongOneLine) {
    LineList list;
    ListVariables("a*b^2=c", list);
    list.assign({"EQN:a*b^2=c", "a=3", "b=2", "c=12"}, 1);
    const ModeSettings settings;
    const EvalContext ctx{settings};
    // F = a*b^2 - c.
    EXPECT_NEAR(*partialDerivative(list, 1, ctx), 4, 1e-10);
    EXPECT_NEAR(*partialDerivative(list, 2, ctx), 12, 1e-10);
    EXPECT_NEAR(*partialDerivative(list, 3, ctx), -1, 1e-10);
}

struct RoundCase {
    const char* name;
    double value;
    double shown;
};

class Shown : public testing::TestWithParam<RoundCase> {};

TEST_P(Shown, KeepsTenDigits) {
    EXPECT_EQ(shownSensitivity(GetParam().value), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sensitivity, Shown,
                         testing::Values(RoundCase{"NoiseDropped", 3.00000000000315, 3},
                                         RoundCase{"NegativeSmall", -2.46300000000012e-7,
                                                   -2.463e-7},
                                         RoundCase{"TenthDigitKept", 1.234567891, 1.234567891},
                                         RoundCase{"EleventhRounded", 1.23456789149, 1.234567891},
                                         RoundCase{"Zero", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
