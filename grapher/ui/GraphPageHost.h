#pragma once

// What the graphing page's commands need from the window they work in.

#include <string>

#include "engine/Engine.h"
#include "grapher/GraphHost.h"

class QString;
class QWidget;

namespace curv::ui {

class GraphPageHost : public GraphHost {
public:
    // The text of the current page's input line (code page 437): what "graph" and "print" plot.
    virtual std::string graphText() = 0;
    // Settings and the "Show all work" sink, as an evaluation needs them.
    virtual EvalContext evalContext() = 0;
    // ButtonPad(0) to ButtonPad(23).
    virtual void setKeyPadEnabled(bool enabled) = 0;
    // true: the graph picture in the place of the equation list; false: the equation list,
    // which then receives the keyboard focus.
    virtual void setGraphShown(bool shown) = 0;
    virtual bool graphShown() const = 0;
    // The one mark that the picture no longer matches what it would show now: the equation
    // list, the range boxes or a graphing setting changed since the last plot. The graphing
    // page keeps it and sets it for edits of the list, the window for the Mode Settings dialog;
    // the commands set it for the range boxes and clear it when they plot.
    virtual bool graphDirty() const = 0;
    virtual void setGraphDirty(bool dirty) = 0;
    virtual void showModeDialog() = 0;
    // Asks the running plot to give up at its next poll, as the Stop button does.
    virtual void requestStop() = 0;
    // A status text that may hold what the code page cannot, such as a file name, shown as it
    // is; everything else goes through setStatus.
    virtual void showStatus(const QString& text) = 0;
    // Parent of the range dialog, file dialogs and message boxes.
    virtual QWidget* dialogParent() = 0;
};

}  // namespace curv::ui
