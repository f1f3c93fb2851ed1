#include "shell/BusyState.h"

namespace curv {

namespace {

struct KindRow {
    BusyState::Kind kind;
    unsigned locks;
    std::string_view status;
};

// A search locks everything that could change the list or the settings it works on; a plot
// locks the graphing page's own commands, and leaves the key pad as the graphing page sets it.
constexpr KindRow kKinds[] = {
    {BusyState::Kind::Search,
     BusyState::MemoryButtons | BusyState::PageTabs | BusyState::SolverCommands | BusyState::KeyPad,
     "Solving (ESC to abort), please wait..."},
    {BusyState::Kind::Plot,
     BusyState::MemoryButtons | BusyState::PageTabs | BusyState::GraphCommands, ""},
};

const KindRow& rowOf(BusyState::Kind kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) return row;
    }
    return kKinds[0];
}

void setGroups(BusyState::Window& window, unsigned groups, bool enabled) {
    for (unsigned bit = 1; bit <= BusyState::kEveryGroup; bit <<= 1) {
        if (groups & bit) window.setControlsEnabled(static_cast<BusyState::Controls>(bit), enabled);
    }
}

}  // namespace

unsigned BusyState::locks(Kind kind) {
    return rowOf(kind).locks;
}

std::string_view BusyState::enterStatus(Kind kind) {
    return rowOf(kind).status;
}

void BusyState::enter(Kind kind) {
    const KindRow& row = rowOf(kind);
    kind_ = kind;
    setGroups(window_, row.locks, false);
    window_.setStopEnabled(true);
    if (!row.status.empty()) window_.setStatus(row.status);
    stopFlag_ = false;
    busy_ = true;
    window_.workStarted();
}

void BusyState::leave() {
    stopFlag_ = true;
    setGroups(window_, rowOf(kind_).locks, true);
    window_.setStopEnabled(false);
    busy_ = false;
    window_.workFinished(kind_);
}

}  // namespace curv
