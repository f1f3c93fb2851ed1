// The solver page through the main window: typing equations and values, the selection shown in
// the input line, "solve" with its outcomes, a solve stopped by Escape, and "graph".

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ListedLines.h"
#include "calculator/ui/InputLine.h"
#include "engine/LineList.h"
#include "engine/ui/Cp437Text.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/GraphPageAdapter.h"
#include "shell/ui/SolverPageAdapter.h"
#include "solver/VarList.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;
using curv::test::linesOf;

// Sends typed text, arrow keys and clicks to a real Calc window and checks the variable list, the
// input line, the status and the state of the controls. For each test init() builds a window whose
// graph link records the text in plotted_ and, once graphing_ is set, also plots it. Most tests
// type an equation and its values with typeAndEnter, select a line and press a pad button. The
// solve runs inside the button click, so its outcome can be checked as soon as the click returns,
// and anything that must happen during the solve has to be queued beforehand.
class SolverPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedEntriesBuildTheList();
    void solveThroughTheWindow_data();
    void solveThroughTheWindow();
    void selectionShowsValueWhollySelected_data();
    void selectionShowsValueWhollySelected();
    void escapeStopsSolve();
    void graphSwitchesToGraphingPage();
    void graphPlotsOnTheGraphingPage();
    void commandsNeedASelection();

private:
    void showWindow();
    // The cast gives nullptr if the widget is no QLineEdit, and the callers use the result
    // unchecked.
    QLineEdit* solverLine() { return qobject_cast<QLineEdit*>(calc_->inputLineWidget(2)); }
    // Types text into InputLine(2) and presses Enter, as the user does.
    void typeAndEnter(const QString& text);
    // Sets the selection in the list itself, without the view, a key or a focus change.
    void select(int row) { calc_->varList().setCurrent(row); }
    // Button 1 of the pad is "solve", and button 0, which the graph tests click, is "graph".
    void clickSolve() {
        QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 1), Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Calc> calc_;
    std::vector<std::string> plotted_;
    // When set, the recorded text is also plotted there, as the program's graphing page does.
    curv::ui::GraphingCommands* graphing_ = nullptr;
};

// The window is built after the current directory has moved to the temporary one, so relative
// paths resolve there from the start.
void SolverPageTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    calc_ = std::make_unique<Calc>();
    plotted_.clear();
    // A pointer set by the previous test belongs to that test's window, which is gone by now.
    graphing_ = nullptr;
    // The solver page on the window, its "graph" recorded.
    curv::attachSolverController(*calc_,
                                 curv::SolverPageLinks{[this](std::string_view text) {
                                                           // The text comes as a view, so it is copied into a
                                                           // string that can be compared after the call is
                                                           // over.
                                                           plotted_.emplace_back(text);
                                                           // Read when "graph" is pressed, not when the link is
                                                           // made, so a test can attach the graphing page after
                                                           // init().
                                                           if (graphing_)
                                                               graphing_->plotOnScreen(text);
                                                       },
                                                       [] {},
                                                       {},
                                                       {},
                                                       {}});
    showWindow();
}

// Kept apart from init() because one test replaces the window and has to show its own. Waiting
// until it is exposed comes before any key or click is sent.
void SolverPageTest::showWindow() {
    calc_->show();
    QVERIFY(QTest::qWaitForWindowExposed(calc_.get()));
    calc_->setCurrentPage(Calc::SolverPage);
}

void SolverPageTest::cleanup() {
    // The window is destroyed before the directory it was working in is removed.
    calc_.reset();
    dir_.reset();
}

// Replaces whatever the line holds: all of it is selected, so the first character overwrites it.
// Return then enters the text into the selected line of the list.
void SolverPageTest::typeAndEnter(const QString& text) {
    solverLine()->setFocus();
    solverLine()->selectAll();
    for (const QChar c : text) {
        // keyClick takes Latin-1 only; the glyphs come as key events with their text.
        QTest::sendKeyEvent(QTest::Click, solverLine(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
    // Empty text sends no character that could overwrite the selection, so Delete clears it.
    // Entering the empty line skips a variable, as in the tests that leave the unknown blank.
    if (text.isEmpty()) QTest::keyClick(solverLine(), Qt::Key_Delete);
    QTest::keyClick(solverLine(), Qt::Key_Return);
}

void SolverPageTest::typedEntriesBuildTheList() {
    // At start nothing is selected, so the first Enter takes the text as the equation.
    QCOMPARE(calc_->varList().current(), -1);
    typeAndEnter("a*b=c");
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:a*b=c", "a=", "b=", "c="}));
    // The equation's Enter moves the selection on to the first variable and empties the input
    // line, so values can be typed one after another without selecting anything.
    QCOMPARE(calc_->varList().current(), 1);
    QCOMPARE(solverLine()->text(), QString());

    typeAndEnter("2");
    typeAndEnter("3");
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:a*b=c", "a=2", "b=3", "c="}));
    QCOMPARE(calc_->varList().current(), 3);
    QCOMPARE(curv::test::control<QListView>(*calc_, "VarList")->currentIndex().row(), 3);
    QCOMPARE(solverLine()->text(), QString());
}

void SolverPageTest::solveThroughTheWindow_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("values");  // typed into lines 1, 2, ... in turn
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("status");

    QTest::newRow("product") << "a*b=c" << QStringList{"2", "3"} << 3
                             << QStringList{"EQN:a*b=c", "a=2", "b=3", "c=6"} << "6"
                             << "Done";
    // A formula without an equals sign gets the extra variable eqn for its value. With h=3 and
    // eqn=11, 2*r+3=11 gives r=4.
    QTest::newRow("formula inverted") << "2*r+h" << QStringList{"", "3", "11"} << 1
                                      << QStringList{"EQN:2*r+h", "r=4", "h=3", "eqn=11"} << "4"
                                      << "Done";
    // Solves for the variable under the root sign: the root of a is 3, so a is 9. The glyphs must
    // also come through typing and listing unchanged.
    QTest::newRow("glyphs") << QString::fromUtf8("√a=b") << QStringList{"", "3"} << 1
                            << QStringList{QString::fromUtf8("EQN:√a=b"), "a=9", "b=3"} << "9"
                            << "Done";
    // After a failed solve both the variable and the input line are empty, and only the status
    // tells what happened.
    QTest::newRow("failed solve clears value")
        << "1/a=2" << QStringList{} << 1 << QStringList{"EQN:1/a=2", "a="} << ""
        << "Solver Error: Too many iterations";
}

void SolverPageTest::solveThroughTheWindow() {
    QFETCH(QString, equation);
    QFETCH(QStringList, values);
    QFETCH(int, target);
    QFETCH(QStringList, lines);
    QFETCH(QString, shown);
    QFETCH(QString, status);

    typeAndEnter(equation);
    for (const QString& value : values)
        typeAndEnter(value);
    select(target);
    clickSolve();

    QCOMPARE(linesOf(calc_->varList()), lines);
    QCOMPARE(calc_->varList().current(), target);
    QCOMPARE(solverLine()->text(), shown);
    // The answer is left wholly selected, so the next typed character replaces it.
    QCOMPARE(solverLine()->selectedText(), shown);
    QCOMPARE(curv::test::statusBar(*calc_)->text(), status);
    // The busy state is over.
    QVERIFY(curv::test::tabBar(*calc_)->tabBar()->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(*calc_, "StopCalc")->isEnabled());
    QVERIFY(curv::test::pad(*calc_, "SolverPad", 1)->isEnabled());
}

void SolverPageTest::selectionShowsValueWhollySelected_data() {
    QTest::addColumn<int>("from");
    // Above 0 it is the Qt key to press, and -1 stands for a mouse click on the line `to`.
    QTest::addColumn<int>("key");  // 0: the program selects `to` itself
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");

    QTest::newRow("program") << 1 << 0 << 2 << "3";
    QTest::newRow("down arrow") << 1 << int(Qt::Key_Down) << 2 << "3";
    // The value shows as it was typed, 2*4, and not worked out to 8.
    QTest::newRow("up arrow") << 2 << int(Qt::Key_Up) << 1 << "2*4";
    // The equation line shows without its EQN: prefix.
    QTest::newRow("up to equation line") << 1 << int(Qt::Key_Up) << 0 << "a*b=c";
    // There is no line below 3, so the selection stays and the input line must keep its text.
    QTest::newRow("down on last line") << 3 << int(Qt::Key_Down) << 3 << "";
    QTest::newRow("click") << 3 << -1 << 2 << "3";
}

void SolverPageTest::selectionShowsValueWhollySelected() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QFETCH(QString, shown);

    typeAndEnter("a*b=c");
    typeAndEnter("2*4");
    typeAndEnter("3");
    select(from);
    // A marker that is no variable's value, so the checks can tell whether the selection change
    // rewrote the input line.
    solverLine()->setText("typed");
    if (key > 0) {
        solverLine()->setFocus();
        QTest::keyClick(solverLine(), Qt::Key(key));
    } else if (key < 0) {
        QListView* view = curv::test::control<QListView>(*calc_, "VarList");
        // visualRect() gives viewport coordinates, which is why the click goes to the viewport and
        // not to the view.
        const QRect rect = view->visualRect(view->model()->index(to, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        select(to);
    }
    QCOMPARE(calc_->varList().current(), to);
    if (from == to) {
        QCOMPARE(solverLine()->text(), QString("typed"));  // nothing moved, nothing shown
        return;
    }
    QCOMPARE(solverLine()->text(), shown);
    QCOMPARE(solverLine()->selectedText(), shown);
    // QLineEdit reports -1 when nothing is selected, which is the case for an empty value.
    QCOMPARE(solverLine()->selectionStart(), shown.isEmpty() ? -1 : 0);
    // A key or a click has to leave the focus in the input line, ready for typing. A selection
    // made by the program promises nothing about it.
    QVERIFY(solverLine()->hasFocus() || key == 0);
}

// No real number has the square -1, so the search cannot end with an answer and is still running
// when Escape comes.
void SolverPageTest::escapeStopsSolve() {
    typeAndEnter(QString::fromUtf8("a²=-1"));
    select(1);
    // Escape arrives while the search yields; until the search runs, the check waits its turn.
    bool busyAtEscape = false;
    // Puts itself back in the event queue until the window is busy. The lambda refers to itself
    // through this variable, which therefore has to live until the solve has returned.
    std::function<void()> pressEscape = [&] {
        if (!calc_->busy()) {
            QTimer::singleShot(0, calc_.get(), pressEscape);
            return;
        }
        // Taken during the solve: the tabs and the "solve" button are locked and only the stop
        // button works. The result is checked afterwards, outside the lambda.
        busyAtEscape = !curv::test::tabBar(*calc_)->tabBar()->isEnabled() &&
                       curv::test::control<QAbstractButton>(*calc_, "StopCalc")->isEnabled() &&
                       !curv::test::pad(*calc_, "SolverPad", 1)->isEnabled();
        QTest::keyClick(solverLine(), Qt::Key_Escape);
    };
    // Queued before the click, because clickSolve() returns only when the solve is over.
    QTimer::singleShot(0, calc_.get(), pressEscape);
    clickSolve();

    QVERIFY(busyAtEscape);
    QCOMPARE(curv::test::statusBar(*calc_)->text(), QString("Solver aborted"));
    // Eleven iterations walk down to -11 and grow the step to -10 before the first yield.
    QCOMPARE(linesOf(calc_->varList()), QStringList({QString::fromUtf8("EQN:a²=-1"), "a=-21"}));
    QCOMPARE(solverLine()->text(), QString("-21"));
    QVERIFY(curv::test::tabBar(*calc_)->tabBar()->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(*calc_, "StopCalc")->isEnabled());
}

// Graphing for r puts x in its place and the other values in brackets: 2*r+h with h=3 and eqn=11
// becomes y=2*x+(3)=(11).
void SolverPageTest::graphSwitchesToGraphingPage() {
    typeAndEnter("2*r+h");
    typeAndEnter("");
    typeAndEnter("3");
    typeAndEnter("11");
    select(1);
    // From here on the recording link also plots, so the checks on the shown graph have something
    // to see.
    graphing_ = &curv::attachGraphingCommands(*calc_);
    // Marked dirty first, so that finding it not dirty afterwards shows that the plot was really
    // made.
    calc_->setGraphDirty(true);
    QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 0), Qt::LeftButton);

    QCOMPARE(calc_->currentPage(), int(Calc::GraphingPage));
    for (int i = 0; i < 24; ++i)
        QVERIFY2(!curv::test::keyPad(*calc_, i)->isEnabled(), qPrintable(QString::number(i)));
    QVERIFY(calc_->graphShown());
    QVERIFY(!calc_->graphDirty());
    QCOMPARE(plotted_, std::vector<std::string>{"y=2*x+(3)=(11)"});
    // The list is left as it was.
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:2*r+h", "r=", "h=3", "eqn=11"}));
}

void SolverPageTest::graphPlotsOnTheGraphingPage() {
    // A window whose solver page plots on its own graphing page, as the program joins them.
    calc_ = std::make_unique<Calc>();
    curv::ui::GraphingCommands& graphing = curv::attachGraphingCommands(*calc_);
    curv::attachSolverController(*calc_, graphing);
    showWindow();
    typeAndEnter("a*b=c");
    typeAndEnter("");
    typeAndEnter("2");
    typeAndEnter("6");
    select(1);
    QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 0), Qt::LeftButton);

    QCOMPARE(calc_->currentPage(), int(Calc::GraphingPage));
    QVERIFY(calc_->graphShown());
    QVERIFY(!graphing.graphDirty());
    for (int i = 0; i < 24; ++i)
        QVERIFY(!curv::test::keyPad(*calc_, i)->isEnabled());
    QVERIFY(curv::test::tabBar(*calc_)->tabBar()->isEnabled());  // the plot is over
    // The graphing page's own equation list is not touched.
    QCOMPARE(calc_->inputText(Calc::GraphingPage), std::string());
}

// The selected line is the equation and not a variable, so neither "solve" nor "graph" has
// anything to work on.
void SolverPageTest::commandsNeedASelection() {
    typeAndEnter("2=2");  // no variable: only the equation line, which is selected
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:2=2"}));
    // A marker: a solve that ran, even one that failed, would have put its own outcome in its
    // place.
    calc_->setStatus("before");
    clickSolve();
    QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 0), Qt::LeftButton);
    QCOMPARE(curv::test::statusBar(*calc_)->text(), QString("before"));
    QCOMPARE(calc_->currentPage(), int(Calc::SolverPage));
    QVERIFY(plotted_.empty());
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:2=2"}));
}

QTEST_MAIN(SolverPageTest)
#include "SolverPageTest.moc"
