#pragma once

#include <string_view>

#include "grapher/GraphHost.h"

// A window stand-in for plots in benchmarks: no status line, no events, never stopped.
class QuietGraphHost : public curv::GraphHost {
public:
    void enterGraphBusy() override { stop_ = false; }
    void leaveGraphBusy() override { stop_ = true; }
    void setStatus(std::string_view) override {}
    void yieldToEvents() override {}
    bool stopFlag() const override { return stop_; }

private:
    bool stop_ = true;
};
