// Undo and redo in the main window: every destructive command of the pages (Clear, Entry, Del,
// Enter, edits of the input lines, key pad insertions) comes back with Ctrl+Z and goes again with
// Ctrl+Shift+Z or Ctrl+Y, more than a hundred steps deep, on whichever page it was made.

#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "calculator/ui/InputLine.h"
#include "engine/Cp437.h"
#include "shell/ui/Calc.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/undo/SessionUndo.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;

namespace {

// Runs the main window through commands, then undoes and redoes them by keyboard shortcut,
// comparing the state before and after. Each test gets its own Calc, so no undo steps carry over
// from one to the next. Input goes through real key events and key pad clicks, while starting
// states are set directly on the history, the variable list and the input lines. The number of
// undo() calls a test makes is part of what it checks, since it fixes how much one step takes
// back.
const std::vector<std::string> kHistory = {"Eqn: 40+2", "Ans: 42", "", "Eqn: 1/4", "Ans: .25", ""};

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row. The solver controller is
    // attached here because Enter on the solver page is tested too, and the wait for activation
    // matters because press() sends its keys to the focus widget.
    void init() {
        calc_ = std::make_unique<Calc>();
        curv::attachSolverController(*calc_, curv::SolverPageLinks{});
        calc_->show();
        QVERIFY(QTest::qWaitForWindowActive(calc_.get()));
    }
    void cleanup() { calc_.reset(); }

    void commandComesBackAndGoesAgain_data();
    void commandComesBackAndGoesAgain();
    void typingUndoesAWordAtATime();
    void moreThanAHundredSteps();
    void enterComesBackWithItsLines();
    void solverEnterComesBackWithTheList();
    void stepOfAnotherPageShowsThatPage();
    void nothingIsUndoneWhileBusy();

private:
    // Shortcuts go to whichever widget has the focus, as a user's would, and to the window itself
    // when none has it.
    void press(QKeySequence keys) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : calc_.get();
        QTest::keySequence(focus, keys);
    }
    void undo() { press(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
    void redoShiftZ() { press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); }
    void redoY() { press(QKeySequence(Qt::CTRL | Qt::Key_Y)); }
    // The number is the key's ButtonPad index; the tests use 0 for Clear, 1 for Entry, 2 for x, 8
    // for Del, 11 for π and 12 for sin.
    void click(int key) { QTest::mouseClick(curv::test::keyPad(*calc_, key), Qt::LeftButton); }
    std::string line(int page) { return calc_->inputText(page); }

    std::unique_ptr<Calc> calc_;
};

// The state a command starts from, the command, and the state it leaves.
void UndoTest::commandComesBackAndGoesAgain_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("command");
    QTest::newRow("Clear on an empty calculator line: the history") << 0 << "clear";
    QTest::newRow("Clear on an empty solver line: the history") << 2 << "clear";
    QTest::newRow("Clear on the graphing page: the equation list") << 1 << "clear list";
    QTest::newRow("Clear on the calculator line: its text") << 0 << "clear line";
    QTest::newRow("Entry") << 2 << "entry";
    QTest::newRow("Del of a middle line") << 0 << "del";
    QTest::newRow("Del of the last line") << 0 << "del last";
    QTest::newRow("sin at the caret") << 0 << "sin";
    QTest::newRow("pi on the graphing page") << 1 << "pi";
    QTest::newRow("answer key on an empty line") << 0 << "answer";
}

void UndoTest::commandComesBackAndGoesAgain() {
    QFETCH(int, page);
    QFETCH(QString, command);
    Calc& calc = *calc_;
    calc.history().assign(kHistory, 1);
    calc.setCurrentPage(page);
    if (command == "clear list") calc.setInputText(1, "y=x^2\r\ny=3-x");
    if (command == "clear line") calc.setInputText(0, "2*(3+4)");
    if (command == "sin") {
        calc.setInputText(0, "1+3");
        // An empty selection at 2 puts the caret between "1+" and "3", so the sin key must give
        // "1+sin 3".
        calc.inputLine(0).setSelection(2, 0);
    }
    if (command == "del") calc.history().setCurrent(3);
    if (command == "del last") calc.history().setCurrent(5);

    // All three input lines are compared, not just that of the page in use, so a step that
    // disturbs another page is noticed. The history's current line counts as well as its text.
    auto state = [&calc] {
        return std::make_tuple(calc.inputText(0), calc.inputText(1), calc.inputText(2),
                               calc.history().lines(), calc.history().current());
    };
    const auto before = state();
    // One key serves all three "clear" rows; the page and whether its line holds text decide what
    // is cleared.
    if (command.startsWith("clear")) click(0);
    if (command == "entry") click(1);
    if (command.startsWith("del")) click(8);
    if (command == "sin") click(12);
    if (command == "pi") click(11);
    if (command == "answer") QTest::keyClicks(calc.inputLineWidget(0), "*");
    const auto after = state();
    // Without this check, a command that did nothing could pass the comparisons that follow.
    QVERIFY(after != before);
    if (command == "sin") QCOMPARE(calc.inputText(0), std::string("1+sin 3"));
    if (command == "answer") QCOMPARE(calc.inputText(0), std::string("42*"));

    undo();
    if (command == "answer") undo();  // the typed "*", then the answer put in before it
    QCOMPARE(state(), before);
    redoShiftZ();
    if (command == "answer") redoShiftZ();
    QCOMPARE(state(), after);
    // The second round starts from a step already undone and redone once, and uses the other redo
    // shortcut.
    undo();
    if (command == "answer") undo();
    QCOMPARE(state(), before);
    redoY();
    if (command == "answer") redoY();
    QCOMPARE(state(), after);
}

void UndoTest::typingUndoesAWordAtATime() {
    calc_->setCurrentPage(Calc::CalculatorPage);
    QTest::keyClicks(calc_->inputLineWidget(0), "12 + 34");
    QCOMPARE(line(0), std::string("12 + 34"));
    undo();
    // A step is a word with the space after it: "12 ", "+ " and "34" come off in turn, so three
    // undos empty the line.
    QCOMPARE(line(0), std::string("12 + "));
    undo();
    QCOMPARE(line(0), std::string("12 "));
    undo();
    QCOMPARE(line(0), std::string());
    redoY();
    redoY();
    redoY();
    QCOMPARE(line(0), std::string("12 + 34"));
    // The caret follows: typing goes on at the end.
    QTest::keyClicks(calc_->inputLineWidget(0), "5");
    QCOMPARE(line(0), std::string("12 + 345"));
}

void UndoTest::moreThanAHundredSteps() {
    calc_->setCurrentPage(Calc::GraphingPage);
    const int steps = 150;
    for (int i = 0; i < steps; ++i)
        click(i % 2 ? 11 : 2);  // π and x in turn
    // The line is held in code page 437, one byte per glyph, so its size in bytes equals the
    // number of clicks.
    QCOMPARE(static_cast<int>(line(1).size()), steps);
    for (int i = 0; i < steps; ++i)
        undo();
    QCOMPARE(line(1), std::string());
    for (int i = 0; i < steps; ++i)
        redoShiftZ();
    QCOMPARE(static_cast<int>(line(1).size()), steps);
    QCOMPARE(line(1).substr(0, 2), std::string("x\xE3"));
}

void UndoTest::enterComesBackWithItsLines() {
    calc_->setCurrentPage(Calc::CalculatorPage);
    calc_->history().assign(kHistory, 1);
    QTest::keyClicks(calc_->inputLineWidget(0), "2+3");
    QTest::keyClick(calc_->inputLineWidget(0), Qt::Key_Return);
    // Enter adds three lines to the six of kHistory: the equation at 6, "Ans: 5" at 7 and a blank
    // one at 8.
    QCOMPARE(calc_->history().count(), 9);
    QCOMPARE(line(0), std::string());
    // A single undo must take back the whole of Enter: the added lines, the move of the current
    // line and the emptying of the input line.
    undo();
    QCOMPARE(calc_->history().lines(), kHistory);
    QCOMPARE(calc_->history().current(), 1);
    QCOMPARE(line(0), std::string("2+3"));
    redoY();
    QCOMPARE(calc_->history().count(), 9);
    QCOMPARE(calc_->history().line(7), std::string("Ans: 5"));
    QCOMPARE(line(0), std::string());
}

void UndoTest::solverEnterComesBackWithTheList() {
    Calc& calc = *calc_;
    calc.setCurrentPage(Calc::SolverPage);
    calc.varList().assign({"EQN:a*b=c", "a=2", "b=3", "c="}, 0);
    // Copied before Enter, because the list itself is rebuilt by it.
    const std::vector<std::string> list = calc.varList().lines();
    // A new equation rebuilds the list: the typed values would be lost.
    calc.setInputText(2, "a+b=c");
    QTest::keyClick(calc.inputLineWidget(2), Qt::Key_Return);
    QCOMPARE(calc.varList().line(1), std::string("a="));
    undo();
    QCOMPARE(calc.varList().lines(), list);
    QCOMPARE(calc.varList().current(), 0);
    QCOMPARE(line(2), std::string("a+b=c"));
    redoY();
    QCOMPARE(calc.varList().line(0), std::string("EQN:a+b=c"));
    QCOMPARE(line(2), std::string());
}

void UndoTest::stepOfAnotherPageShowsThatPage() {
    calc_->setCurrentPage(Calc::GraphingPage);
    click(2);  // x
    calc_->setCurrentPage(Calc::CalculatorPage);
    // Switching pages is no step of its own: this undo reaches back to the x typed on the graphing
    // page and brings that page into view.
    undo();
    QCOMPARE(calc_->currentPage(), int(Calc::GraphingPage));
    QCOMPARE(line(1), std::string());
    redoY();
    QCOMPARE(line(1), std::string("x"));
}

void UndoTest::nothingIsUndoneWhileBusy() {
    calc_->setCurrentPage(Calc::CalculatorPage);
    click(2);
    calc_->workHost().DisableSolver();
    // An undo asked for while busy is ignored, not queued, and the step is kept: the same shortcut
    // works once the busy state has ended.
    undo();
    QCOMPARE(line(0), std::string("x"));
    calc_->workHost().EnableSolver();
    undo();
    QCOMPARE(line(0), std::string());
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
