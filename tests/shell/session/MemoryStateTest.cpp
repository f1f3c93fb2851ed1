/*
 * Checks how a saved memory image is handed back to the window. Most tests turn a state into an
 * image, write it to bytes, read it back and let applyMemoryImage drive a RecordingTarget, then
 * compare the target's call log or the state it built. Tests for values that a save would not
 * produce set fields of a LoadedMemoryImage by hand and start at applyMemoryImage. The log matters
 * because filling a list clears its selection, so the order of the calls affects the final state.
 */
#include "shell/session/MemoryState.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace curv {
namespace {

// Indexes the table with the enumerator's value, so the names must stay in the order of RangeBox.
// There is no bounds check; a new box needs a new entry here.
const char* boxName(RangeBox box) {
    static const char* const names[] = {"xMinBox", "xMaxBox",  "xSclBox",  "yMinBox", "yMaxBox",
                                        "ySclBox", "tMinimum", "tMaximum", "tStep"};
    return names[static_cast<int>(box)];
}

// The separator goes in only once s holds something, so {"a", "", "b"} gives "a||b", but {"", "a"}
// gives just "a". An empty list and a list of one empty line both give an empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += (s.empty() ? "" : "|") + l;
    return s;
}

// Logs every call in order, and keeps the state the calls build, so a test can check both the
// order of the handling and what the window ends with.
class RecordingTarget : public MemoryTarget {
public:
    std::vector<std::string> calls;
    MemoryState state;

    void setEquationList(const std::string& text) override {
        calls.push_back("InputLine(1)=" + text);
        state.eqnList = text;
    }
    void setCalcInput(const std::string& text) override {
        calls.push_back("InputLine(0)=" + text);
        state.calcInput = text;
    }
    // Filling the list drops the selection, so a selectHistory call made before this one would
    // leave no trace in the final state. setVarList does the same for the variable list.
    void setHistory(const std::vector<std::string>& lines) override {
        calls.push_back("TextWindow=" + joined(lines));
        state.history = lines;
        state.historyIndex = -1;
    }
    void setRadian(bool radian) override {
        calls.push_back(radian ? "Radian" : "Degree");
        state.radian = radian;
    }
    void setShowWork(bool on) override {
        calls.push_back(std::string("ShowWork=") + (on ? "1" : "0"));
        state.showWork = on;
    }
    void setEqnAccText(const std::string& text) override {
        calls.push_back("EqnAcc=" + text);
        state.eqnAcc = text;
    }
    void setRangeBox(RangeBox box, const std::string& text) override {
        calls.push_back(std::string(boxName(box)) + "=" + text);
        state.rangeBoxes[static_cast<std::size_t>(box)] = text;
    }
    // Kept in the log only, since no field of the state is set from it. std::to_string writes six
    // decimals, so -5 is logged as -5.000000.
    void setGraphRange(double xMin, double xMax, double yMin, double yMax) override {
        calls.push_back("SetGraphRange(" + std::to_string(xMin) + "," + std::to_string(xMax) + "," +
                        std::to_string(yMin) + "," + std::to_string(yMax) + ")");
    }
    // The parameters are floats, which is why a spacing that is finite as a double can still be
    // too large to hand over.
    void setAxisSpacing(float xScale, float yScale) override {
        calls.push_back("XScale=" + std::to_string(xScale) + ",YScale=" + std::to_string(yScale));
    }
    void setGraphAccText(const std::string& text) override {
        calls.push_back("GraphAcc=" + text);
        state.graphAcc = text;
    }
    void setShowCoord(bool on) override {
        calls.push_back(std::string("ShowCoord=") + (on ? "1" : "0"));
        state.showCoord = on;
    }
    void setSolverInput(const std::string& text) override {
        calls.push_back("InputLine(2)=" + text);
        state.solverInput = text;
    }
    void setVarList(const std::vector<std::string>& lines) override {
        calls.push_back("VarList=" + joined(lines));
        state.varList = lines;
        state.varListIndex = -1;
    }
    // Stores the index as given, without checking it against the list, so a wrong index from the
    // loader shows up in the tests instead of being hidden here.
    void selectHistory(int index) override {
        calls.push_back("TextWindow.select=" + std::to_string(index));
        state.historyIndex = index;
    }
    void selectVariable(int index) override {
        calls.push_back("VarList.select=" + std::to_string(index));
        state.varListIndex = index;
    }
};

// Values are chosen to differ from the ones a load could leave by accident: both selections are
// neither 0 nor -1, and the history has an empty line in the middle that must survive.
MemoryState sampleState() {
    MemoryState s;
    s.eqnList = "y=x\xFD\r\ny=\xF1\xFB(9-x\xFD)";
    s.calcInput = "2\xE3";
    s.history = {"Eqn: 1+1", "Ans: 2", "", "note"};
    s.historyIndex = 1;
    s.solverInput = "3";
    s.varList = {"EQN:a*b=c", "a=2", "b=3", "c="};
    s.varListIndex = 3;
    s.radian = true;
    s.showWork = true;
    s.eqnAcc = "40";
    s.graphAcc = "90";
    s.showCoord = false;
    // In RangeBox order. "0.5", "1e3" and "5" are spelled differently from the way the loader
    // writes them, so a test can tell whether the number or the typed text was stored.
    s.rangeBoxes = {"-5", "5", "0.5", "-2", "8", "2", "0", "1e3", ".5"};
    return s;
}

// The full round trip through bytes. Only the bytes of the write result are passed on, so a failed
// write would show up in the comparisons of the calling test.
LoadedMemoryImage saveAndRead(const MemoryState& state) {
    return readMemoryImage(writeMemoryImage(imageFromState(state)).bytes);
}

TEST(MemoryStateLoad, HandsEveryValueOverInOrder) {
    RecordingTarget t;
    applyMemoryImage(saveAndRead(sampleState()), t);
    // EqnAcc and the range boxes get a leading space when the number is not negative ("40" becomes
    // " 40", "-2" stays "-2"), while GraphAcc gets none. The numbers are rewritten too: "1e3"
    // comes back as " 1000" and "0.5" as " .5". Both selections come last, after the lists they
    // point into.
    const std::vector<std::string> expected = {
        "InputLine(1)=y=x\xFD\r\ny=\xF1\xFB(9-x\xFD)",
        "InputLine(0)=2\xE3",
        "TextWindow=Eqn: 1+1|Ans: 2||note",
        "Radian",
        "ShowWork=1",
        "EqnAcc= 40",
        "tMinimum= 0",
        "tMaximum= 1000",
        "tStep= .5",
        "SetGraphRange(-5.000000,5.000000,-2.000000,8.000000)",
        "yMinBox=-2",
        "yMaxBox= 8",
        "xMinBox=-5",
        "xMaxBox= 5",
        "XScale=0.500000,YScale=2.000000",
        "xSclBox= .5",
        "ySclBox= 2",
        "GraphAcc=90",
        "ShowCoord=0",
        "InputLine(2)=3",
        "VarList=EQN:a*b=c|a=2|b=3|c=",
        "TextWindow.select=1",
        "VarList.select=3",
    };
    // Comparing the whole log also catches an extra or repeated call, which a check of the final
    // state would miss.
    EXPECT_EQ(t.calls, expected);
}

// Same round trip as above, judged by the state left behind. Texts and lists must match what was
// saved; the numeric boxes match only in value, so their expected texts are spelled out.
TEST(MemoryStateLoad, SavedStateComesBackAsNumbersInTheBoxes) {
    RecordingTarget t;
    const MemoryState s = sampleState();
    applyMemoryImage(saveAndRead(s), t);
    EXPECT_EQ(t.state.eqnList, s.eqnList);
    EXPECT_EQ(t.state.calcInput, s.calcInput);
    EXPECT_EQ(t.state.history, s.history);
    EXPECT_EQ(t.state.historyIndex, s.historyIndex);
    EXPECT_EQ(t.state.solverInput, s.solverInput);
    EXPECT_EQ(t.state.varList, s.varList);
    EXPECT_EQ(t.state.varListIndex, s.varListIndex);
    EXPECT_EQ(t.state.radian, s.radian);
    EXPECT_EQ(t.state.showWork, s.showWork);
    EXPECT_EQ(t.state.showCoord, s.showCoord);
    EXPECT_EQ(t.state.eqnAcc, " 40");
    EXPECT_EQ(t.state.graphAcc, "90");
    const std::array<std::string, kRangeBoxCount> boxes = {"-5", " 5", " .5",   "-2", " 8",
                                                           " 2", " 0", " 1000", " .5"};
    EXPECT_EQ(t.state.rangeBoxes, boxes);
}

// One row follows three typed texts through two stages: the numbers stored in the image, then the
// texts that a load puts back.
struct TextCase {
    const char* name;
    std::string eqnAcc;
    std::string graphAcc;
    std::string tMaximum;
    // The two accuracies are stored as 16-bit integers and so get rounded and clamped; tMax is a
    // double and keeps fractions and huge values.
    std::int16_t storedEqnAcc;
    std::int16_t storedGraphAcc;
    double storedTMax;
    std::string eqnAccBack;
    std::string graphAccBack;
    std::string tMaximumBack;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failing case would be reported as a dump of the object's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredTextTest, TextsAreStoredAsTheirNumbers) {
    const TextCase& c = GetParam();
    MemoryState s;
    s.eqnAcc = c.eqnAcc;
    s.graphAcc = c.graphAcc;
    s.rangeBoxes[static_cast<std::size_t>(RangeBox::tMax)] = c.tMaximum;
    // The image is checked before it is written, so a failure here points at the conversion from
    // text, and a failure further down at the round trip or at formatting.
    const MemoryImage image = imageFromState(s);
    EXPECT_EQ(image.eqnAcc, c.storedEqnAcc);
    EXPECT_EQ(image.graphAcc, c.storedGraphAcc);
    EXPECT_EQ(image.range.tMax, c.storedTMax);

    RecordingTarget t;
    applyMemoryImage(readMemoryImage(writeMemoryImage(image).bytes), t);
    EXPECT_EQ(t.state.eqnAcc, c.eqnAccBack);
    EXPECT_EQ(t.state.graphAcc, c.graphAccBack);
    EXPECT_EQ(t.state.rangeBoxes[static_cast<std::size_t>(RangeBox::tMax)], c.tMaximumBack);
}

// A text counts for the number it starts with, and for 0 if there is none: "12abc" gives 12, "abc"
// gives 0. Integers round to nearest with halves going to the even neighbour, so 74.5 becomes 74
// and 75.5 becomes 76. They are then held to -32768..32767, so 99999 ends as 32767, while 1e300
// passes unchanged into the double.
INSTANTIATE_TEST_SUITE_P(
    MemoryState, StoredTextTest,
    ::testing::Values(
        TextCase{"Defaults", "75", "55", "360", 75, 55, 360, " 75", "55", " 360"},
        TextCase{"ExponentText", "1e2", "2E1", "1e3", 100, 20, 1000, " 100", "20", " 1000"},
        TextCase{"NoNumber", "abc", "x", "\xE9", 0, 0, 0, " 0", "0", " 0"},
        TextCase{"LeadingNumber", "12abc", " 7.9 steps", "45deg", 12, 8, 45, " 12", "8", " 45"},
        TextCase{"HalvesToEven", "74.5", "75.5", "-0.25", 74, 76, -0.25, " 74", "76", "-.25"},
        TextCase{"Clamped", "99999", "-1e9", "1e300", 32767, -32768, 1e300, " 32767", "-32768",
                 " 1E+300"},
        TextCase{"Empty", "", "", "", 0, 0, 0, " 0", "0", " 0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrigCase {
    const char* name;
    std::int16_t stored;
    const char* call;
};

void PrintTo(const TrigCase& c, std::ostream* os) {
    *os << c.name;
}

class TrigModeTest : public ::testing::TestWithParam<TrigCase> {};

// Only trigMode is set, so the log must hold exactly one call. This also shows that a value absent
// from the image causes no call.
TEST_P(TrigModeTest, OnlyZeroSelectsRadian) {
    LoadedMemoryImage image;
    image.trigMode = GetParam().stored;
    RecordingTarget t;
    applyMemoryImage(image, t);
    EXPECT_EQ(t.calls, std::vector<std::string>{GetParam().call});
}

INSTANTIATE_TEST_SUITE_P(MemoryState, TrigModeTest,
                         ::testing::Values(TrigCase{"Radian", 0, "Radian"},
                                           TrigCase{"Degree", 1, "Degree"},
                                           TrigCase{"OtherPositive", 2, "Degree"},
                                           TrigCase{"Negative", -1, "Degree"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The indices are the ones saved with sampleState, whose two lists have four entries each, so 3 is
// the last valid index.
struct IndexCase {
    const char* name;
    int savedHistoryIndex;
    int savedVarIndex;
    std::vector<std::string> selections;  // the selection calls the load makes
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectionTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(SelectionTest, StoredIndicesSelect) {
    MemoryState s = sampleState();  // four history lines, four variable lines
    s.historyIndex = GetParam().savedHistoryIndex;
    s.varListIndex = GetParam().savedVarIndex;
    RecordingTarget t;
    applyMemoryImage(saveAndRead(s), t);
    std::vector<std::string> selections;
    // Keeps just the selection calls, in order, so the test does not depend on the rest of the
    // log.
    for (const auto& c : t.calls)
        if (c.find(".select=") != std::string::npos) selections.push_back(c);
    EXPECT_EQ(selections, GetParam().selections);
}

// A stored 0 causes no selection call, so the list keeps the -1 it got when it was filled. A
// stored -1 does cause a call, which clears the selection explicitly.
INSTANTIATE_TEST_SUITE_P(
    MemoryState, SelectionTest,
    ::testing::Values(IndexCase{"Both", 2, 1, {"TextWindow.select=2", "VarList.select=1"}},
                      IndexCase{"ZeroIsNotRestored", 0, 0, {}},
                      IndexCase{
                          "NoneClears", -1, -1, {"TextWindow.select=-1", "VarList.select=-1"}},
                      IndexCase{"LastEntries", 3, 3, {"TextWindow.select=3", "VarList.select=3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryStateLoad, IndicesBeyondTheirListsSelectNothing) {
    LoadedMemoryImage image;
    // With version 0 neither the solver page nor the selections would be applied, and the loop
    // below would check nothing.
    image.version = 1;
    image.calcRead = true;
    image.history = {"a", "b"};
    image.solverRead = true;
    image.varList = {"EQN:", "eqn="};
    // Both lists hold two lines, so 2 is the first index past the end and 1 the last valid one.
    // The row {1, 1} proves that selecting works at all; without it, a loader that selected
    // nothing would pass.
    const struct {
        std::int16_t stored;
        int selected;
    } cases[] = {{2, -1}, {32767, -1}, {-2, -1}, {-32768, -1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        image.textWindowIndex = c.stored;
        image.varListIndex = c.stored;
        // A new target for each row, so that no selection carries over from the row before.
        RecordingTarget t;
        applyMemoryImage(image, t);
        EXPECT_EQ(t.state.historyIndex, c.selected);
        EXPECT_EQ(t.state.varListIndex, c.selected);
    }
}

TEST(MemoryStateLoad, VersionZeroLeavesSolverPageAndSelectionsAlone) {
    LoadedMemoryImage image = saveAndRead(sampleState());
    // The image still holds the solver values read from the file; lowering the version alone must
    // keep them from the window.
    image.version = 0;
    RecordingTarget t;
    applyMemoryImage(image, t);
    for (const auto& c : t.calls) {
        EXPECT_EQ(c.find("InputLine(2)"), std::string::npos) << c;
        EXPECT_EQ(c.find("VarList"), std::string::npos) << c;
        EXPECT_EQ(c.find("select"), std::string::npos) << c;
    }
    // The last call shows that the load went through the settings to their end and stopped just
    // before the solver page.
    EXPECT_EQ(t.calls.back(), "ShowCoord=0");
}

TEST(MemoryStateLoad, EmptyFileChangesNothing) {
    RecordingTarget t;
    // Zero bytes give an image without values. The log must stay empty, so not even a default is
    // pushed into a window that is already in use.
    applyMemoryImage(readMemoryImage(std::span<const unsigned char>{}), t);
    EXPECT_TRUE(t.calls.empty());
}

TEST(MemoryStateLoad, CalculatorBlockWithoutCarriageReturnKeepsTheInputLine) {
    LoadedMemoryImage image;
    image.calcRead = true;  // the block was read but held no carriage return
    RecordingTarget t;
    t.state.calcInput = "kept";
    applyMemoryImage(image, t);
    // calcInput has no value, so the input line is not called, yet the history is still handed
    // over as an empty list. A block that was read therefore clears the old history.
    EXPECT_EQ(t.calls, std::vector<std::string>{"TextWindow="});
    EXPECT_EQ(t.state.calcInput, "kept");
}

TEST(MemoryStateLoad, ForeignFileHandsOverNothing) {
    LoadedMemoryImage image = saveAndRead(sampleState());
    // Makes sure the flag starts out false, so that setting it below is the one difference from an
    // image that loads in full.
    ASSERT_FALSE(image.foreign);
    image.foreign = true;
    RecordingTarget t;
    applyMemoryImage(image, t);
    EXPECT_TRUE(t.calls.empty());
}

// A header value that is not a finite number never reaches its box, nor the graph window or the
// tick spacings it belongs to; the other values of the same file load as usual.
struct NonFiniteCase {
    const char* name;
    // A pointer to member lets one test body overwrite whichever header value the row names.
    std::optional<double> LoadedMemoryImage::*field;
    double value;
    // Matched as prefixes of logged calls. The first entry must be the prefix of the row's own
    // box, because the test reads it to choose a box that should still arrive.
    std::vector<std::string> absent;  // calls that must not be made
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) {
    *os << c.name;
}

class NonFiniteRangeTest : public ::testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteRangeTest, ValueIsNotLoaded) {
    const NonFiniteCase& c = GetParam();
    LoadedMemoryImage image = saveAndRead(sampleState());
    // The member access c.field binds tighter than the .* operator, so this assigns to the field
    // of image that the row points to.
    image.*c.field = c.value;
    RecordingTarget t;
    applyMemoryImage(image, t);
    for (const auto& prefix : c.absent)
        for (const auto& call : t.calls)
            EXPECT_NE(call.rfind(prefix, 0), 0u) << call;
    // Everything else still arrives: the settings, both pages and some box of the range.
    const auto made = [&](const std::string& prefix) {
        for (const auto& call : t.calls)
            if (call.rfind(prefix, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(made("EqnAcc="));
    EXPECT_TRUE(made("GraphAcc="));
    EXPECT_TRUE(made("VarList="));
    // tMinimum serves as the witness that the range still loads, except in the row where tMinimum
    // is itself the missing one.
    EXPECT_TRUE(made(c.absent.front() == "tMinimum=" ? "tMaximum=" : "tMinimum="));
    // std::to_string would write such values as inf or nan, so this catches one that slipped into
    // a call not listed in the row.
    for (const auto& call : t.calls) {
        EXPECT_EQ(call.find("inf"), std::string::npos) << call;
        EXPECT_EQ(call.find("nan"), std::string::npos) << call;
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// SetGraphRange takes four bounds at once, so one bad bound drops the whole call. The tick values
// go together as well: a bad xScl also holds back ySclBox. 1e300 is finite as a double but far
// above the largest float, about 3.4e38, and so counts as bad for a spacing.
INSTANTIATE_TEST_SUITE_P(
    MemoryState, NonFiniteRangeTest,
    ::testing::Values(
        NonFiniteCase{"xMinNaN", &LoadedMemoryImage::xMin, kNaN, {"xMinBox=", "SetGraphRange"}},
        NonFiniteCase{
            "xMaxInfinite", &LoadedMemoryImage::xMax, kInf, {"xMaxBox=", "SetGraphRange"}},
        NonFiniteCase{
            "yMinMinusInfinite", &LoadedMemoryImage::yMin, -kInf, {"yMinBox=", "SetGraphRange"}},
        NonFiniteCase{"yMaxNaN", &LoadedMemoryImage::yMax, kNaN, {"yMaxBox=", "SetGraphRange"}},
        NonFiniteCase{
            "xSclInfinite", &LoadedMemoryImage::xScl, kInf, {"xSclBox=", "ySclBox=", "XScale="}},
        NonFiniteCase{"ySclBeyondSinglePrecision",
                      &LoadedMemoryImage::yScl,
                      1e300,
                      {"xSclBox=", "ySclBox=", "XScale="}},
        NonFiniteCase{"tMinNaN", &LoadedMemoryImage::tMin, kNaN, {"tMinimum="}},
        NonFiniteCase{"tMaxInfinite", &LoadedMemoryImage::tMax, kInf, {"tMaximum="}},
        NonFiniteCase{"tStepNaN", &LoadedMemoryImage::tStep, -kNaN, {"tStep="}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two short variable lines bring the size to 145 bytes, ten more than the 135 that
// MemoryFileSafetyTest finds for a default MemoryImage.
TEST(MemoryStateSave, FreshStartImageIs145Bytes) {
    MemoryState s;
    s.varList = {"EQN:", "eqn="};
    const MemoryWriteResult w = writeMemoryImage(imageFromState(s));
    ASSERT_EQ(w.error, MemoryWriteError::None);
    EXPECT_EQ(w.bytes.size(), 145u);
}

}  // namespace
}  // namespace curv
