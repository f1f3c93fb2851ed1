// The history list: what each change does to the lines and the current index, and what a
// listener is told.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "calculator/History.h"

namespace curv {
namespace {

// Three groups of checks drive a History directly, without a window or an evaluator. For a change
// case the list is first filled with assign and only then given the recording listener, so the
// events it collects come from the one change under test. The listener turns each notice into a
// short text in order of arrival, so that one vector comparison covers the kind, numbers, order
// and absence of notices. The other tests cover reading: the value part of a line, lines outside
// the range, and lines that arrive through the trace sink.
class RecordingListener : public History::Listener {
public:
    void linesInserted(int first, int count) override {
        // The plus sign separates first index and count and is no sum: "inserted 2+1" is one line
        // inserted at index 2.
        events.push_back("inserted " + std::to_string(first) + "+" + std::to_string(count));
    }
    void linesRemoved(int first, int count) override {
        events.push_back("removed " + std::to_string(first) + "+" + std::to_string(count));
    }
    void linesReset() override { events.push_back("reset"); }
    void currentChanged(int current) override {
        events.push_back("current " + std::to_string(current));
    }
    std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

struct ChangeCase {
    const char* name;
    Lines before;
    int currentBefore;
    // A plain function pointer accepts only lambdas without captures, so each row writes its
    // indices and texts as literals.
    void (*change)(History&);
    Lines after;
    int currentAfter;
    // The notice about the lines comes before the one about the current index, and an empty list
    // means that the listener must hear nothing.
    std::vector<std::string> events;
};

// googletest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// A "current" notice can be due although the number stays the same: removing the selected "b" at 1
// from a, b, c leaves index 1, but it now means "c", so "current 1" is expected. Calling
// setCurrent(1) while 1 is selected changes neither number nor line and expects no notice.
const ChangeCase kChangeCases[] = {
    {"AppendKeepsSelection",
     {"a", "b"},
     0,
     [](History& h) { h.append("c"); },
     {"a", "b", "c"},
     0,
     {"inserted 2+1"}},
    {"InsertBeforeSelectionFollowsIt",
     {"a", "b"},
     1,
     [](History& h) { h.insert(0, "z"); },
     {"z", "a", "b"},
     2,
     {"inserted 0+1", "current 2"}},
    {"InsertAfterSelection",
     {"a", "b"},
     0,
     [](History& h) { h.insert(1, "z"); },
     {"a", "z", "b"},
     0,
     {"inserted 1+1"}},
    {"InsertPastEndAppends",
     {"a"},
     -1,
     [](History& h) { h.insert(9, "z"); },
     {"a", "z"},
     -1,
     {"inserted 1+1"}},
    {"RemoveMiddleSelectedSelectsFollower",
     {"a", "b", "c"},
     1,
     [](History& h) { h.remove(1); },
     {"a", "c"},
     1,
     {"removed 1+1", "current 1"}},
    {"RemoveLastSelectedSelectsNewLast",
     {"a", "b", "c"},
     2,
     [](History& h) { h.remove(2); },
     {"a", "b"},
     1,
     {"removed 2+1", "current 1"}},
    {"RemoveOnlyLineSelectsNothing",
     {"a"},
     0,
     [](History& h) { h.remove(0); },
     {},
     -1,
     {"removed 0+1", "current -1"}},
    {"RemoveBeforeSelectionFollowsIt",
     {"a", "b", "c"},
     2,
     [](History& h) { h.remove(0); },
     {"b", "c"},
     1,
     {"removed 0+1", "current 1"}},
    {"RemoveAfterSelectionKeepsIt",
     {"a", "b", "c"},
     0,
     [](History& h) { h.remove(2); },
     {"a", "b"},
     0,
     {"removed 2+1"}},
    {"RemoveWithNothingSelected",
     {"a", "b"},
     -1,
     [](History& h) { h.remove(0); },
     {"b"},
     -1,
     {"removed 0+1"}},
    {"RemoveOutOfRangeDoesNothing", {"a"}, 0, [](History& h) { h.remove(5); }, {"a"}, 0, {}},
    {"ClearEmptiesAndDeselects",
     {"a", "b"},
     1,
     [](History& h) { h.clear(); },
     {},
     -1,
     {"reset", "current -1"}},
    {"SetCurrentOutOfRangeSelectsNothing",
     {"a", "b"},
     1,
     [](History& h) { h.setCurrent(2); },
     {"a", "b"},
     -1,
     {"current -1"}},
    {"SetCurrentUnchangedTellsNothing",
     {"a", "b"},
     1,
     [](History& h) { h.setCurrent(1); },
     {"a", "b"},
     1,
     {}},
    {"AssignReplacesAll",
     {"a"},
     0,
     [](History& h) {
         // The index is judged against the new lines: 2 fits x, y, z, although the old list had a
         // single line.
         h.assign({"x", "y", "z"}, 2);
     },
     {"x", "y", "z"},
     2,
     {"reset", "current 2"}},
    {"AssignBadIndexSelectsNothing",
     {"a"},
     0,
     [](History& h) { h.assign({"x"}, 1); },
     {"x"},
     -1,
     {"reset", "current -1"}},
};

class HistoryChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(HistoryChange, LinesCurrentAndNotices) {
    const ChangeCase& c = GetParam();
    History history;
    // Filling the list before the listener is attached keeps the "reset" and "current" notices of
    // assign out of the expected events.
    history.assign(c.before, c.currentBefore);
    RecordingListener listener;
    history.setListener(&listener);
    c.change(history);
    EXPECT_EQ(history.lines(), c.after);
    EXPECT_EQ(history.current(), c.currentAfter);
    EXPECT_EQ(listener.events, c.events);
}

// The case name becomes part of the test name, so it must be unique in its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(History, HistoryChange, testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    const char* line;
    const char* value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

// The label ends at the first colon, so "a: b: c" gives "b: c", and the equals sign in "x =: .5"
// belongs to the label. Without a colon the whole text is the value. Only blanks are trimmed from
// the ends; a tab stays.
const ValueCase kValueCases[] = {
    {"AnswerLine", "Ans: 0.5", "0.5"},
    {"SolveLine", "x =: .5", ".5"},
    {"TraceLineKeepsInnerBlanksOnly", "      Add/Sub     :  3 + 4 ", "3 + 4"},
    {"FirstColonOnly", "a: b: c", "b: c"},
    {"NoColonWholeTextTrimmed", "  first try  ", "first try"},
    {"EmptyAfterColon", "Eqn: ", ""},
    {"Empty", "", ""},
    {"TabIsNotABlank", "Ans:\t7", "\t7"},
};

class HistoryValue : public testing::TestWithParam<ValueCase> {};

TEST_P(HistoryValue, TextAfterFirstColonTrimmed) {
    EXPECT_EQ(History::valueOf(GetParam().line), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(History, HistoryValue, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(History, LineOutOfRangeIsEmpty) {
    History history;
    history.assign({"Eqn: 1", "Ans: 1"}, 1);
    EXPECT_EQ(history.line(-1), "");
    EXPECT_EQ(history.line(2), "");
    EXPECT_EQ(history.line(1), "Ans: 1");
    EXPECT_EQ(history.selectedValue(), "1");
    // With nothing selected the value is empty; the "1" of the line selected before must not
    // linger.
    history.setCurrent(-1);
    EXPECT_EQ(history.selectedValue(), "");
}

TEST(History, TraceLinesAreAppended) {
    History history;
    history.assign({"Eqn: 1"}, 0);
    // The sink writes into this same list, and its lines go to the end without moving the
    // selection, which stays on index 0.
    TraceSink& sink = history.trace();
    sink.traceLine("After Parenthesis : 1");
    EXPECT_EQ(history.lines(), (Lines{"Eqn: 1", "After Parenthesis : 1"}));
    EXPECT_EQ(history.current(), 0);
}

}  // namespace
}  // namespace curv
