/*
 * Checks the conversion between code page 437 bytes and Unicode in both directions, for single
 * characters and for whole strings. Glyph rows go through all four conversions, and a round trip
 * then covers the full byte range. The reject rows hold text that must give no result at all, and
 * a separate group calls the UTF-8 decoder directly, because there the reported length is what
 * tells malformed input from a character the page lacks.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "engine/Cp437.h"
#include "engine/Engine.h"

namespace curv {
namespace {

struct GlyphCase {
    const char* name;
    char byte;
    const char* utf8;
    char32_t codePoint;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const GlyphCase& c, std::ostream* os) {
    *os << c.name;
}

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, MapBothWays) {
    const GlyphCase& c = GetParam();
    // Where char is signed, a glyph above 0x7F is negative: √ is 0xFB, so -5 as a char and 251
    // after the cast.
    const auto byte = static_cast<unsigned char>(c.byte);
    EXPECT_EQ(cp437::toUnicode(byte), c.codePoint);
    EXPECT_EQ(cp437::fromUnicode(c.codePoint), std::optional<unsigned char>(byte));
    EXPECT_EQ(cp437::toUtf8(std::string(1, c.byte)), c.utf8);
    EXPECT_EQ(cp437::fromUtf8(c.utf8), std::optional<std::string>(std::string(1, c.byte)));
}

INSTANTIATE_TEST_SUITE_P(Engine, Glyphs,
                         ::testing::Values(GlyphCase{"Root", glyph::Root, "√", U'√'},
                                           GlyphCase{"Square", glyph::Square, "²", U'²'},
                                           GlyphCase{"PlusMinus", glyph::PlusMinus, "±", U'±'},
                                           GlyphCase{"Pi", glyph::Pi, "π", U'π'},
                                           GlyphCase{"LessEq", glyph::LessEq, "≤", U'≤'},
                                           GlyphCase{"GreaterEq", glyph::GreaterEq, "≥", U'≥'},
                                           GlyphCase{"Theta", glyph::Theta, "Θ", U'Θ'},
                                           GlyphCase{"Ascii", 'x', "x", U'x'}),
                         [](const auto& info) { return std::string(info.param.name); });

// The round trip can only succeed if toUtf8 gives each of the 256 bytes a character of its own.
// Byte 0 is included, so both conversions must go by the string's length and not stop at a NUL.
TEST(Cp437, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(cp437::fromUtf8(cp437::toUtf8(all)), std::optional<std::string>(all));
}

struct RejectCase {
    const char* name;
    std::string utf8;
};

// Shown by GoogleTest for a failing row.
void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp437Rejects : public ::testing::TestWithParam<RejectCase> {};

// One bad character refuses the whole text, even where the rest converts, as with the 2 in "2€".
// The overlong rows spell characters the page does have: C0 AF carries the bits of '/', and F0 82
// 88 9A those of U+221A (√), so they must fail for their form alone.
TEST_P(Cp437Rejects, TextItCannotHold) {
    EXPECT_EQ(cp437::fromUtf8(GetParam().utf8), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Engine, Cp437Rejects,
                         ::testing::Values(RejectCase{"EuroSign", "2€"},
                                           RejectCase{"Emoji", "x\xF0\x9F\x98\x80"},
                                           RejectCase{"TruncatedSequence", "x\xE2\x88"},
                                           RejectCase{"StrayContinuation", "\x80"},
                                           RejectCase{"BadContinuation", "\xC3("},
                                           RejectCase{"OverlongSlash", "\xC0\xAF"},
                                           RejectCase{"OverlongRoot", "\xF0\x82\x88\x9A"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sequences of the right shape that name no character: the decoder gives no length for them, so
// callers report invalid UTF-8 rather than an unknown character.
class Utf8NoCharacter : public ::testing::TestWithParam<RejectCase> {};

TEST_P(Utf8NoCharacter, IsNotValidUtf8) {
    // Starts at a value no sequence has, so the 0 expected below must have been written by the
    // decoder.
    std::size_t length = 99;
    cp437::decodeUtf8(GetParam().utf8, length);
    EXPECT_EQ(length, 0u);
}

INSTANTIATE_TEST_SUITE_P(Engine, Utf8NoCharacter,
                         ::testing::Values(RejectCase{"FirstSurrogate", "\xED\xA0\x80"},
                                           RejectCase{"LastSurrogate", "\xED\xBF\xBF"},
                                           RejectCase{"PastLastCodePoint", "\xF4\x90\x80\x80"},
                                           RejectCase{"LeadF5", "\xF5\x80\x80\x80"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The nearest valid neighbours of the refused ranges: U+D7FF and U+E000 enclose the surrogates,
// and U+10FFFF is the last code point. A range check that is off by one fails here.
TEST(Cp437, LastCodePointsAroundSurrogatesDecode) {
    std::size_t length = 0;
    EXPECT_EQ(cp437::decodeUtf8("\xED\x9F\xBF", length), U'\uD7FF');
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(cp437::decodeUtf8("\xEE\x80\x80", length), U'\uE000');
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(cp437::decodeUtf8("\xF4\x8F\xBF\xBF", length), U'\U0010FFFF');
    EXPECT_EQ(length, 4u);
}

TEST(Cp437, MixedTextConverts) {
    // 16 bytes of UTF-8 become 12, one for each character. The expected text starts from a
    // std::string because adding a char to a bare literal would move the pointer instead of
    // appending.
    EXPECT_EQ(cp437::fromUtf8("y=√(4-x²)+2π"),
              std::optional<std::string>(std::string("y=") + glyph::Root + "(4-x" + glyph::Square +
                                         ")+2" + glyph::Pi));
    EXPECT_EQ(cp437::fromUnicode(U'€'), std::nullopt);
}

}  // namespace
}  // namespace curv
