/*
 * Runs a BusyState against a window that only writes down what it is told, so the tests can
 * compare the order of the calls as well as the end state. Entering a kind of work locks its
 * groups of controls, turns Stop on, clears the stop flag and reports the start last. Leaving
 * unlocks the groups and reports the end for the same kind. A stop request only raises the flag:
 * the state stays busy until leave is called, and the next enter clears the flag again.
 */
#include "shell/BusyState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace curv {
namespace {

using Kind = BusyState::Kind;

// Records what the busy state does to the window, one entry a call.
class RecordingWindow : public BusyState::Window {
public:
    void setControlsEnabled(BusyState::Controls group, bool enabled) override {
        if (enabled) {
            // The cast comes before the complement so that the mask is unsigned and clears just
            // this group's bit.
            locked &= ~static_cast<unsigned>(group);
        } else {
            locked |= group;
        }
        // A group is logged by its numeric value, so locking the group with value 4 gives "lock
        // 4".
        calls.push_back(std::string(enabled ? "unlock " : "lock ") + std::to_string(group));
    }
    void setStopEnabled(bool enabled) override { stopEnabled = enabled; }
    void setStatus(std::string_view text) override { status = text; }
    void workStarted() override { calls.push_back("started"); }
    void workFinished(Kind kind) override {
        calls.push_back(kind == Kind::Plot ? "finished plot" : "finished search");
    }

    unsigned locked = 0;
    bool stopEnabled = false;
    // A start text that no call would set: a plot must leave the status alone, which shows as this
    // word still standing after enter.
    std::string status = "before";
    std::vector<std::string> calls;
};

struct KindCase {
    const char* name;
    Kind kind;
    unsigned locks;
    std::string status;  // after entering
};

class BusyKinds : public testing::TestWithParam<KindCase> {};

TEST_P(BusyKinds, EnterLocksItsControlsAndLeaveUnlocksThem) {
    const KindCase& c = GetParam();
    RecordingWindow window;
    BusyState busy(window);
    EXPECT_FALSE(busy.busy());
    EXPECT_FALSE(busy.stopFlag());  // clear until something first sets it

    busy.enter(c.kind);
    EXPECT_TRUE(busy.busy());
    EXPECT_FALSE(busy.stopFlag());
    EXPECT_EQ(window.locked, c.locks);
    EXPECT_EQ(BusyState::locks(c.kind), c.locks);
    EXPECT_TRUE(window.stopEnabled);
    EXPECT_EQ(window.status, c.status);
    EXPECT_EQ(window.calls.back(), "started");

    busy.leave();
    EXPECT_FALSE(busy.busy());
    // Leaving raises the flag itself, though nobody asked to stop here, so a raised flag alone
    // does not prove a stop request.
    EXPECT_TRUE(busy.stopFlag());
    EXPECT_EQ(window.locked, 0u);
    EXPECT_FALSE(window.stopEnabled);
    EXPECT_EQ(window.calls.back(), c.kind == Kind::Plot ? "finished plot" : "finished search");
}

INSTANTIATE_TEST_SUITE_P(
    Shell, BusyKinds,
    testing::Values(
        KindCase{"Search", Kind::Search,
                 BusyState::MemoryButtons | BusyState::PageTabs | BusyState::SolverCommands |
                     BusyState::KeyPad,
                 "Solving (ESC to abort), please wait..."},
        // A plot leaves the status text to the graphing page and the key pad as it set it.
        KindCase{"Plot", Kind::Plot,
                 BusyState::MemoryButtons | BusyState::PageTabs | BusyState::GraphCommands,
                 "before"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(BusyState, GroupsAreToldOneAtATimeInTheirOrder) {
    RecordingWindow window;
    BusyState busy(window);
    busy.enter(Kind::Search);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"lock 1", "lock 2", "lock 4", "lock 8", "started"}));
}

TEST(BusyState, StopRequestHoldsUntilTheNextEnter) {
    RecordingWindow window;
    BusyState busy(window);
    busy.enter(Kind::Plot);
    busy.requestStop();
    EXPECT_TRUE(busy.stopFlag());
    EXPECT_TRUE(busy.busy());  // the work itself leaves when it sees the request
    busy.leave();
    busy.enter(Kind::Search);
    EXPECT_FALSE(busy.stopFlag());
}

TEST(BusyState, LeaveUnlocksWhatTheLastEnterLocked) {
    RecordingWindow window;
    BusyState busy(window);
    busy.enter(Kind::Plot);
    busy.leave();
    window.calls.clear();
    busy.enter(Kind::Search);
    busy.leave();
    EXPECT_EQ(window.locked, 0u);
    EXPECT_EQ(window.calls.back(), "finished search");
    // 16 is none of the four values a search locks (1, 2, 4 and 8). If leave still used the groups
    // of the earlier plot, it would unlock something this search had not locked.
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "unlock 16"), 0);
}

}  // namespace
}  // namespace curv
