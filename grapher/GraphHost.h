#pragma once

#include <string_view>

#include "engine/Engine.h"

namespace curv {

// The window side of a plot or a print: the busy state in its graph form and the status line.
class GraphHost : public PollHost {
public:
    // Open and Save disabled, Stop enabled, stop flag cleared, tabs and GraphPad(0..7) disabled.
    virtual void enterGraphBusy() = 0;
    // Stop flag set; tabs, Open, Save enabled; Stop disabled; GraphPad(0..7) enabled; focus to the
    // graph picture when it is shown.
    virtual void leaveGraphBusy() = 0;
    virtual void setStatus(std::string_view text) = 0;  // shown and repainted at once
};

}  // namespace curv
