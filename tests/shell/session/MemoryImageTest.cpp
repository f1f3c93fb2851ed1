/*
 * Tests the memory image byte by byte: a signature and a header of fixed fields, then the equation
 * list, the calculator block and the solver block. The small get and put helpers work on raw
 * offsets, so the layout is checked without trusting the code's own encoder. The writer's results
 * go to the reader for round trips, and damaged files are made by changing or cutting a sound one.
 * Block positions in the header count from 1, while the offsets used by the helpers count from 0,
 * a difference that runs through all the expected numbers.
 */
#include "shell/session/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace curv {
namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first. The two bytes are joined as an int and the cast restores the sign, so FF FF
// becomes 65535 and then -1. Here and below, at() throws on an offset outside the file instead of
// reading past it.
std::int16_t i16At(const Bytes& b, std::size_t off) {
    return static_cast<std::int16_t>(b.at(off) | (b.at(off + 1) << 8));
}
std::int32_t i32At(const Bytes& b, std::size_t off) {
    // Gathered in an unsigned value so that the top byte can be shifted into bit 31 without
    // overflowing a signed integer.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(b.at(off + i)) << (8 * i);
    return static_cast<std::int32_t>(v);
}
double dAt(const Bytes& b, std::size_t off) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= std::uint64_t(b.at(off + i)) << (8 * i);
    // The bits are taken over as they are, so a value can be compared exactly, with no tolerance.
    return std::bit_cast<double>(v);
}
// Also takes negative values: masking gives the low eight bits of the two's complement form, so -1
// is stored as FF FF and 300 as 2C 01.
void putI16(Bytes& b, std::size_t off, std::int16_t v) {
    b.at(off) = static_cast<unsigned char>(v & 0xFF);
    b.at(off + 1) = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void putI32(Bytes& b, std::size_t off, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(off + i) = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
void putD(Bytes& b, std::size_t off, double d) {
    const auto v = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        b.at(off + i) = static_cast<unsigned char>(v >> (8 * i));
}

// A state that uses every field with values that differ from the defaults, glyphs included.
MemoryImage fullImage() {
    MemoryImage m;
    // The list is one text that keeps its own CR LF line breaks, unlike the two other blocks,
    // which are joined from entries. The glyphs are single code page 437 bytes, which makes this
    // text 35 bytes long.
    m.eqnList = "y=\xFB(4-x\xFD)\r\n'circle\r\nr=2,0\xF3\xE9\xF3\xE3\r\ny=\xF1x";
    m.calcInput = "2\xE3+1";
    // Holds empty lines in the middle and at the end, which a careless split or join would lose.
    // The first literal is split so that the 9 does not become part of the hex escape.
    m.history = {
        "Eqn: \xFB"
        "9",
        "Ans: 3",
        "",
        "comment \xF2",
        "Eqn: 1/0",
        "Ans: undefined",
        ""};
    // Selects "comment \xF2", counting from 0. The value differs from varListIndex below, so
    // mixing up the two index fields would show.
    m.historyIndex = 3;
    m.solverInput = "4";
    m.varList = {"EQN:a*b=c", "a=2", "b=", "c=6"};
    m.varListIndex = 2;
    m.degree = false;
    m.showWork = true;
    m.eqnAcc = -12;
    m.range = {-3.5, 7.25, 0.5, -1e-7, 2e20, 0.25, -180, 1e3, 2.5};
    m.showCoord = false;
    m.graphAcc = 300;
    return m;
}

TEST(MemoryImageLayout, HeaderFieldsAtTheirOffsets) {
    const MemoryImage m = fullImage();
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    const Bytes& b = w.bytes;
    ASSERT_GE(b.size(), kMemoryHeaderSize);

    EXPECT_EQ(std::string(b.begin(), b.begin() + 22), std::string("Curvimetry Save File\r\x1b"));
    const auto eqnLen = static_cast<std::int16_t>(m.eqnList.size());
    // The input comes first, then the history lines, and each of these ends in a carriage return.
    // An empty line is therefore a lone carriage return, as the two doubled ones here show.
    const std::string calcBlock =
        "2\xE3+1\rEqn: \xFB"
        "9\rAns: 3\r\rcomment \xF2\rEqn: 1/0\rAns: undefined\r\r";
    const std::string solverBlock = "4\rEQN:a*b=c\ra=2\rb=\rc=6\r";
    // The size in bytes picks the helper that reads the field, so one table can cover fields of
    // three widths.
    struct Field {
        const char* name;
        std::size_t offset;
        long expected;
        int size;
    };
    // The fields are packed without padding, so an offset is the one before plus its size: 42+2 =
    // 44, 44+2 = 46. Nine doubles fill 48 to 119, and the last field ends at 131+2 = 133, the
    // header's size. Positions count from 1, so the first block is at 134. With lengths of 35 and
    // 56 the next ones are at 134+35 = 169 and 169+56 = 225.
    const Field ints[] = {
        {"Version", 22, 1, 2},
        {"EqnListLen", 24, eqnLen, 2},
        {"EqnListPos", 26, 134, 4},
        {"CalcLen", 30, static_cast<long>(calcBlock.size()), 2},
        {"CalcPos", 32, 134 + eqnLen, 4},
        {"SpareLen", 36, 0, 2},
        {"SparePos", 38, 0, 4},
        {"TrigMode", 42, 0, 2},
        {"ShowWork", 44, 1, 2},
        {"EqnAcc", 46, -12, 2},
        {"ShowCoord", 120, 0, 1},
        {"GraphAcc", 121, 300, 2},
        {"SolverPos", 123, 134 + eqnLen + static_cast<long>(calcBlock.size()), 4},
        {"SolverLen", 127, static_cast<long>(solverBlock.size()), 2},
        {"VarListIndex", 129, 2, 2},
        {"TextWindowIndex", 131, 3, 2},
    };
    for (const Field& f : ints) {
        SCOPED_TRACE(f.name);
        // A one-byte field is read without a sign, the wider ones with it.
        const long got = f.size == 1   ? b.at(f.offset)
                         : f.size == 2 ? i16At(b, f.offset)
                                       : i32At(b, f.offset);
        EXPECT_EQ(got, f.expected);
    }
    const struct {
        const char* name;
        std::size_t offset;
        double expected;
    } doubles[] = {{"xMin", 48, -3.5},  {"xMax", 56, 7.25}, {"xScl", 64, 0.5},
                   {"yMin", 72, -1e-7}, {"yMax", 80, 2e20}, {"yScl", 88, 0.25},
                   {"tMin", 96, -180},  {"tMax", 104, 1e3}, {"tStep", 112, 2.5}};
    for (const auto& f : doubles) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(dAt(b, f.offset), f.expected);
    }

    // The blocks follow the header directly, in order, and nothing follows them.
    const std::string body(b.begin() + kMemoryHeaderSize, b.end());
    // A gap between the blocks or a byte after the last would make this comparison fail, even if
    // the positions in the header agreed with it.
    EXPECT_EQ(body, m.eqnList + calcBlock + solverBlock);
}

TEST(MemoryImageLayout, DoublesAreLittleEndianIeee) {
    MemoryImage m;
    m.range.xMin = 1.0;   // 3F F0 00 00 00 00 00 00
    m.range.xMax = -2.0;  // C0 00 00 00 00 00 00 00
    const Bytes b = writeMemoryImage(m).bytes;
    const Bytes xMin(b.begin() + 48, b.begin() + 56);
    const Bytes xMax(b.begin() + 56, b.begin() + 64);
    // The bytes written out in the comments above, in reverse: the sign and exponent lie in the
    // last byte of the field.
    EXPECT_EQ(xMin, (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(xMax, (Bytes{0, 0, 0, 0, 0, 0, 0, 0xC0}));
    // A 16-bit field is low byte first: GraphAcc 55 at 121.
    EXPECT_EQ(b.at(121), 55);
    EXPECT_EQ(b.at(122), 0);
}

TEST(MemoryImageLayout, EmptyStateIs135Bytes) {
    MemoryImage m;
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    // The header's 133 bytes and one carriage return for each of the two blocks that hold an input
    // line. The empty equation list adds nothing.
    EXPECT_EQ(w.bytes.size(), 135u);
    EXPECT_EQ(i16At(w.bytes, 24), 0);     // EqnListLen
    EXPECT_EQ(i32At(w.bytes, 26), 134);   // EqnListPos
    EXPECT_EQ(i16At(w.bytes, 30), 1);     // CalcLen
    // Equal to EqnListPos, as a list of length 0 takes no room and the next block starts at the
    // same place.
    EXPECT_EQ(i32At(w.bytes, 32), 134);   // CalcPos
    EXPECT_EQ(i32At(w.bytes, 123), 135);  // SolverPos
    EXPECT_EQ(i16At(w.bytes, 127), 1);    // SolverLen
    // Offset 133 is position 134, the calculator block's only byte. The solver block's only byte
    // follows it.
    EXPECT_EQ(w.bytes.at(133), '\r');
    EXPECT_EQ(w.bytes.at(134), '\r');
}

TEST(MemoryImageLayout, FreshStartIs145Bytes) {
    MemoryImage m;
    m.varList = {"EQN:", "eqn="};
    const MemoryWriteResult w = writeMemoryImage(m);
    // 133 for the header, 1 for the empty calculator block and 1+5+5 = 11 for the solver block,
    // whose empty input is followed by two entries.
    EXPECT_EQ(w.bytes.size(), 145u);
    EXPECT_EQ(std::string(w.bytes.begin() + 134, w.bytes.end()), "\rEQN:\reqn=\r");
}

// The signature's first and last byte lie in one object, however a compiler lays out string
// literals (an address-sanitizing build does not merge them), and every image begins with it.
TEST(MemoryImageLayout, SignatureIsOneRangeOfOneArray) {
    // Taking the address of the element turns the view's iterator into a plain pointer, whatever
    // type the library uses for iterators. The last one is reached from end() minus one, as end()
    // itself must not be dereferenced.
    const char* first = &*kMemorySignature.begin();
    const char* last = &*(kMemorySignature.end() - 1);
    EXPECT_EQ(first, kMemorySignatureBytes);
    EXPECT_EQ(last, kMemorySignatureBytes + 21);
    EXPECT_EQ(kMemorySignature.end() - kMemorySignature.begin(), 22);
    EXPECT_EQ(sizeof(kMemorySignatureBytes), 23u);  // and the literal's terminating zero
    const MemoryWriteResult w = writeMemoryImage(MemoryImage{});
    ASSERT_GE(w.bytes.size(), kMemorySignature.size());
    EXPECT_EQ(std::string(w.bytes.begin(), w.bytes.begin() + 22), std::string(kMemorySignature));
    EXPECT_EQ(w.bytes[21], '\x1b');
}

TEST(MemoryImageLayout, HeaderEncodeDecodeRoundTrip) {
    // The values are chosen for the codec, not for the program: both ends of the 16-bit range,
    // negative positions and a version no writer here produces. Encoding and decoding must pass
    // them through without judging them.
    MemoryImageHeader h;
    std::copy(kMemorySignature.begin(), kMemorySignature.end(), h.signature.begin());
    h.version = -2;
    h.eqnListLen = 32767;
    h.eqnListPos = -5;
    h.calcLen = -32768;
    h.calcPos = 0x12345678;
    h.spareLen = 7;
    h.sparePos = 9;
    h.trigMode = 3;
    h.showWork = 2;
    h.eqnAcc = -1;
    // Negative zero compares equal to zero, so its return is checked below by the sign bit.
    h.xMin = -0.0;
    h.tStep = 1e-300;
    // The largest value of one unsigned byte. Read as a signed one it would come back as -1.
    h.showCoord = 255;
    h.graphAcc = 12345;
    h.solverPos = -1;
    h.solverLen = 300;
    h.varListIndex = -1;
    h.textWindowIndex = 32000;
    const auto bytes = encodeMemoryHeader(h);
    const MemoryImageHeader back = decodeMemoryHeader(bytes);
    EXPECT_EQ(back.signature, h.signature);
    EXPECT_EQ(back.version, h.version);
    EXPECT_EQ(back.eqnListLen, h.eqnListLen);
    EXPECT_EQ(back.eqnListPos, h.eqnListPos);
    EXPECT_EQ(back.calcLen, h.calcLen);
    EXPECT_EQ(back.calcPos, h.calcPos);
    EXPECT_EQ(back.spareLen, h.spareLen);
    EXPECT_EQ(back.sparePos, h.sparePos);
    EXPECT_EQ(back.trigMode, h.trigMode);
    EXPECT_EQ(back.showWork, h.showWork);
    EXPECT_EQ(back.eqnAcc, h.eqnAcc);
    EXPECT_TRUE(std::signbit(back.xMin));
    EXPECT_EQ(back.tStep, h.tStep);
    EXPECT_EQ(back.showCoord, h.showCoord);
    EXPECT_EQ(back.graphAcc, h.graphAcc);
    EXPECT_EQ(back.solverPos, h.solverPos);
    EXPECT_EQ(back.solverLen, h.solverLen);
    EXPECT_EQ(back.varListIndex, h.varListIndex);
    EXPECT_EQ(back.textWindowIndex, h.textWindowIndex);
    // A round trip alone would also pass if encoder and decoder shared the same wrong offset or
    // byte order. This check ties calcPos to its real place, offset 32, low byte first.
    EXPECT_EQ(i32At(Bytes(bytes.begin(), bytes.end()), 32), 0x12345678);
}

TEST(MemoryImageRoundTrip, FullStateComesBack) {
    const MemoryImage m = fullImage();
    const Bytes b = writeMemoryImage(m).bytes;
    const LoadedMemoryImage r = readMemoryImage(b);
    // The loaded fields are optional: one that the file did not give stays unset, so a stored 0 or
    // false can be told from a missing value.
    ASSERT_TRUE(r.version);
    EXPECT_EQ(*r.version, 1);
    EXPECT_EQ(r.eqnList, m.eqnList);
    EXPECT_TRUE(r.calcRead);
    EXPECT_EQ(r.calcInput, m.calcInput);
    EXPECT_EQ(r.history, m.history);
    // The writer's degree flag comes back as a number: false as 0, and true as 1 in the next test.
    EXPECT_EQ(r.trigMode, 0);
    EXPECT_EQ(r.showWork, true);
    EXPECT_EQ(r.eqnAcc, -12);
    EXPECT_EQ(r.xMin, -3.5);
    EXPECT_EQ(r.xMax, 7.25);
    EXPECT_EQ(r.xScl, 0.5);
    EXPECT_EQ(r.yMin, -1e-7);
    EXPECT_EQ(r.yMax, 2e20);
    EXPECT_EQ(r.yScl, 0.25);
    EXPECT_EQ(r.tMin, -180);
    EXPECT_EQ(r.tMax, 1e3);
    EXPECT_EQ(r.tStep, 2.5);
    EXPECT_EQ(r.showCoord, false);
    EXPECT_EQ(r.graphAcc, 300);
    EXPECT_TRUE(r.solverRead);
    EXPECT_EQ(r.solverInput, m.solverInput);
    EXPECT_EQ(r.varList, m.varList);
    EXPECT_EQ(r.textWindowIndex, 3);
    EXPECT_EQ(r.varListIndex, 2);
}

TEST(MemoryImageRoundTrip, DefaultsComeBackAsDegreeAndShownCoordinates) {
    const LoadedMemoryImage r = readMemoryImage(writeMemoryImage(MemoryImage{}).bytes);
    EXPECT_EQ(r.trigMode, 1);
    EXPECT_EQ(r.showWork, false);
    EXPECT_EQ(r.showCoord, true);
    EXPECT_EQ(r.eqnAcc, 75);
    EXPECT_EQ(r.graphAcc, 55);
    EXPECT_EQ(r.calcInput, "");
    // A block of a single carriage return holds an empty input and no lines, not one empty history
    // line.
    EXPECT_TRUE(r.history.empty());
    // With nothing selected the stored index is -1, since 0 would mean the first line.
    EXPECT_EQ(r.textWindowIndex, -1);
    EXPECT_EQ(r.varListIndex, -1);
}

TEST(MemoryImageRoundTrip, OldTailBeyondTheLastBlockIsIgnored) {
    const MemoryImage m = fullImage();
    Bytes b = writeMemoryImage(m).bytes;
    // A second image with the same header layout but a history of 50 lines of 14 characters. Its
    // end stands in for what a longer save would leave behind a shorter one.
    const Bytes longer = writeMemoryImage([] {
                             MemoryImage big = fullImage();
                             big.history.assign(50, "Ans: 123456789");
                             return big;
                         }())
                             .bytes;
    ASSERT_GT(longer.size(), b.size());
    // Takes up the longer image where the short one ends. The reader must go by the positions and
    // lengths in the header, not by the size of the file.
    b.insert(b.end(), longer.begin() + static_cast<long>(b.size()), longer.end());
    const LoadedMemoryImage r = readMemoryImage(b);
    EXPECT_EQ(r.history, m.history);
    EXPECT_EQ(r.varList, m.varList);
    EXPECT_EQ(r.eqnList, m.eqnList);
}

// Only a file that begins with the signature is read; anything else gives nothing at all.
struct SignatureCase {
    const char* name;
    std::function<Bytes()> file;
    // True where the bytes rule out an image. A file that merely stops early inside the signature
    // is not foreign.
    bool foreign;
};

// Lets GoogleTest name a failing case in its message instead of dumping the bytes of the struct.
// The other case types below have the same helper.
void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.name;
}

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, OnlyImagesAreRead) {
    const Bytes b = GetParam().file();
    const LoadedMemoryImage r = readMemoryImage(b);
    EXPECT_EQ(r.foreign, GetParam().foreign);
    if (r.foreign) {
        // A foreign file must not fill a single field, or a load could mix its bytes into the
        // running state.
        EXPECT_FALSE(r.version);
        EXPECT_FALSE(r.eqnList);
        EXPECT_FALSE(r.calcRead);
        EXPECT_FALSE(r.showWork);
        EXPECT_FALSE(r.eqnAcc);
        EXPECT_FALSE(r.xScl);
        EXPECT_FALSE(r.graphAcc);
        EXPECT_FALSE(r.solverRead);
        EXPECT_FALSE(r.textWindowIndex);
    }
}

// Works on its own copy of the image. The replacement must not be longer than the image, as the
// copy does not resize it, and bytes after the replacement keep their values.
Bytes withFirstBytes(Bytes b, std::string_view first) {
    std::memcpy(b.data(), first.data(), first.size());
    return b;
}

// The seed is fixed by the caller, so the same bytes come back on each run and a failure can be
// repeated.
Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b)
        c = static_cast<unsigned char>(rng());
    return b;
}

// The first replacement is 22 characters long and covers the whole signature. The second changes
// just the final byte, the third just the first letter's case. The single byte x is foreign
// because it differs from the first byte of the signature, whereas the 12-byte and the empty file
// contradict nothing and so are not.
INSTANTIATE_TEST_SUITE_P(
    MemoryImage, SignatureTest,
    ::testing::Values(SignatureCase{"WrittenImage",
                                    [] { return writeMemoryImage(fullImage()).bytes; }, false},
                      SignatureCase{"OtherSignatureOnASoundHeader",
                                    [] {
                                        return withFirstBytes(writeMemoryImage(fullImage()).bytes,
                                                              "Some Other File Format");
                                    },
                                    true},
                      SignatureCase{"EscapeMissing",
                                    [] {
                                        return withFirstBytes(writeMemoryImage(fullImage()).bytes,
                                                              "Curvimetry Save File\r ");
                                    },
                                    true},
                      SignatureCase{"LowerCaseSignature",
                                    [] {
                                        return withFirstBytes(writeMemoryImage(fullImage()).bytes,
                                                              "curvimetry save file");
                                    },
                                    true},
                      SignatureCase{"RandomBytes", [] { return randomBytes(2000, 7); }, true},
                      SignatureCase{"OneForeignByte", [] { return Bytes{'x'}; }, true},
                      SignatureCase{"TextFile",
                                    [] {
                                        const std::string t = "y=x^2\n";
                                        return Bytes(t.begin(), t.end());
                                    },
                                    true},
                      SignatureCase{"ImageCutInsideItsSignature",
                                    [] {
                                        Bytes b = writeMemoryImage(fullImage()).bytes;
                                        b.resize(12);
                                        return b;
                                    },
                                    false},
                      SignatureCase{"EmptyFile", [] { return Bytes{}; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    std::string block;
    // Unset if the block has no carriage return at all, which is not the same as an empty input
    // line.
    std::optional<std::string> first;
    std::vector<std::string> rest;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitBlockTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBlockTest, Splits) {
    const SplitBlock s = splitMemoryBlock(GetParam().block);
    EXPECT_EQ(s.first, GetParam().first);
    EXPECT_EQ(s.rest, GetParam().rest);
}

// A carriage return ends an entry; it does not separate two. So "in\ra\r\rb\r" gives the input
// "in" and the entries "a", "" and "b", with no empty one after the last. Text after the last
// carriage return is an entry cut short and is dropped. A line feed is ordinary text here.
INSTANTIATE_TEST_SUITE_P(
    MemoryImage, SplitBlockTest,
    ::testing::Values(SplitCase{"Empty", "", std::nullopt, {}},
                      SplitCase{"NoCarriageReturn", "abc", std::nullopt, {}},
                      SplitCase{"OnlyInput", "abc\r", "abc", {}},
                      SplitCase{"EmptyInput", "\r", "", {}},
                      SplitCase{"Entries", "in\ra\r\rb\r", "in", {"a", "", "b"}},
                      SplitCase{"TextAfterLastDropped", "in\ra\rtail", "in", {"a"}},
                      SplitCase{"LineFeedStaysInText", "a\nb\rc\r", "a\nb", {"c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryImageBlocks, JoinIsTheInverseOfSplit) {
    // An empty entry in the middle must survive both ways. The inverse holds as long as no entry
    // has a carriage return in it, since that byte would end the entry early.
    const std::vector<std::string> entries = {"EQN:x", "",
                                              "x=\xFB"
                                              "2"};
    const std::string block = joinMemoryBlock("in", entries);
    EXPECT_EQ(block,
              "in\rEQN:x\r\rx=\xFB"
              "2\r");
    const SplitBlock s = splitMemoryBlock(block);
    EXPECT_EQ(s.first, "in");
    EXPECT_EQ(s.rest, entries);
}

struct AccuracyCase {
    const char* name;
    double value;
    std::int16_t stored;
};

void PrintTo(const AccuracyCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredAccuracyTest : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(StoredAccuracyTest, RoundsAndClamps) {
    EXPECT_EQ(storedAccuracy(GetParam().value), GetParam().stored);
}

// Ties go to the even neighbour: 74.5 becomes 74, 75.5 becomes 76 and -2.5 becomes -2. Values
// outside the 16-bit range stop at its ends instead of wrapping, so 32768 is stored as 32767 and
// not as -32768, and infinity is held the same way. Not-a-number has no nearest value and is
// stored as 0.
INSTANTIATE_TEST_SUITE_P(
    MemoryImage, StoredAccuracyTest,
    ::testing::Values(
        AccuracyCase{"Whole", 75, 75}, AccuracyCase{"Up", 74.6, 75}, AccuracyCase{"Down", 74.4, 74},
        AccuracyCase{"HalfToEvenDown", 74.5, 74}, AccuracyCase{"HalfToEvenUp", 75.5, 76},
        AccuracyCase{"NegativeHalf", -2.5, -2}, AccuracyCase{"Max", 32767, 32767},
        AccuracyCase{"AboveMax", 32768, 32767}, AccuracyCase{"HugeClamped", 1e300, 32767},
        AccuracyCase{"Min", -32768, -32768}, AccuracyCase{"BelowMin", -40000, -32768},
        AccuracyCase{"Infinity", HUGE_VAL, 32767}, AccuracyCase{"NotANumber", std::nan(""), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- limits -------------------------------------------------------------------------------------

TEST(MemoryImageLimits, EquationListAtTheLimitFits) {
    MemoryImage m;
    m.eqnList.assign(kMemoryBlockLimit, 'y');
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    // The longest length a signed 16-bit field can hold. One more would come out negative, which
    // is why the limit lies here.
    EXPECT_EQ(i16At(w.bytes, 24), 32767);
    EXPECT_EQ(readMemoryImage(w.bytes).eqnList, m.eqnList);
}

// Nothing in these blocks may be left out, so one that is too long fails the whole save. Each case
// is over by exactly one byte, and the test for its neighbour at the limit must still succeed.
TEST(MemoryImageLimits, BlocksThatCannotFitFailTheImage) {
    struct Case {
        const char* name;
        MemoryImage image;
        MemoryWriteError error;
    };
    MemoryImage eqn;
    eqn.eqnList.assign(kMemoryBlockLimit + 1, 'y');
    MemoryImage calc;
    calc.calcInput.assign(kMemoryBlockLimit, '1');  // with its carriage return: one too many
    MemoryImage solver;
    solver.solverInput.assign(kMemoryBlockLimit - 3, 'a');
    solver.varList = {"b="};  // 32764 + 1 + 2 + 1 = 32768
    const Case cases[] = {{"EquationList", eqn, MemoryWriteError::EquationListTooLong},
                          {"CalcInput", calc, MemoryWriteError::CalcInputTooLong},
                          {"Solver", solver, MemoryWriteError::SolverTooLong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryWriteResult w = writeMemoryImage(c.image);
        EXPECT_EQ(w.error, c.error);
        // On an error the result holds no bytes, so a half-made image cannot be written by
        // mistake.
        EXPECT_TRUE(w.bytes.empty());
    }
}

TEST(MemoryImageLimits, SolverBlockAtTheLimitFits) {
    MemoryImage m;
    // One byte less than in the failing case above: 32763 + 1 + 2 + 1 = 32767.
    m.solverInput.assign(kMemoryBlockLimit - 4, 'a');
    m.varList = {"b="};
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    EXPECT_EQ(i16At(w.bytes, 127), 32767);
    EXPECT_EQ(readMemoryImage(w.bytes).varList, m.varList);
}

TEST(MemoryImageLimits, CalculatorBlockDropsOldestHistoryLinesWhole) {
    MemoryImage m;
    m.calcInput = "1+1";  // 4 bytes with its carriage return
    // 400 lines of 99 characters: 100 bytes each with the carriage return.
    for (int i = 0; i < 400; ++i) {
        // The number at the start makes each line different, so the test can tell which lines were
        // kept. The dots then fill it up to a fixed length.
        std::string line = "Ans: " + std::to_string(i);
        line.resize(99, '.');
        m.history.push_back(line);
    }
    m.historyIndex = 399;  // the newest line
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    // 4 + 327 * 100 = 32704 fits, one more line would make 32804.
    EXPECT_EQ(w.droppedHistoryLines, 400 - 327);
    EXPECT_EQ(i16At(w.bytes, 30), 32704);
    const LoadedMemoryImage r = readMemoryImage(w.bytes);
    ASSERT_EQ(r.history.size(), 327u);
    EXPECT_EQ(r.history.front(), m.history[73]);
    EXPECT_EQ(r.history.back(), m.history.back());
    EXPECT_EQ(r.calcInput, "1+1");
    // The index must move with the lines: 399-73 = 326. Stored unchanged, it would point behind
    // the 327 lines in the file.
    EXPECT_EQ(r.textWindowIndex, 326);  // still the newest line
}

TEST(MemoryImageLimits, SelectedHistoryLineThatWasLeftOutSelectsNothing) {
    MemoryImage m;
    m.history.assign(1000, std::string(63, 'h'));  // 64 bytes each
    // Selects the oldest line, which is the first to go when the history does not fit.
    m.historyIndex = 0;
    m.history[0] = "oldest";
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    EXPECT_EQ(w.droppedHistoryLines, 1000 - 511);  // 1 + 511 * 64 = 32705
    // Moving the index along would give 0-489, a meaningless negative number, and keeping 0 would
    // select another line. So the selection is cleared.
    EXPECT_EQ(i16At(w.bytes, 131), -1);
}

TEST(MemoryImageLimits, HistoryThatFitsIsKeptWhole) {
    MemoryImage m;
    m.calcInput = "";
    // Fills the block to its last byte, so a limit check that is off by one would drop this line.
    m.history = {std::string(32765, 'z')};  // 1 + 32765 + 1 = 32767
    const MemoryWriteResult w = writeMemoryImage(m);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    EXPECT_EQ(w.droppedHistoryLines, 0);
    EXPECT_EQ(readMemoryImage(w.bytes).history, m.history);
}

// --- hand-made and damaged files ----------------------------------------------------------------

// A header of the earlier format: equation list and calculator page share one block.
Bytes versionZeroFile(const std::string& calcBlock) {
    Bytes b(kMemoryHeaderSize, 0);
    std::memcpy(b.data(), kMemorySignature.data(), kMemorySignature.size());
    putI16(b, 22, 0);
    // Together with position 1 below, this would yield the signature and part of the header as
    // text. A reader that wrongly used these fields would thus be noticed.
    putI16(b, 24, 99);  // an equation list block that the old format does not use
    putI32(b, 26, 1);
    putI16(b, 30, static_cast<std::int16_t>(calcBlock.size()));
    // Position 134 is the first byte behind the 133-byte header, where the block is appended at
    // the end of this function.
    putI32(b, 32, 134);
    putI16(b, 42, 1);
    putI16(b, 46, 60);
    putD(b, 48, -5);
    putD(b, 56, 5);
    b[120] = 1;
    putI16(b, 121, 40);
    putI32(b, 123, 1);  // solver block and indices are not read in this format
    putI16(b, 127, 20);
    putI16(b, 129, 2);
    putI16(b, 131, 1);
    b.insert(b.end(), calcBlock.begin(), calcBlock.end());
    return b;
}

TEST(MemoryImageRead, VersionZeroFillsEquationListAndCalculatorFromOneBlock) {
    const std::string block = "y=x\xFD\rAns: 4\r\r";
    const LoadedMemoryImage r = readMemoryImage(versionZeroFile(block));
    EXPECT_EQ(r.version, 0);
    // The one block is read twice: whole as the equation list, and split at its carriage returns
    // as the calculator's input and history. The two carriage returns at the end give one empty
    // history line.
    EXPECT_EQ(r.eqnList, block);
    EXPECT_EQ(r.calcInput, "y=x\xFD");
    EXPECT_EQ(r.history, (std::vector<std::string>{"Ans: 4", ""}));
    EXPECT_EQ(r.eqnAcc, 60);
    EXPECT_EQ(r.xMin, -5.0);
    EXPECT_EQ(r.graphAcc, 40);
    EXPECT_FALSE(r.solverRead);
    EXPECT_FALSE(r.solverInput);
    EXPECT_TRUE(r.varList.empty());
    // The file does hold values at these offsets, 1 and 2, so an unset index shows that the
    // version was looked at first.
    EXPECT_FALSE(r.textWindowIndex);
    EXPECT_FALSE(r.varListIndex);
}

TEST(MemoryImageRead, EmptyFileLoadsNothing) {
    const LoadedMemoryImage r = readMemoryImage(Bytes{});
    EXPECT_FALSE(r.version);
    EXPECT_FALSE(r.eqnList);
    EXPECT_FALSE(r.calcRead);
    EXPECT_FALSE(r.trigMode);
    EXPECT_FALSE(r.xMin);
    EXPECT_FALSE(r.showCoord);
    EXPECT_FALSE(r.solverRead);
}

// A field counts as soon as its last byte is in the file and not before. The version at offset 22
// needs 24 bytes, so it is missing at 23 and there at 24. A block's length and position count
// together.
TEST(MemoryImageRead, HeaderCutShortKeepsOnlyWholeFields) {
    const Bytes full = writeMemoryImage(fullImage()).bytes;
    struct Case {
        std::size_t size;
        bool version, eqnList, calc, trig, xMin, yScl, tStep, showCoord, graphAcc, solver, indices;
    };
    // The sizes lie at or just below the end of a field: 30 ends EqnListPos, 36 ends CalcPos, 55
    // is one short of xMin, 96 ends yScl, 121 ends showCoord and 129 ends SolverLen. With 132
    // bytes the second index lacks its high byte, and then neither index is taken.
    const Case cases[] = {
        {1, false, false, false, false, false, false, false, false, false, false, false},
        {23, false, false, false, false, false, false, false, false, false, false, false},
        {24, true, false, false, false, false, false, false, false, false, false, false},
        {30, true, true, false, false, false, false, false, false, false, false, false},
        {36, true, true, true, false, false, false, false, false, false, false, false},
        {55, true, true, true, true, false, false, false, false, false, false, false},
        {96, true, true, true, true, true, true, false, false, false, false, false},
        {121, true, true, true, true, true, true, true, true, false, false, false},
        {129, true, true, true, true, true, true, true, true, true, true, false},
        {132, true, true, true, true, true, true, true, true, true, true, false},
        {133, true, true, true, true, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes cut(full.begin(), full.begin() + static_cast<long>(c.size));
        const LoadedMemoryImage r = readMemoryImage(cut);
        EXPECT_EQ(r.version.has_value(), c.version);
        EXPECT_EQ(r.eqnList.has_value(), c.eqnList);
        // Tells whether the block's fields were there, not whether any text was found. With 36
        // bytes it is already true, although the block itself is cut off.
        EXPECT_EQ(r.calcRead, c.calc);
        EXPECT_EQ(r.trigMode.has_value(), c.trig);
        EXPECT_EQ(r.xMin.has_value(), c.xMin);
        EXPECT_EQ(r.yScl.has_value(), c.yScl);
        EXPECT_EQ(r.tStep.has_value(), c.tStep);
        EXPECT_EQ(r.showCoord.has_value(), c.showCoord);
        EXPECT_EQ(r.graphAcc.has_value(), c.graphAcc);
        EXPECT_EQ(r.solverRead, c.solver);
        EXPECT_EQ(r.textWindowIndex.has_value(), c.indices);
        // Blocks lie beyond a cut header: they read as empty.
        EXPECT_EQ(r.eqnList.value_or(""), "");
        EXPECT_TRUE(r.history.empty());
        EXPECT_TRUE(r.varList.empty());
    }
}

// The expected fields tell two kinds of nothing apart. An equation list that cannot be reached
// reads as an empty text, while an input line is unset if no carriage return was reached.
struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    std::optional<std::string> eqnList;
    std::optional<std::string> calcInput;
    std::vector<std::string> history;
    std::optional<std::string> solverInput;
    std::vector<std::string> varList;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

// Base file of 151 bytes: equation list "y=x" at 134, calculator "c\rh1\rh2\r" at 137,
// solver "s\rEQN:\r" at 145.
Bytes baseFile() {
    // Header 133, equation list 3, calculator block 2+3+3 = 8 and solver block 2+5 = 7, together
    // 151 bytes.
    MemoryImage m;
    m.eqnList = "y=x";
    m.calcInput = "c";
    m.history = {"h1", "h2"};
    m.solverInput = "s";
    m.varList = {"EQN:"};
    return writeMemoryImage(m).bytes;
}

TEST_P(DamagedFileTest, ReadsWhatIsThere) {
    Bytes b = baseFile();
    // The sizes and offsets in the table below hold for just this layout, so a base file of
    // another size stops the test here.
    ASSERT_EQ(b.size(), 151u);
    GetParam().damage(b);
    const LoadedMemoryImage r = readMemoryImage(b);
    EXPECT_EQ(r.eqnList, GetParam().eqnList);
    EXPECT_EQ(r.calcInput, GetParam().calcInput);
    EXPECT_EQ(r.history, GetParam().history);
    EXPECT_EQ(r.solverInput, GetParam().solverInput);
    EXPECT_EQ(r.varList, GetParam().varList);
}

void truncateTo(Bytes& b, std::size_t n) {
    b.resize(n);
}

// A block cut by the end of the file gives what is left of it. At 149 bytes the solver block is
// "s\rEQN", so the input is read and the unfinished entry dropped. At 142 the calculator block is
// "c\rh1\rh" and keeps h1 alone, while the solver block at 145 is out of reach. At 135 the
// equation list has two of its three bytes.
INSTANTIATE_TEST_SUITE_P(
    MemoryImage, DamagedFileTest,
    ::testing::Values(DamageCase{"Intact", [](Bytes&) {}, "y=x", "c", {"h1", "h2"}, "s", {"EQN:"}},
                      DamageCase{"SolverBlockCutAtEnd",
                                 [](Bytes& b) { truncateTo(b, 149); },
                                 "y=x",
                                 "c",
                                 {"h1", "h2"},
                                 "s",
                                 {}},
                      DamageCase{"CalcBlockCutAtEnd",
                                 [](Bytes& b) { truncateTo(b, 142); },
                                 "y=x",
                                 "c",
                                 {"h1"},
                                 std::nullopt,
                                 {}},
                      DamageCase{"EqnListCutAtEnd",
                                 [](Bytes& b) { truncateTo(b, 135); },
                                 "y=",
                                 std::nullopt,
                                 {},
                                 std::nullopt,
                                 {}},
                      DamageCase{"BlocksBeyondTheEnd",
                                 [](Bytes& b) {
                                     putI32(b, 26, 100000);
                                     putI32(b, 32, 0x7FFFFFFF);
                                     // The file has 151 bytes, so a position of 153 has none to
                                     // read.
                                     putI32(b, 123, 153);
                                 },
                                 "",
                                 std::nullopt,
                                 {},
                                 std::nullopt,
                                 {}},
                      DamageCase{"LengthReachesPastEnd",
                                 [](Bytes& b) {
                                     putI16(b, 24,
                                            32767);  // equation list runs to the end of the file
                                     putI16(b, 127, 32767);
                                 },
                                 "y=xc\rh1\rh2\rs\rEQN:\r",
                                 "c",
                                 {"h1", "h2"},
                                 "s",
                                 {"EQN:"}},
                      DamageCase{"NegativeLengths",
                                 [](Bytes& b) {
                                     // A negative length reads as an empty block. Taken over into
                                     // an unsigned count it would become a huge one instead.
                                     putI16(b, 24, -1);
                                     putI16(b, 30, -32768);
                                     putI16(b, 127, -7);
                                 },
                                 "",
                                 std::nullopt,
                                 {},
                                 std::nullopt,
                                 {}},
                      DamageCase{"ZeroAndNegativePositions",
                                 [](Bytes& b) {
                                     // As positions count from 1, 0 lies before the first byte and
                                     // is as unusable as a negative one.
                                     putI32(b, 26, 0);
                                     putI32(b, 32, -134);
                                     // The smallest 32-bit value. Taking one away from it to get a
                                     // zero-based offset would overflow in 32 bits.
                                     putI32(b, 123, -2147483647 - 1);
                                 },
                                 "",
                                 std::nullopt,
                                 {},
                                 std::nullopt,
                                 {}},
                      DamageCase{"PositionIntoTheHeader",
                                 [](Bytes& b) {
                                     // Position 1 is the file's first byte, so ten bytes from
                                     // there are the first word of the signature. The reader does
                                     // not keep a block from lying inside the header.
                                     putI32(b, 26, 1);
                                     putI16(b, 24, 10);
                                 },
                                 "Curvimetry",
                                 "c",
                                 {"h1", "h2"},
                                 "s",
                                 {"EQN:"}},
                      DamageCase{"LastByteOfFile",
                                 [](Bytes& b) {
                                     // Position 151 is the last byte, the solver block's final
                                     // carriage return. The length is cut to that one byte, which
                                     // reads as an empty input without entries.
                                     putI32(b, 123, 151);
                                     putI16(b, 127, 100);
                                 },
                                 "y=x",
                                 "c",
                                 {"h1", "h2"},
                                 "",
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A header that places a block the reader reads where the file has none is damage; fields that
// the reader does not use for this version are not looked at.
TEST(MemoryImageRead, HeadersThatDoNotFitTheFileAreDamaged) {
    // Damage is a report beside the content, not a refusal: the test above reads what it can from
    // the same kinds of file. A block fits if position-1+length is not more than the file's size.
    // For the solver block, 144+7 = 151 fits and 144+8 = 152 does not.
    struct Case {
        const char* name;
        std::function<Bytes()> file;
        bool damaged;
    };
    const auto damaged = [](std::function<void(Bytes&)> change) {
        // The returned function holds its own copy of the change, because it is called later,
        // after this lambda's parameter is gone.
        return [change] {
            Bytes b = baseFile();
            change(b);
            return b;
        };
    };
    const Case cases[] = {
        {"intact", baseFile, false},
        {"negative CalcLen", damaged([](Bytes& b) { putI16(b, 30, -1); }), true},
        {"negative EqnListLen", damaged([](Bytes& b) { putI16(b, 24, -32768); }), true},
        {"negative SolverLen", damaged([](Bytes& b) { putI16(b, 127, -7); }), true},
        {"negative CalcPos", damaged([](Bytes& b) { putI32(b, 32, -134); }), true},
        {"negative EqnListPos", damaged([](Bytes& b) { putI32(b, 26, -2147483647 - 1); }), true},
        {"EqnListPos 0", damaged([](Bytes& b) { putI32(b, 26, 0); }), true},
        {"CalcPos past the end", damaged([](Bytes& b) { putI32(b, 32, 100000); }), true},
        {"SolverPos past the end", damaged([](Bytes& b) { putI32(b, 123, 153); }), true},
        {"CalcLen past the end", damaged([](Bytes& b) { putI16(b, 30, 32767); }), true},
        {"solver block one byte too long", damaged([](Bytes& b) { putI16(b, 127, 8); }), true},
        {"file cut inside the solver block", damaged([](Bytes& b) { b.resize(150); }), true},
        {"file cut inside the header", damaged([](Bytes& b) { b.resize(40); }), true},
        {"block ending on the last byte", damaged([](Bytes& b) { putI16(b, 127, 7); }), false},
        {"empty block just past the end", damaged([](Bytes& b) {
             // One past the last position. With length 0 the block ends at 151+0 and asks for no
             // byte outside the file.
             putI32(b, 123, 152);
             putI16(b, 127, 0);
         }),
         false},
        {"tail beyond the last block", damaged([](Bytes& b) { b.resize(400, 'z'); }), false},
        {"version 0", [] { return versionZeroFile("y=x\rAns: 4\r"); }, false},
        // The old format reads neither the equation list fields nor the solver's.
        {"version 0, unused fields out of the file",
         [] {
             Bytes b = versionZeroFile("y=x\rAns: 4\r");
             putI16(b, 24, -5);
             putI32(b, 26, 999999);
             putI32(b, 123, -1);
             putI16(b, 127, -1);
             return b;
         },
         false},
        {"version 0, CalcPos past the end",
         [] {
             Bytes b = versionZeroFile("y=x\rAns: 4\r");
             // The file has 133+11 = 144 bytes. This field is used in version 0 as well, so a
             // position of 200 is damage here too.
             putI32(b, 32, 200);
             return b;
         },
         true},
        // A negative version reads no solver block, so its fields are not looked at.
        {"negative version, solver fields out of the file", damaged([](Bytes& b) {
             putI16(b, 22, -1);
             putI32(b, 123, -1);
         }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes b = c.file();
        const LoadedMemoryImage r = readMemoryImage(b);
        // The signature was left alone in these files, so they are damaged images and not foreign
        // files.
        EXPECT_FALSE(r.foreign);
        EXPECT_EQ(r.damaged, c.damaged);
    }
    // The earlier format keeps its designed reading.
    const LoadedMemoryImage old = readMemoryImage(versionZeroFile("y=x\rAns: 4\r"));
    EXPECT_EQ(old.eqnList, "y=x\rAns: 4\r");
    EXPECT_EQ(old.calcInput, "y=x");
    EXPECT_EQ(old.history, (std::vector<std::string>{"Ans: 4"}));
}

TEST(MemoryImageRead, IndicesBeyondTheirListsArePassedOnAsStored) {
    Bytes b = baseFile();
    putI16(b, 129, 500);
    putI16(b, 131, -300);
    // The single entry of this file leaves neither index valid. The reader hands them on
    // unchanged, so its caller must check them against the lists before using them.
    const LoadedMemoryImage r = readMemoryImage(b);
    EXPECT_EQ(r.varListIndex, 500);
    EXPECT_EQ(r.textWindowIndex, -300);
    EXPECT_EQ(r.varList.size(), 1u);
}

TEST(MemoryImageRead, NegativeVersionReadsEquationListButNoSolverPage) {
    Bytes b = baseFile();
    // Version 0 alone shares one block for two pages. A negative version has its own equation list
    // like version 1, but no solver page or indices.
    putI16(b, 22, -1);
    const LoadedMemoryImage r = readMemoryImage(b);
    EXPECT_EQ(r.eqnList, "y=x");
    EXPECT_EQ(r.history, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_FALSE(r.solverRead);
    EXPECT_FALSE(r.varListIndex);
}

// Reads only from the given bytes and records the furthest byte asked for.
class CheckingSource : public MemoryByteSource {
public:
    explicit CheckingSource(const Bytes& b) : bytes_(b) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t count) override {
        // Strictly less: the reader must sort out a block that starts at or behind the end before
        // it asks for bytes.
        EXPECT_LT(offset, bytes_.size());
        MemorySpanSource inner(bytes_);
        std::string s = inner.read(offset, count);
        // The source may return fewer bytes than asked for, so what counts is the text actually
        // handed back.
        EXPECT_LE(offset + s.size(), bytes_.size());
        return s;
    }

private:
    // Held by reference, so the bytes must outlive the source and keep their place while it is in
    // use.
    const Bytes& bytes_;
};

TEST(MemoryImageRead, RandomAndTruncatedBytesNeverReachOutside) {
    // With a fixed seed each run goes through the same 3000 files. All rounds draw from this one
    // generator, so a failing round comes back only if the rounds before it are run too.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    const Bytes valid = writeMemoryImage(fullImage()).bytes;
    for (int round = 0; round < 3000; ++round) {
        Bytes b;
        if (round % 3 == 0) {
            // A valid image cut anywhere.
            b.assign(valid.begin(), valid.begin() + static_cast<long>(rng() % (valid.size() + 1)));
        } else if (round % 3 == 1) {
            // A valid image with a few random bytes changed, header fields included.
            b = valid;
            // In odd rounds the changes hit the header alone, where a single byte can move a block
            // or its length. In even rounds they may fall anywhere in the file.
            for (int k = 0; k < 6; ++k)
                b[rng() % (round % 2 ? kMemoryHeaderSize : b.size())] =
                    static_cast<unsigned char>(byte(rng));
        } else {
            // Random bytes behind the signature, so the reader goes past its first check.
            b.resize(rng() % 400);
            for (auto& c : b)
                c = static_cast<unsigned char>(byte(rng));
            // The file may be shorter than the signature, even empty, so no more is copied than it
            // has room for.
            std::copy_n(kMemorySignature.begin(), std::min(b.size(), kMemorySignature.size()),
                        b.begin());
        }
        CheckingSource src(b);
        const LoadedMemoryImage r = readMemoryImage(src);
        // Every text read is made of the file's own bytes, so it cannot be longer than the file.
        std::size_t total = 0;
        // Each line is counted with the carriage return that ended it in the file. Without that
        // byte, a reader that made up empty lines would not be noticed.
        for (const auto& h : r.history)
            total += h.size() + 1;
        EXPECT_LE(total, b.size());
        EXPECT_LE(r.eqnList.value_or("").size(), b.size());
        total = 0;
        for (const auto& v : r.varList)
            total += v.size() + 1;
        EXPECT_LE(total, b.size());
        // Also catches the checks made inside CheckingSource. Stopping at the first bad round
        // keeps its number and size from drowning in the messages of later ones.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round << ", size " << b.size();
            break;
        }
    }
}

}  // namespace
}  // namespace curv
