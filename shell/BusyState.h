#pragma once

// The window's busy state: while a search, a plot or a print runs the window stays responsive
// (the work yields to events), but the controls that could start other work or change what the
// work reads are locked, and the Stop button and Escape can ask the work to stop.

#include <string_view>

namespace curv {

class BusyState {
public:
    enum class Kind {
        Search,  // a root search of the calculator line or the solver page
        Plot,    // a plot, print or picture of the graphing page
    };

    // Groups of controls, locked as one. The Stop button is the other way round: it is enabled
    // only while busy.
    enum Controls : unsigned {
        MemoryButtons = 1u << 0,   // Open and Save
        PageTabs = 1u << 1,        // the tabs only: the pages' lines and lists stay usable
        SolverCommands = 1u << 2,  // "graph", "solve", "mode" and "range" of the solver page
        KeyPad = 1u << 3,
        GraphCommands = 1u << 4,  // the graphing page's command row
    };
    static constexpr unsigned kEveryGroup =
        MemoryButtons | PageTabs | SolverCommands | KeyPad | GraphCommands;

    // What each kind locks, and the status text it shows on entering (empty: the text stays as
    // its caller set it).
    static unsigned locks(Kind kind);
    static std::string_view enterStatus(Kind kind);

    // The window the state acts on.
    class Window {
    public:
        virtual ~Window() = default;
        // One group at a time, in the order of the Controls values.
        virtual void setControlsEnabled(Controls group, bool enabled) = 0;
        virtual void setStopEnabled(bool enabled) = 0;
        virtual void setStatus(std::string_view text) = 0;  // code page 437
        virtual void workStarted() = 0;
        // After the locks are gone; kind is the kind that was left.
        virtual void workFinished(Kind kind) = 0;
    };

    explicit BusyState(Window& window) : window_(window) {}

    // Locks the kind's controls, enables Stop and clears the stop flag.
    void enter(Kind kind);
    // Sets the stop flag and unlocks what the last enter locked.
    void leave();
    bool busy() const { return busy_; }

    // True when no work runs or a stop was asked for; clear from the start until something
    // first sets it, so the start-up window can tell a first start from the About box.
    bool stopFlag() const { return stopFlag_; }
    // The Stop button, Escape, About and the end of the program: the running work gives up at
    // its next poll.
    void requestStop() { stopFlag_ = true; }

private:
    Window& window_;
    Kind kind_ = Kind::Search;
    bool busy_ = false;
    bool stopFlag_ = false;
};

}  // namespace curv
