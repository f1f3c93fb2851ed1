/*
 * Adds actions for finding roots and solving systems to the solver and calculator pages, each with
 * a key that works while the focus is in its page. The solver page's actions also go into the
 * variable list's menu. The two root searches ask for the x range when they are triggered, not
 * when they are attached, so they follow a range changed in between. The solver page's search is
 * left to its controller, while the calculator's handler passes the roots on for marking itself.
 */
#include "shell/ui/RootCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QListView>
#include <QPointer>

#include "calculator/CalculatorPageController.h"
#include "calculator/ui/LineListView.h"
#include "shell/ui/Calc.h"
#include "solver/PageRoots.h"
#include "solver/ui/SolverPageController.h"
#include "solver/ui/SystemDialog.h"

namespace curv {

namespace {

QAction* pageAction(Calc& calc, int page, const QString& text, const QString& objectName,
                    const QKeySequence& key, const QString& toolTip) {
    QWidget* widget = calc.pageWidget(page);
    auto* action = new QAction(text, widget);
    action->setObjectName(objectName);
    action->setShortcut(key);
    // Ctrl+R is given to an action on each of two pages. This context ties the key to the focus
    // being in the page widget or a child of it, which keeps the two apart.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(toolTip);
    widget->addAction(action);
    return action;
}

void addToMenu(QListView* view, QAction* action) {
    // A view of another class fails the cast, and its action is then reached by key alone.
    if (auto* lines = qobject_cast<LineListView*>(view)) lines->addContextAction(action);
}

}  // namespace

void attachRootCommands(
    Calc& calc, SolverPageController& solver, std::function<std::pair<double, double>()> xRange,
    std::function<void(std::string_view line, const std::vector<double>& roots)> markLineRoots) {
    // Both root handlers copy this wrapper, so the callback stays usable after this function has
    // returned and neither handler has to test for an empty one.
    auto range = [xRange = std::move(xRange)] {
        return xRange ? xRange() : std::pair<double, double>(-10.0, 10.0);
    };

    QAction* solverRoots = pageAction(
        calc, Calc::SolverPage, QObject::tr("Every root in a range\u2026"),
        QStringLiteral("SolverRootsAction"), QKeySequence(Qt::CTRL | Qt::Key_R),
        QObject::tr("Every root of the equation for the selected variable between two limits "
                    "(the graph's x range unless changed), to read, copy or use\nKey: Ctrl+R"));
    QObject::connect(solverRoots, &QAction::triggered, &solver, [&solver, range] {
        const auto [from, to] = range();
        solver.findRoots(from, to);
    });

    // The handler captures this null pointer by copy and, being mutable, keeps the dialog in its
    // own copy from one trigger to the next. QPointer turns null again if the dialog is destroyed,
    // so the next trigger builds a new one.
    QPointer<SystemDialog> systems;
    QAction* system = pageAction(
        calc, Calc::SolverPage, QObject::tr("System of equations\u2026"),
        QStringLiteral("SolverSystemAction"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        QObject::tr("Solves several equations together for as many unknowns and writes their "
                    "values into the variable lines\nKey: Ctrl+Shift+E"));
    QObject::connect(system, &QAction::triggered, &solver, [&calc, &solver, systems]() mutable {
        // Created on first need, then only hidden and shown.
        if (!systems) {
            // The variable list is read when the dialog calls back, so it gets the values of that
            // moment and not those from when it was created.
            systems = new SystemDialog(
                [&solver](const std::vector<std::string>& equations,
                          const std::vector<std::string>& unknowns,
                          const std::vector<double>& start) {
                    return solver.solveSystem(equations, unknowns, start);
                },
                [&calc] { return listValues(calc.varList()); }, &calc);
            systems->setObjectName(QStringLiteral("SystemDialog"));
        }
        systems->show();
        systems->raise();
        systems->activateWindow();
    });
    addToMenu(calc.varListView(), solverRoots);
    addToMenu(calc.varListView(), system);
    calc.varListView()->setToolTip(
        QObject::tr("Right-click for every root in a range (Ctrl+R) or a system of equations "
                    "(Ctrl+Shift+E)"));

    QAction* lineRoots = pageAction(
        calc, Calc::CalculatorPage, QObject::tr("Every root of the line's equation"),
        QStringLiteral("CalculatorRootsAction"), QKeySequence(Qt::CTRL | Qt::Key_R),
        QObject::tr("Lists every root of the equation in x on the calculator line in the graph's "
                    "x range\nKey: Ctrl+R"));
    QObject::connect(lineRoots, &QAction::triggered, &calc,
                     [&calc, range, markLineRoots = std::move(markLineRoots)] {
                         const auto [from, to] = range();
                         // The line is emptied once its roots are listed.
                         const std::string line = calc.inputText(Calc::CalculatorPage);
                         const std::vector<double> roots =
                             calc.calculatorCommands().listRoots(from, to);
                         // An empty list of roots is passed on too. If the window is busy when the
                         // search returns, nothing is marked.
                         if (markLineRoots && !calc.busy()) markLineRoots(line, roots);
                     });
}

}  // namespace curv
