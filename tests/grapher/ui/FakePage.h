#pragma once

// A graphing page without the main window: records what the commands did to it.

#include <string>
#include <vector>

#include "grapher/ui/GraphPageHost.h"
#include "grapher/ui/GraphWindow.h"  // GraphingCommands holds a QPointer to one
#include "grapher/ui/GraphingCommands.h"

namespace curv::test {

class FakePage : public ui::GraphPageHost {
public:
    std::string text;
    ModeSettings settings;
    bool keyPadEnabled = true;
    bool shown = false;
    bool dirty = true;
    bool stop = false;
    int busyEnters = 0;
    int busyLeaves = 0;
    int modeShows = 0;
    std::vector<std::string> statuses;
    std::function<void()> onYield;  // runs at every yield of a plot

    std::string graphText() override { return text; }
    EvalContext evalContext() override { return EvalContext{settings}; }
    void setKeyPadEnabled(bool enabled) override { keyPadEnabled = enabled; }
    void setGraphShown(bool s) override { shown = s; }
    bool graphShown() const override { return shown; }
    bool graphDirty() const override { return dirty; }
    void setGraphDirty(bool d) override { dirty = d; }
    void showModeDialog() override { ++modeShows; }
    void requestStop() override { stop = true; }
    QWidget* dialogParent() override { return nullptr; }

    void yieldToEvents() override {
        if (onYield) onYield();
    }
    bool stopFlag() const override { return stop; }
    void enterGraphBusy() override {
        ++busyEnters;
        stop = false;
    }
    void leaveGraphBusy() override {
        ++busyLeaves;
        stop = true;
    }
    void setStatus(std::string_view s) override { statuses.emplace_back(s); }
    // Kept as UTF-8 among the code page 437 texts: the tests' own texts are ASCII either way.
    void showStatus(const QString& s) override { statuses.push_back(s.toStdString()); }
    std::string status() const { return statuses.empty() ? std::string() : statuses.back(); }
};

// A picture of the text with the range and settings, as a page would draw it.
inline Picture pictureOf(std::string text, const PlotRange& range, const ModeSettings& settings,
                         bool allImplicitBranches = false) {
    Picture picture;
    picture.text = std::move(text);
    picture.range = range;
    picture.settings = settings;
    picture.options.allImplicitBranches = allImplicitBranches;
    return picture;
}

// How many plots the statuses tell of: a plot leaves "Graphing (ESC...)" followed by its outcome.
inline int plotsIn(const std::vector<std::string>& statuses) {
    int n = 0;
    for (const std::string& s : statuses)
        if (s == ui::GraphingCommands::kGraphing) ++n;
    return n;
}

}  // namespace curv::test
