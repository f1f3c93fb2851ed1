#pragma once

// What the parameter panel needs from the window it works in. The window implements it with a
// small adapter; tests can stand in for it.

#include <QImage>
#include <functional>
#include <string_view>

#include "engine/Engine.h"
#include "engine/LineList.h"
#include "solver/Solver.h"

class QWidget;

namespace curv {

class ParameterPanelHost : public SolverHost {
public:
    // VarList, the solver page's variable list: its selected line is the unknown.
    virtual LineList& varList() = 0;
    // The settings of an evaluation; live updates leave "Show all work" out, which would fill
    // the history with every iteration of every position.
    virtual const ModeSettings& settings() = 0;
    // Undo: `change` runs as one step called `name`, its changes of the variable list together.
    virtual void asOneStep(std::string_view name, const std::function<void()>& change) = 0;
    // `change` makes no step: the moves of a drag, which the step at its end records as one.
    virtual void outsideSteps(const std::function<void()>& change) = 0;
    // True while a search or a plot runs: no update may start inside one.
    virtual bool busy() const = 0;
    // True when the graph on view is the solver page's equation plotted over its unknown.
    virtual bool solverGraphShown() const = 0;
    // Plots GraphEqn on the graph picture, in place of the one shown.
    virtual void replotSolverGraph(std::string_view GraphEqn) = 0;
    // The graph picture's pixels as they are on screen now.
    virtual QImage graphImage() const = 0;
};

}  // namespace curv
