/*
 * Checks how a float is turned into two texts, one without and one with the zero before the
 * decimal point, and how a double is narrowed to a float. A table of values runs through one
 * parameterized test that compares both texts of each row. The narrowing has a plain test of its
 * own, with values inside and far outside the float range.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <limits>
#include <string>

#include "grapher/SingleText.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

struct TextCase {
    const char* name;
    float value;
    const char* number;
    const char* display;
};

class SingleTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(SingleTextTest, SevenDigitsAtMost) {
    EXPECT_EQ(singleNumberText(GetParam().value), GetParam().number);
    EXPECT_EQ(singleDisplayText(GetParam().value), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleTextTest,
                         ::testing::Values(TextCase{"Tenth", 0.1f, ".1", "0.1"},
                                           TextCase{"NegativeFraction", -0.75f, "-.75", "-0.75"},
                                           TextCase{"Integer", -10.0f, "-10", "-10"},
                                           TextCase{"Third", 1.0f / 3.0f, ".3333333", "0.3333333"},
                                           TextCase{"SevenDigitsRounded", 123456.78f, "123456.8",
                                                    "123456.8"},
                                           TextCase{"Zero", 0.0f, "0", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 1e99 is far beyond the largest float, about 3.4e38. The result must be that largest finite value
// with the sign kept, not infinity.
TEST(ToSingleTest, SaturatesBeyondTheSingleRange) {
    constexpr float kMax = std::numeric_limits<float>::max();
    EXPECT_EQ(toSingle(1e99), kMax);
    EXPECT_EQ(toSingle(-1e99), -kMax);
    EXPECT_EQ(toSingle(1.5), 1.5f);
    EXPECT_EQ(toSingle(0.1), 0.1f);
}

}  // namespace
}  // namespace curv
