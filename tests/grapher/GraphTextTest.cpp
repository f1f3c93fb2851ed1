/*
 * These tests pin down how a typed list of equations becomes entries, bounds, curve kinds and a
 * yes or no for a point. The text is split into entries first, an entry is then parted into its
 * equation and its bounds, and those bounds decide which points pass. Each stage is tested on its
 * own, mostly with a table of cases and one test body that runs once per row. The parsing tests
 * and the point tests share one four-slot layout, built with none and slot. Special glyphs are
 * written as single-byte hex escapes, not as UTF-8.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <array>
#include <string>
#include <vector>

#include "grapher/GraphText.h"
#include "tests/RowNames.h"

namespace curv {
namespace {

using curv::test::PrintTo;

// ---- SplitGraphText -----------------------------------------------------------------------

struct SplitCase {
    // Becomes the suffix of the generated test name, so it must be unique within its table and
    // hold only characters that GoogleTest accepts in a name. The same holds for the name in the
    // other case types.
    const char* name;
    std::string text;
    // Expected entries in the order of the text; an empty list means that the text yields no entry
    // at all.
    std::vector<std::string> entries;
};

class SplitGraphTextTest : public ::testing::TestWithParam<SplitCase> {};

// Comparing whole vectors checks the number, the order and the exact characters of the entries
// together, so a stray empty entry from a blank or comment line fails the test.
TEST_P(SplitGraphTextTest, GivesEntries) {
    EXPECT_EQ(SplitGraphText(GetParam().text), GetParam().entries);
}

// In the first row, three lines give three entries: the comment line gives none, and the line with
// the plus-minus glyph gives two, the plus form before the minus form. Some literals are broken in
// two because a hex escape takes in every hex digit that follows it: "\xF1" directly followed by 1
// would be read as one longer escape, so the pieces must stay separate.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitGraphTextTest,
    ::testing::Values(SplitCase{"CommentLineAndPlusMinus",
                                "y=x^2\r\n' a circle\r\ny=\xF1\xFB(4-x\xFD)",
                                {"y=x^2", "y=+\xFB(4-x\xFD)", "y=-\xFB(4-x\xFD)"}},
                      SplitCase{"TrailingComment", "y=2x ' slope two", {"y=2x"}},
                      SplitCase{"BlanksTrimmed", "   y=x   \r\n  x=y  ", {"y=x", "x=y"}},
                      SplitCase{"BlankAndEmptyLinesGiveNothing", "\r\n   \r\ny=1\r\n\r\n", {"y=1"}},
                      SplitCase{"OnlyFirstPlusMinusSplits",
                                "y=\xF1x\xF1"
                                "1",
                                {"y=+x\xF1"
                                 "1",
                                 "y=-x\xF1"
                                 "1"}},
                      SplitCase{"CommentAfterPlusMinusIsCut", "y=x ' \xF1 no", {"y=x"}},
                      SplitCase{"PlusMinusOnlyInCommentGivesOne", "y=x'\xF1", {"y=x"}},
                      SplitCase{"EmptyText", "", {}},
                      // Lines end at CR and the following character is skipped as the LF: a bare LF
                      // does not end a line, and the character after a bare CR is lost.
                      SplitCase{"BareLfStaysInLine", "y=x\ny=2", {"y=x\ny=2"}},
                      SplitCase{"CharacterAfterBareCrSkipped", "y=1\ry=2", {"y=1", "=2"}},
                      SplitCase{"EndKeptAsEntry", "y=1\r\nEND\r\ny=2", {"y=1", "END", "y=2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The splitter keeps "END" as an ordinary entry, so recognising it is left to this predicate. The
// whole entry has to match: "ends", "end1" and "y=end" contain the word but are refused, as is the
// empty entry.
TEST(IsEndEntryTest, AnyLetterCase) {
    for (const char* yes : {"end", "END", "End", "eNd"})
        EXPECT_TRUE(IsEndEntry(yes)) << yes;
    for (const char* no : {"en", "ends", "end1", "y=end", ""})
        EXPECT_FALSE(IsEndEntry(no)) << no;
}

// ---- ParseRestriction -----------------------------------------------------------------------

struct RestrictionCase {
    const char* name;
    std::string entry;
    // The part of the entry before its first comma, with outer blanks removed.
    std::string equation;
    // Slots 0 and 1 belong to x, slots 2 and 3 to y. Within each pair the first slot takes
    // equality and upper bounds, the second takes lower bounds, so -2<x<3 needs both x slots.
    std::array<RestrictionBound, 4> bounds;
};

class ParseRestrictionTest : public ::testing::TestWithParam<RestrictionCase> {};

// Equation and bounds are checked in one pass, because cutting at the comma decides both: what is
// left of it must come back as the equation, and what is right of it may only show up in the
// slots.
TEST_P(ParseRestrictionTest, FillsSlots) {
    const RestrictionCase& c = GetParam();
    ParsedEntry parsed = ParseRestriction(c.entry);
    EXPECT_EQ(parsed.equation, c.equation);
    // All four slots are compared, including those expected to stay unused, so a bound that lands
    // in the wrong slot fails twice: once where it is missing and once where it appears.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parsed.restriction.bounds[i].code, c.bounds[i].code) << "bound " << i;
        EXPECT_DOUBLE_EQ(parsed.restriction.bounds[i].bound, c.bounds[i].bound) << "bound " << i;
    }
}

// The value of a slot that carries no condition. An entry without a comma leaves all four slots
// like this, and a point meets such a slot whatever its coordinates are.
constexpr RestrictionBound none{};
// Builds a used slot. The codes read as letter, relation, number: 1 is equal, 2 less, 3 less or
// equal, 4 greater, 5 greater or equal.
constexpr RestrictionBound slot(int code, double bound) {
    return RestrictionBound{code, bound};
}

// A number in front of the letter is stored with the relation turned round, so that each code
// reads from the letter's side. For -2<x<3, the part x<3 gives code 2 with 3 in slot 0, and -2<x
// becomes x>-2, code 4 with -2 in slot 1. An operator followed by no readable number still sets
// its slot, with bound 0, as "x<" and "x>pi" show; a letter without an operator sets nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRestrictionTest,
    ::testing::Values(
        RestrictionCase{"NoComma", "y=x^2", "y=x^2", {none, none, none, none}},
        RestrictionCase{
            "BothSidesOfX", "y=x^2, -2<x<3", "y=x^2", {slot(2, 3), slot(4, -2), none, none}},
        RestrictionCase{"GreaterAfter", "y=x^2, x>0", "y=x^2", {none, slot(4, 0), none, none}},
        RestrictionCase{"MirroredBefore", "y=x^2, 3>x", "y=x^2", {slot(2, 3), none, none, none}},
        RestrictionCase{"Equal", "y=x^2, x=3", "y=x^2", {slot(1, 3), none, none, none}},
        RestrictionCase{"LessEqualGlyph",
                        "y=x, x\xF3"
                        "4.5",
                        "y=x",
                        {slot(3, 4.5), none, none, none}},
        RestrictionCase{
            "GreaterEqualGlyph", "y=x, x\xF2-1", "y=x", {none, slot(5, -1), none, none}},
        RestrictionCase{
            "MirroredGreaterEqual", "y=x, 2\xF2x", "y=x", {slot(3, 2), none, none, none}},
        RestrictionCase{"MirroredLessEqual", "y=x, 2\xF3x", "y=x", {none, slot(5, 2), none, none}},
        RestrictionCase{
            "BothLetters", "y=x^2, x>0, y<5", "y=x^2", {none, slot(4, 0), slot(2, 5), none}},
        // The number before a letter is read from the start of the restriction text.
        RestrictionCase{"BeforeBoundFromStart",
                        "y=x^2, x>0, -1<y",
                        "y=x^2",
                        {none, slot(4, 0), none, slot(4, 0)}},
        // The before-side is written last and wins the slot: x<1 replaces x<3.
        RestrictionCase{
            "BeforeSideOverwrites", "y=x, 1>x<3", "y=x", {slot(2, 1), none, none, none}},
        RestrictionCase{"YBothSides",
                        "x=y, -5\xF3y\xF3"
                        "5",
                        "x=y",
                        {none, none, slot(3, 5), slot(5, -5)}},
        RestrictionCase{"CommaInsideCall", "y=max(x,2)", "y=max(x", {none, none, none, none}},
        RestrictionCase{"LetterAlone", "y=x, x", "y=x", {none, none, none, none}},
        RestrictionCase{"NoOperator", "y=x, x+1", "y=x", {none, none, none, none}},
        RestrictionCase{"OperatorWithoutNumber", "y=x, x<", "y=x", {slot(2, 0), none, none, none}},
        RestrictionCase{"BoundNotANumber", "y=x, x>pi", "y=x", {none, slot(4, 0), none, none}},
        RestrictionCase{"UpperCaseLetterIgnored", "y=x, X>1", "y=x", {none, none, none, none}},
        RestrictionCase{
            "BlanksAroundParts", "  y=x  ,   x<2  ", "y=x", {slot(2, 2), none, none, none}},
        RestrictionCase{
            "LastLetterHasNoAfterSide", "y=x, 4=x", "y=x", {slot(1, 4), none, none, none}},
        RestrictionCase{"ExponentBound", "y=x, x<1E+2", "y=x", {slot(2, 100), none, none, none}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- KindOf ------------------------------------------------------------------------------

struct KindCase {
    const char* name;
    std::string entry;
    EntryKind kind;
};

class KindOfTest : public ::testing::TestWithParam<KindCase> {};

// The kind depends on a lower-case letter followed at once by the equals sign. Whatever does not
// match falls back to Implicit, including an entry too short to have two characters.
TEST_P(KindOfTest, ByFirstTwoCharacters) {
    EXPECT_EQ(KindOf(GetParam().entry), GetParam().kind);
}

// The row "y =x" shows that blanks inside an entry count: its second character is a blank, so it
// is Implicit although "y=x" would be YOfX.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindOfTest,
    ::testing::Values(KindCase{"YOfX", "y=x^2", EntryKind::YOfX},
                      KindCase{"XOfY", "x=y^2-3", EntryKind::XOfY},
                      KindCase{"Polar", "r=2", EntryKind::Polar},
                      KindCase{"UpperCaseIsImplicit", "Y=x", EntryKind::Implicit},
                      KindCase{"Implicit", "x\xFD+y\xFD=16", EntryKind::Implicit},
                      KindCase{"BlankBeforeEquals", "y =x", EntryKind::Implicit},
                      KindCase{"TooShort", "y", EntryKind::Implicit}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- PointAllowed ------------------------------------------------------------------------

struct AllowedCase {
    const char* name;
    // Filled in directly and not parsed from text, so a failure here points at the comparison and
    // not at the parser.
    std::array<RestrictionBound, 4> bounds;
    double x;
    double y;
    bool allowed;
};

class PointAllowedTest : public ::testing::TestWithParam<AllowedCase> {};

// A point passes only if it meets the condition of each used slot. XPassesButYFails shows this: at
// (1, 1) the condition x<3 holds, but y<0 does not, so the point is refused.
TEST_P(PointAllowedTest, TestsEverySlot) {
    Restriction r;
    r.bounds = GetParam().bounds;
    EXPECT_EQ(PointAllowed(r, GetParam().x, GetParam().y), GetParam().allowed);
}

// The rows at a bound separate the strict codes from the inclusive ones: at x=3, code 2 with bound
// 3 refuses and code 3 accepts. In SinglePrecisionLess the bound 1.00000001 rounds to 1 as a
// single, so 1<1 is tested and fails, although the doubles would pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointAllowedTest,
    ::testing::Values(
        AllowedCase{"Unrestricted", {none, none, none, none}, 1e30, -1e30, true},
        AllowedCase{"EqualPasses", {slot(1, 3), none, none, none}, 3, 0, true},
        AllowedCase{"EqualFails", {slot(1, 3), none, none, none}, 3.01, 0, false},
        AllowedCase{"LessAtBoundFails", {slot(2, 3), none, none, none}, 3, 0, false},
        AllowedCase{"LessEqualAtBoundPasses", {slot(3, 3), none, none, none}, 3, 0, true},
        AllowedCase{"GreaterAtBoundFails", {none, slot(4, 0), none, none}, 0, 5, false},
        AllowedCase{"GreaterPasses", {none, slot(4, 0), none, none}, 0.001, 5, true},
        AllowedCase{"GreaterEqualAtBoundPasses", {none, slot(5, 0), none, none}, 0, 5, true},
        AllowedCase{"YSlotsTestY", {none, none, slot(2, 5), slot(4, -1)}, 100, 4, true},
        AllowedCase{"YUpperFails", {none, none, slot(2, 5), slot(4, -1)}, 0, 5, false},
        AllowedCase{"YLowerFails", {none, none, slot(2, 5), slot(4, -1)}, 0, -1, false},
        AllowedCase{"XPassesButYFails", {slot(2, 3), none, slot(2, 0), none}, 1, 1, false},
        // Compared as singles: 0.1 as a double differs from 0.1 as a single, but not after both
        // are rounded to single precision.
        AllowedCase{"SinglePrecisionEqual",
                    {slot(1, 0.1), none, none, none},
                    static_cast<double>(0.1f),
                    0,
                    true},
        AllowedCase{"SinglePrecisionLess", {slot(2, 1.00000001), none, none, none}, 1.0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curv
