/*
 * Looks up a widget's object name in one static table and sets the accessible name and description
 * found there. describeControls does this for the root and then for the whole tree of widgets
 * below it. A widget whose name has no entry is left as it is, so texts set elsewhere, such as
 * those of the key pad buttons, survive the pass.
 */
#include "shell/ui/AccessibleText.h"

#include <QAbstractButton>
#include <QHash>
#include <QString>
#include <QTabWidget>
#include <QWidget>

namespace curv {

namespace {

// Both texts are read as UTF-8. Each entry needs a description, as describe sets it without a
// check.
struct Text {
    const char* name;  // nullptr: the control's own caption says it
    const char* description;
};

// Built on the first call and shared by later ones. The keys must match the object names to the
// letter: a control that is renamed without its entry here loses its texts with no error.
const QHash<QString, Text>& table() {
    static const QHash<QString, Text> texts = {
        // The main window.
        {"TabBar", {"Pages", "Calculator, graphing and solver pages"}},
        {"InputLine0",
         {"Calculator line",
          "Expression to evaluate or equation in x to solve; Enter computes it"}},
        {"InputLine1",
         {"Equation list", "Equations to graph, one a line, each with optional restrictions"}},
        {"InputLine2",
         {"Solver line",
          "Equation for the equation line, or a value for the selected variable; Enter puts it "
          "in"}},
        {"TextWindow",
         {"History", "Each command and its answer; double-click a line to insert its value"}},
        {"VarList",
         {"Variables",
          "The equation and one line per variable with its value; select the variable to solve "
          "for"}},
        {"StatusBar", {"Status", "Progress and outcome of the last command"}},
        // Mode Settings.
        {"ShowWork", {nullptr, "Write every step of an evaluation into the history"}},
        {"TrigMode0", {nullptr, "Angles of sin, cos, tan and their inverses in radians"}},
        {"TrigMode1", {nullptr, "Angles of sin, cos, tan and their inverses in degrees"}},
        {"Notation0", {nullptr, "Number notation (shown only)"}},
        {"Notation1", {nullptr, "Number notation (shown only)"}},
        {"Notation2", {nullptr, "Number notation (shown only)"}},
        {"Notation3", {nullptr, "Number notation (shown only)"}},
        {"Notation4", {nullptr, "Number notation (shown only)"}},
        {"EqnAcc", {"Eqn accuracy", "Accuracy of the equation solver, 1 to 100"}},
        {"AxesFlag", {nullptr, "Draw the x and y axes with their ticks"}},
        {"AxesLabel", {nullptr, "Write a number beside each tick"}},
        {"ShowCoord", {nullptr, "Show the pointer's coordinates under the graph"}},
        {"GraphLine0", {nullptr, "Join the points of a curve with lines"}},
        {"GraphLine1", {nullptr, "Draw each point of a curve as a dot"}},
        {"SimulGraph0", {nullptr, "Graph all equations at once (shown only)"}},
        {"SimulGraph1", {nullptr, "Graph the equations one after another"}},
        {"GraphAcc", {"Graphing accuracy", "Sample density of graphs, 1 to 100"}},
        {"OK", {nullptr, "Close the dialog"}},
        {"About", {nullptr, "About Curvimetry"}},
    };
    return texts;
}

void describe(QWidget& widget) {
    const auto found = table().constFind(widget.objectName());
    if (found == table().constEnd()) return;
    // With no name here the widget's own accessible name stays unset or as it was; "OK", for one,
    // gets just its description.
    if (found->name) widget.setAccessibleName(QString::fromUtf8(found->name));
    widget.setAccessibleDescription(QString::fromUtf8(found->description));
}

}  // namespace

void describeControls(QWidget& root) {
    describe(root);
    // findChildren searches all levels, but finds only widgets that exist and already have their
    // parent. A dialog made later needs a call of its own, as Calc::modeDialog makes.
    for (QWidget* child : root.findChildren<QWidget*>())
        describe(*child);
}

}  // namespace curv
