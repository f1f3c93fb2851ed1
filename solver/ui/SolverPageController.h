#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <string_view>

namespace curv {

class Calc;

// The solver page's behaviour on the main window: Enter in InputLine(2), the selection of the
// variable list (the selected line's value goes into the input line, wholly selected) and the
// page's buttons "graph", "solve" and "range" ("mode" is the window's own). The window keeps the
// list, the input line, the busy state and the stop request; this object only acts on them.
class SolverPageController : public QObject {
    Q_OBJECT
public:
    // Plots a graphing text ("y=" + equation) on the graph picture of page 1. Without one set,
    // "graph" and "range" go to the graphing page's commands on the window.
    using Plotter = std::function<void(std::string_view graphText)>;

    // Attaches to the window's signals; the window owns this object.
    explicit SolverPageController(Calc& calc);

    void setPlotter(Plotter plot) { plot_ = std::move(plot); }
    void setRangeDialog(std::function<void()> show) { showRange_ = std::move(show); }

    // The commands, as the window's signals call them.
    void enterLine();
    void showSelectedValue();
    void clickPad(int index);
    void solve();
    void graph();

private:
    Calc& calc_;
    Plotter plot_;
    std::function<void()> showRange_;
};

}  // namespace curv
