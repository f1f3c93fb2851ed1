// The main window as the user meets it: its start state, page switches, the calculator line,
// the busy state of a search with its two ways of stopping, the key pad, the shortcut keys and
// the Mode Settings dialog.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "calculator/HistoryTrace.h"
#include "calculator/ui/InputLine.h"
#include "engine/Cp437.h"
#include "engine/ui/Cp437Text.h"
#include "shell/ui/Calc.h"
#include "shell/ui/CalcMode.h"
#include "shell/ui/GraphPageAdapter.h"
#include "shell/ui/SolverPageAdapter.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;

namespace {

// The result is unwrapped without a check, so pass only text that code page 437 can hold. The
// input lines and the history keep one byte per character, so "²" becomes the single byte FD.
std::string cp437(const char* utf8) {
    return curv::cp437::fromUtf8(utf8).value();
}

// Counts the key presses of one key that reach a widget.
class KeySpy : public QObject {
public:
    // Qt runs the filter installed last on an object first, so a press the spy misses was taken
    // before it got to the widget's own filters at all. Create the spy just before the key it
    // should count; earlier presses are not seen.
    KeySpy(QWidget* widget, int key) : key_(key) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    // Always returns false, so the event goes on to the widget and counting does not change what
    // the key does. Only KeyPress counts; the release, and the ShortcutOverride that Qt may send
    // ahead of a press, do not.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_) {
            ++presses;
        }
        return false;
    }

private:
    int key_;
};

// What the window looks like while busy, taken during the first yield of a computation.
struct BusyLook {
    // Each default is the opposite of what a busy window should show. If the look is never taken,
    // the checks on it fail instead of passing by chance.
    bool seen = false;
    bool tabsEnabled = true;
    bool openEnabled = true;
    bool saveEnabled = true;
    bool stopEnabled = false;
    bool padEnabled = true;
    bool solvePadEnabled = true;
    bool stopFlag = true;
    std::string status;
};

// Copies the state into plain values, because the window is idle again by the time the Enter key
// press returns and the test can compare anything.
BusyLook lookAt(Calc& calc) {
    BusyLook look;
    look.seen = true;
    look.tabsEnabled = curv::test::tabBar(calc)->tabBar()->isEnabled();
    look.openEnabled = curv::test::control<QAbstractButton>(calc, "OpenMemory")->isEnabled();
    look.saveEnabled = curv::test::control<QAbstractButton>(calc, "SaveMemory")->isEnabled();
    look.stopEnabled = curv::test::control<QAbstractButton>(calc, "StopCalc")->isEnabled();
    // Starts false and is or-ed over all 24 keys, so a single key left enabled turns it true. The
    // test's demand for false thus covers the whole key pad.
    look.padEnabled = false;
    for (int i = 0; i < 24; ++i)
        look.padEnabled = look.padEnabled || curv::test::keyPad(calc, i)->isEnabled();
    look.solvePadEnabled = curv::test::pad(calc, "SolverPad", 1)->isEnabled();
    look.stopFlag = calc.stopFlag();
    look.status = curv::test::statusText(calc);
    return look;
}

}  // namespace

// Qt Test runs the private slots in the order of declaration. A slot named with the ending _data
// fills the table for the slot of the same name, which then runs once per row and reads its row
// with QFETCH. A new test needs its declaration here, and its columns must match the QFETCH names
// and types.
class CalcWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so every row begins with a new
    // window on its start page. The window is shown because the tests check visibility and focus
    // and send it real key events.
    void init() {
        calc_ = std::make_unique<Calc>();
        calc_->show();
    }
    // Destroys the window at the end of each row, before init() builds the next one, so history,
    // input lines and selection do not carry over.
    void cleanup() { calc_.reset(); }

    void startState();
    void hiddenCommandButtons_data();
    void hiddenCommandButtons();
    void pageSwitch_data();
    void pageSwitch();
    void escapeBeforeAnythingRan();
    void enterCalculatorLine_data();
    void enterCalculatorLine();
    void longSolveStopped_data();
    void longSolveStopped();
    void searchStoppedFromSolverHost();
    void busyGraphForm();
    void keyPadInsertsAtCaret_data();
    void keyPadInsertsAtCaret();
    void clearEntryDel_data();
    void clearEntryDel();
    void shortcutKeys_data();
    void shortcutKeys();
    void arrowKeys_data();
    void arrowKeys();
    void doubleClickInsertsValue();
    void equationListMarksGraphDirty();
    void modeSettingsMarkGraphDirty_data();
    void modeSettingsMarkGraphDirty();
    void refusesCharactersOutsideCodePage();
    void modeSettingsDefaultsAndPersistence();
    void trigModeActsWhileDialogOpen();
    void modeButtonsOfThePages();
    void aboutSetsStopFlag();
    void exitAsksForOneSave();
    void longWorkKeptBoundedInTheHistory();

private:
    // Switches to the page and then sets the whole text at once, without key events. Tests that
    // care about the caret set it themselves afterwards, and tests of typing send keys instead.
    void typeLine(int page, const char* utf8) {
        calc_->setCurrentPage(page);
        calc_->setInputText(page, cp437(utf8));
    }
    // The key is delivered synchronously: the call returns only after the window has handled
    // Enter, including a whole search. Checks can follow directly, but anything that must happen
    // during the search has to be queued before this call.
    void pressEnter(int page) { QTest::keyClick(calc_->inputLineWidget(page), Qt::Key_Return); }
    // Returns a copy, so the lines taken stay as they were even if the history changes afterwards.
    std::vector<std::string> historyLines() { return calc_->history().lines(); }

    std::unique_ptr<Calc> calc_;
};

void CalcWindowTest::startState() {
    Calc& calc = *calc_;
    QCOMPARE(calc.windowTitle(), QString("Curvimetry"));
    QCOMPARE(calc.currentPage(), int(Calc::SolverPage));
    QVERIFY(curv::test::keyPad(calc, 8)->isVisibleTo(&calc));
    // Key 8 is "Del". On the solver page, where the window starts, it is shown but disabled,
    // because the history it deletes from is not on view.
    QVERIFY(!curv::test::keyPad(calc, 8)->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(calc, "StopCalc")->isEnabled());
    QVERIFY(curv::test::control<QAbstractButton>(calc, "OpenMemory")->isEnabled());
    QVERIFY(curv::test::control<QAbstractButton>(calc, "SaveMemory")->isEnabled());
    QVERIFY(curv::test::statusBar(calc)->text().startsWith("Curvimetry v1.10."));
    QVERIFY(!calc.stopFlag());
    QVERIFY(!calc.graphShown());
    QVERIFY(!curv::test::hasModeDialog(calc));  // dialogs come on first need
    // The variable list starts with an empty equation of two lines, and nothing is selected in it:
    // -1 means no current line, here and in the history.
    QCOMPARE(calc.varList().lines(), (std::vector<std::string>{"EQN:", "eqn="}));
    QCOMPARE(calc.varList().current(), -1);
    QCOMPARE(calc.history().count(), 0);
    QCOMPARE(calc.focusWidget(), calc.inputLineWidget(Calc::SolverPage));
    // The window cannot be resized.
    QCOMPARE(calc.minimumSize(), calc.maximumSize());
}

void CalcWindowTest::hiddenCommandButtons_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    const struct {
        int page, index;
        const char* caption;
        bool shown;
    } rows[] = {
        {0, 0, "calculus", false}, {0, 1, "math", false},    {0, 2, "constant", false},
        {0, 3, "convert", false},  {0, 4, "boolean", false}, {0, 5, "mode", true},
        {0, 6, "print", false},    {0, 7, "catalog", false}, {1, 0, "function", true},
        {1, 1, "mode", true},      {1, 2, "trace", false},   {1, 3, "range", true},
        {1, 4, "eval", false},     {1, 5, "math", false},    {1, 6, "print", true},
        {1, 7, "graph", true},     {2, 0, "graph", true},    {2, 1, "solve", true},
        {2, 2, "mode", true},      {2, 3, "range", true},    {2, 5, "trace", false},
    };
    for (const auto& r : rows) {
        // The page number is part of the row name because captions repeat across pages: "mode"
        // gives page0-mode, page1-mode and page2-mode.
        QTest::addRow("page%d-%s", r.page, r.caption) << r.page << r.index << r.caption << r.shown;
    }
}

void CalcWindowTest::hiddenCommandButtons() {
    QFETCH(int, page);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    QPushButton* button = page == 0   ? curv::test::pad(*calc_, "CalcPad", index)
                          : page == 1 ? curv::test::pad(*calc_, "GraphPad", index)
                                      : curv::test::pad(*calc_, "SolverPad", index);
    // Must come before the button is used: a failed QVERIFY returns from the test, so a missing
    // button is reported instead of dereferenced.
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // Visibility is asked relative to the button's own page. A plain isVisible() would be false
    // for every button on a page that is not the current tab, whatever the button's own state.
    QCOMPARE(button->isVisibleTo(curv::test::tabBar(*calc_)->widget(page)), shown);
    // The solver pad has no button at index 4, which is why the table goes from 3 to 5. The helper
    // answers a null pointer for it.
    QVERIFY(curv::test::pad(*calc_, "SolverPad", 4) == nullptr);
}

void CalcWindowTest::pageSwitch_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("graphOnView");
    QTest::addColumn<bool>("delShown");
    QTest::addColumn<bool>("padEnabled");
    QTest::addColumn<bool>("focusToLine");
    // The last two columns differ from the others only when the graphing page has the graph itself
    // on view: there is no line to type into then, so the key pad is off and the line gets no
    // focus. A graph left on view does not matter on the calculator page.
    QTest::newRow("calculator") << 0 << false << true << true << true;
    QTest::newRow("graphing, equation list") << 1 << false << false << true << true;
    QTest::newRow("graphing, graph on view") << 1 << true << false << false << false;
    QTest::newRow("calculator, graph left on view") << 0 << true << true << true << true;
}

void CalcWindowTest::pageSwitch() {
    QFETCH(int, page);
    QFETCH(bool, graphOnView);
    QFETCH(bool, delShown);
    QFETCH(bool, padEnabled);
    QFETCH(bool, focusToLine);
    Calc& calc = *calc_;
    calc.setGraphWidget(new QLabel("graph"));
    calc.setGraphShown(graphOnView);
    // Created after the setup, so it counts only the switch below. The window starts on page 2 and
    // the rows go to page 0 or 1, so each row is a real change and must give exactly one signal.
    QSignalSpy changed(&calc, &Calc::currentPageChanged);

    calc.setCurrentPage(page);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(calc.currentPage(), page);
    QCOMPARE(curv::test::keyPad(calc, 8)->isVisibleTo(&calc), delShown);
    // "Del" acts only on the calculator page, where the history is on view.
    for (int i = 0; i < 24; ++i)
        QCOMPARE(curv::test::keyPad(calc, i)->isEnabled(), padEnabled && (i != 8 || page == 0));
    if (focusToLine) {
        QCOMPARE(calc.focusWidget(), calc.inputLineWidget(page));
    } else {
        // Only the line is ruled out; the focus may be on the graph or on nothing.
        QVERIFY(calc.focusWidget() != calc.inputLineWidget(Calc::GraphingPage));
    }
}

void CalcWindowTest::escapeBeforeAnythingRan() {
    // From start until something first sets it, the stop flag is false: Escape is used up.
    QWidget* line = calc_->inputLineWidget(Calc::SolverPage);
    KeySpy spy(line, Qt::Key_Escape);
    QTest::keyClick(line, Qt::Key_Escape);
    // The first Escape turned the flag from false to true and was swallowed on the way, so the spy
    // counted nothing. The flag being false is what makes Escape a stop key instead of an ordinary
    // one.
    QVERIFY(calc_->stopFlag());
    QCOMPARE(spy.presses, 0);
    // Now nothing runs: Escape goes on to the control.
    QTest::keyClick(line, Qt::Key_Escape);
    QCOMPARE(spy.presses, 1);
    QVERIFY(calc_->stopFlag());
}

void CalcWindowTest::enterCalculatorLine_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("status");
    // The column "current" is the history line selected afterwards: 1 is the answer below the
    // echoed equation. An empty line closes each entry, so "1+2" adds three lines.
    QTest::newRow("sum") << "1+2" << QStringList{"Eqn: 1+2", "Ans: 3", ""} << 1 << "Done";
    QTest::newRow("display form") << "0.5+0" << QStringList{"Eqn: 0.5+0", "Ans: 0.5", ""} << 1
                                  << "Done";
    // A leading apostrophe makes the line a comment. It goes into the history as one line without
    // the apostrophe, is selected itself (index 0), and nothing is computed, so the empty status
    // here means that the status line stays as it was.
    QTest::newRow("comment") << "'first try" << QStringList{"first try"} << 0 << "";
    // A failed computation still adds a full entry with "undefined" as its answer; the reason
    // appears only in the status line.
    QTest::newRow("division by zero")
        << "1/0" << QStringList{"Eqn: 1/0", "Ans: undefined", ""} << 1 << "Error: Division by zero";
    QTest::newRow("solved") << "x+1=3" << QStringList{"Eqn: x+1=3", "x =: 2", ""} << 1 << "Done";
}

void CalcWindowTest::enterCalculatorLine() {
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    QFETCH(int, current);
    QFETCH(QString, status);
    // Taken before Enter, because rows with an empty status are compared with this text and not
    // with an empty string.
    const QString before = curv::test::statusBar(*calc_)->text();
    typeLine(Calc::CalculatorPage, typed.toUtf8().constData());

    pressEnter(Calc::CalculatorPage);

    QStringList got;
    for (const std::string& line : historyLines())
        got << curv::fromCp437(line);
    QCOMPARE(got, lines);
    QCOMPARE(calc_->history().current(), current);
    QCOMPARE(curv::test::statusBar(*calc_)->text(), status.isEmpty() ? before : status);
    // Enter empties the input line in every row, after an error and after a comment too.
    QVERIFY(calc_->inputLine(Calc::CalculatorPage).isEmpty());
    // Nothing is left locked after a search.
    QVERIFY(curv::test::tabBar(*calc_)->tabBar()->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(*calc_, "StopCalc")->isEnabled());
}

void CalcWindowTest::longSolveStopped_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Stop") << false;
}

// x² = -1 has no real root; with a very high accuracy the search would run for a long time, so
// it ends only when stopped. The stop comes from the first yield, as the user's would.
void CalcWindowTest::longSolveStopped() {
    QFETCH(bool, byEscape);
    Calc& calc = *calc_;
    calc.settings().eqnAcc = "1000000";
    typeLine(Calc::CalculatorPage, "x²=-1");
    BusyLook busy;
    // The queued call waits in the window's event queue until events are next processed. That
    // happens inside the Enter key press below, when the running search yields for the first time.
    // Called directly, it would run before the search began and find an idle window. It must be
    // queued before Enter, as pressEnter() does not return until the search is over.
    QMetaObject::invokeMethod(
        &calc,
        [&] {
            // The look has to come before the stop, since stopping sets the very flag that the
            // look must find false.
            busy = lookAt(calc);
            if (byEscape) {
                QTest::keyClick(calc.inputLineWidget(Calc::CalculatorPage), Qt::Key_Escape);
            } else {
                curv::test::control<QAbstractButton>(calc, "StopCalc")->click();
            }
        },
        Qt::QueuedConnection);

    pressEnter(Calc::CalculatorPage);

    // Checked first: it tells that the queued call ran during the key press. The comparisons after
    // it would otherwise only report the defaults of BusyLook.
    QVERIFY(busy.seen);
    QVERIFY(!busy.tabsEnabled);
    QVERIFY(!busy.openEnabled);
    QVERIFY(!busy.saveEnabled);
    QVERIFY(busy.stopEnabled);
    QVERIFY(!busy.padEnabled);
    QVERIFY(!busy.solvePadEnabled);
    QVERIFY(!busy.stopFlag);
    QCOMPARE(busy.status, std::string("Solving (ESC to abort), please wait..."));
    // The stopped search still answers with the point it reached.
    const std::vector<std::string> lines = historyLines();
    // Only the ends of the entry are checked: the echoed equation first, the closing empty line
    // last and the answer just before it. The number reached depends on when the stop came, so
    // just the start of the answer line is compared.
    QCOMPARE(lines.front(), cp437("Eqn: x²=-1"));
    QCOMPARE(lines.back(), std::string());
    QVERIFY(QString::fromStdString(lines.at(lines.size() - 2)).startsWith("x =: "));
    QCOMPARE(curv::test::statusText(calc), std::string("Done"));
    // Back to idle.
    QVERIFY(calc.stopFlag());
    QVERIFY(curv::test::tabBar(calc)->tabBar()->isEnabled());
    QVERIFY(curv::test::control<QAbstractButton>(calc, "OpenMemory")->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(calc, "StopCalc")->isEnabled());
    QVERIFY(curv::test::keyPad(calc, 3)->isEnabled());
    // A second Stop changes nothing, and Escape reaches the focused control again.
    curv::test::control<QAbstractButton>(calc, "StopCalc")->click();
    QVERIFY(calc.stopFlag());
    // Installed only now, so the Escape that stopped the search is not in the count. Exactly one
    // press must arrive.
    KeySpy spy(calc.inputLineWidget(Calc::CalculatorPage), Qt::Key_Escape);
    QTest::keyClick(calc.inputLineWidget(Calc::CalculatorPage), Qt::Key_Escape);
    QCOMPARE(spy.presses, 1);
}

void CalcWindowTest::searchStoppedFromSolverHost() {
    // The solver page calls the root finder with the window as its host; a stop shows up in
    // the status line as the finder leaves it.
    Calc& calc = *calc_;
    calc.settings().eqnAcc = "1000000";
    // Queued for the same reason as in longSolveStopped(): solver() blocks until it has an answer,
    // and the click runs when the finder lets the host process events.
    QMetaObject::invokeMethod(
        &calc, [&] { curv::test::control<QAbstractButton>(calc, "StopCalc")->click(); },
        Qt::QueuedConnection);
    double guess = 0;
    // The byte FD is "²" in the code page, so the equation is x²=-1 again, this time handed
    // straight to the finder without the input line. The guess starts at 0 and the search range is
    // -1E+99 to 1E+99.
    const curv::SolveResult result =
        curv::solver("x\xFD=-1", guess, -1E+99, 1E+99, calc.evalContext(), calc.workHost());
    QVERIFY(result.answer.has_value());
    // On the calculator page the Enter handling ends with "Done" even after a stop. Here no page
    // code follows the finder, so its own text stays on view.
    QCOMPARE(curv::test::statusText(calc), std::string("Solver aborted"));
    QVERIFY(!calc.busy());
    QVERIFY(curv::test::pad(calc, "SolverPad", 0)->isEnabled());
}

void CalcWindowTest::busyGraphForm() {
    Calc& calc = *calc_;
    calc.setCurrentPage(Calc::GraphingPage);
    auto* graph = new QLabel("graph");
    // A QLabel takes no keyboard focus by default. The graph needs it to stand where a real one
    // would for the Ctrl+Tab press and for the focus check at the end.
    graph->setFocusPolicy(Qt::StrongFocus);
    calc.setGraphWidget(graph);
    calc.setGraphShown(true);
    // Done before entering the busy state, so the last checks can show that entering and leaving
    // do not touch the key pad. Enabling the pad on leaving would break that rule.
    calc.ButtonPadDisable();  // as the graph command leaves it
    calc.setStatus("Graphing (ESC to abort), please wait...");

    // Entering and leaving are called directly with no drawing between them, so each state can be
    // checked at rest without queued calls.
    calc.workHost().enterGraphBusy();
    QVERIFY(!calc.stopFlag());
    QVERIFY(curv::test::control<QAbstractButton>(calc, "StopCalc")->isEnabled());
    QVERIFY(!curv::test::tabBar(calc)->tabBar()->isEnabled());
    QVERIFY(!curv::test::control<QAbstractButton>(calc, "OpenMemory")->isEnabled());
    for (int i = 0; i < 8; ++i)
        QVERIFY(!curv::test::pad(calc, "GraphPad", i)->isEnabled());
    // The caller sets the status text before the busy state begins, and entering must not replace
    // it.
    QCOMPARE(curv::test::statusText(calc), std::string("Graphing (ESC to abort), please wait..."));
    // The page cannot be changed from the keyboard either.
    QTest::keyClick(graph, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(calc.currentPage(), int(Calc::GraphingPage));

    calc.workHost().leaveGraphBusy();
    // Leaving sets the flag to true although nobody asked for a stop, the same idle value that a
    // finished search leaves behind.
    QVERIFY(calc.stopFlag());
    QVERIFY(!curv::test::control<QAbstractButton>(calc, "StopCalc")->isEnabled());
    QVERIFY(curv::test::tabBar(calc)->tabBar()->isEnabled());
    QVERIFY(curv::test::control<QAbstractButton>(calc, "SaveMemory")->isEnabled());
    for (int i = 0; i < 8; ++i)
        QVERIFY(curv::test::pad(calc, "GraphPad", i)->isEnabled());
    QVERIFY(!curv::test::keyPad(calc, 0)->isEnabled());  // the key pad stays as the caller set it
    // The focus must be on the graph again after the controls were disabled and enabled, so that
    // keys keep going to it.
    QCOMPARE(calc.focusWidget(), graph);
}

void CalcWindowTest::keyPadInsertsAtCaret_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    // Traced: the caret stands after "1+", at 2; "sin " with its space is four characters, so the
    // text becomes "1+sin 3" and the caret 2 + 4 = 6.
    QTest::newRow("sin in the middle") << 0 << 12 << "1+3" << 2 << 0 << "1+sin 3" << 6;
    // A selection is not replaced. The text goes in at the start of the selection, and the
    // selected "5" stays behind it; the caret ends after the inserted character, at 1.
    QTest::newRow("pi before a selection") << 0 << 11 << "5" << 0 << 1 << "π5" << 1;
    QTest::newRow("exp is the exponent mark") << 2 << 7 << "1" << 1 << 0 << "1E" << 2;
    QTest::newRow("e^ is two characters") << 2 << 6 << "" << 0 << 0 << "e^" << 2;
    QTest::newRow("atan inserts the long name") << 0 << 16 << "" << 0 << 0 << "arctan " << 7;
    // The same rule inside a text: "b" is selected from position 1, "²" goes in at 1 and "b" is
    // kept, which gives "a²b" with the caret at 2.
    QTest::newRow("square after the selection start") << 0 << 4 << "ab" << 1 << 1 << "a²b" << 2;
    QTest::newRow("theta into the equation list") << 1 << 22 << "r=" << 2 << 0 << "r=Θ" << 3;
    QTest::newRow("less-or-equal") << 1 << 20 << "y=x" << 3 << 0 << "y=x≤" << 4;
}

void CalcWindowTest::keyPadInsertsAtCaret() {
    QFETCH(int, page);
    QFETCH(int, button);
    QFETCH(QString, before);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, after);
    QFETCH(int, caret);
    typeLine(page, before.toUtf8().constData());
    curv::InputLine& line = calc_->inputLine(page);
    line.setSelection(selStart, selLength);

    curv::test::keyPad(*calc_, button)->click();

    QCOMPARE(curv::fromCp437(line.text()), after);
    // The caret counts characters of one byte each, so "π" moves it by one although it takes two
    // bytes in the UTF-8 source of the test.
    QCOMPARE(line.caret(), caret);
    QCOMPARE(line.selectionLength(), 0);
    // Clicking a key must leave the focus in the input line, so typing can go on without a click
    // into it.
    QCOMPARE(calc_->focusWidget(), calc_->inputLineWidget(page));
}

void CalcWindowTest::clearEntryDel_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("lineAfter");
    QTest::addColumn<QStringList>("historyAfter");
    QTest::addColumn<int>("currentAfter");
    const QStringList three{"Eqn: 2+3", "Ans: 5", "c"};
    // "Clear" works in two steps: with text in the line it empties just the line and leaves the
    // history and its selection alone. Only on an empty line, as in the next row, does it clear
    // the history.
    QTest::newRow("Clear empties the line only") << 0 << "12" << 1 << "" << three << 1;
    QTest::newRow("Clear on an empty line clears the history")
        << 0 << "" << 1 << "" << QStringList{} << -1;
    // "Entry" takes the value behind the label of the selected line: "Eqn: 2+3" gives "2+3", which
    // is added after "1+".
    QTest::newRow("Entry inserts the value") << 1 << "1+" << 0 << "1+2+3" << three << 0;
    QTest::newRow("Entry with nothing selected") << 1 << "7" << -1 << "7" << three << -1;
    QTest::newRow("Del middle line") << 8 << "" << 1 << "" << QStringList{"Eqn: 2+3", "c"} << 1;
    QTest::newRow("Del last line") << 8 << "" << 2 << "" << QStringList{"Eqn: 2+3", "Ans: 5"} << 1;
    QTest::newRow("Del with nothing selected") << 8 << "" << -1 << "" << three << -1;
}

void CalcWindowTest::clearEntryDel() {
    QFETCH(int, button);
    QFETCH(QString, line);
    QFETCH(int, selected);
    QFETCH(QString, lineAfter);
    QFETCH(QStringList, historyAfter);
    QFETCH(int, currentAfter);
    calc_->history().assign({"Eqn: 2+3", "Ans: 5", "c"}, selected);
    // On the solver page too: the history is the calculator's whatever page is shown.
    const int page = button == 0 ? Calc::SolverPage : Calc::CalculatorPage;
    typeLine(page, line.toUtf8().constData());
    // Puts the caret at the end with nothing selected, as after typing. "Entry" inserts at the
    // caret, so the expected "1+2+3" depends on it.
    calc_->inputLine(page).setSelection(static_cast<int>(line.size()), 0);

    curv::test::keyPad(*calc_, button)->click();

    QCOMPARE(curv::fromCp437(calc_->inputText(page)), lineAfter);
    QStringList got;
    for (const std::string& l : historyLines())
        got << curv::fromCp437(l);
    QCOMPARE(got, historyAfter);
    QCOMPARE(calc_->history().current(), currentAfter);
    // The history keeps its own current index beside the view's selection model. Both must agree:
    // the view shows a selected line exactly when the index is 0 or more.
    QCOMPARE(
        calc_->textWindow()->currentIndex().isValid() &&
            calc_->textWindow()->selectionModel()->isSelected(calc_->textWindow()->currentIndex()),
        currentAfter >= 0);
}

void CalcWindowTest::shortcutKeys_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("selectedLine");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    // An operator typed on an empty line first brings in the value of the selected history line:
    // "x =: 2.5" gives "2.5", then "*" follows. With text already in the line, as in the next row,
    // just the operator is typed.
    QTest::newRow("* on an empty line") << 0 << ""
                                        << "x =: 2.5"
                                        << "*"
                                        << "2.5*";
    QTest::newRow("* on a line with text") << 0 << "4"
                                           << "x =: 2.5"
                                           << "*"
                                           << "4*";
    // A comment line has no label to cut off, so the whole text is taken.
    QTest::newRow("+ with a comment selected") << 2 << ""
                                               << "my note"
                                               << "+"
                                               << "my note+";
    // Minus brings in no value, so an empty line can start with a negative number.
    QTest::newRow("minus is not a shortcut") << 0 << ""
                                             << "Ans: 3"
                                             << "-"
                                             << "-";
    QTest::newRow("= and ^ in the equation list") << 1 << ""
                                                  << "Ans: 3"
                                                  << "^"
                                                  << "3^";
    QTest::newRow("nothing selected") << 0 << ""
                                      << ""
                                      << "/"
                                      << "/";
    // A typed at-sign is dropped and leaves the line as it was, because Shift+2 arrives as that
    // character and is used for "²".
    QTest::newRow("at-sign never typed") << 0 << "1"
                                         << "Ans: 3"
                                         << "@"
                                         << "1";
    QTest::newRow("Shift+2 on an empty line") << 0 << ""
                                              << "Ans: 3"
                                              << "shift2"
                                              << "3²";
    QTest::newRow("Shift+2 on a line with text") << 2 << "4"
                                                 << "Ans: 3"
                                                 << "shift2"
                                                 << "4²";
    // Ctrl+2 types the root sign alone, even on an empty line with an answer selected, unlike "²",
    // which follows a value.
    QTest::newRow("Ctrl+2") << 0 << ""
                            << "Ans: 3"
                            << "ctrl2"
                            << "√";
}

void CalcWindowTest::shortcutKeys() {
    QFETCH(int, page);
    QFETCH(QString, line);
    QFETCH(QString, selectedLine);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    if (selectedLine.isEmpty()) {
        // The history still holds a line but none is selected. A value taken without a selection
        // would show up as "9/" instead of "/".
        calc_->history().assign({"Ans: 9"}, -1);
    } else {
        calc_->history().assign({cp437(selectedLine.toUtf8().constData())}, 0);
    }
    typeLine(page, line.toUtf8().constData());
    calc_->inputLine(page).setSelection(static_cast<int>(line.size()), 0);
    QWidget* widget = calc_->inputLineWidget(page);

    // The words "shift2" and "ctrl2" name key combinations; any other entry in the column is typed
    // character by character.
    if (keys == "shift2") {
        // Shift+2 reports the at-sign on press and release on the usual layouts.
        QTest::keyPress(widget, Qt::Key_At, Qt::ShiftModifier);
        QTest::keyRelease(widget, Qt::Key_At, Qt::ShiftModifier);
    } else if (keys == "ctrl2") {
        QTest::keyClick(widget, Qt::Key_2, Qt::ControlModifier);
    } else {
        QTest::keyClicks(widget, keys);
    }

    QCOMPARE(curv::fromCp437(calc_->inputText(page)), after);
}

void CalcWindowTest::arrowKeys_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    const int none = Qt::NoModifier;
    QTest::newRow("down") << 0 << 0 << int(Qt::Key_Down) << none << 1;
    QTest::newRow("down on the last line") << 0 << 2 << int(Qt::Key_Down) << none << 2;
    QTest::newRow("down with nothing selected") << 0 << -1 << int(Qt::Key_Down) << none << -1;
    QTest::newRow("up") << 0 << 2 << int(Qt::Key_Up) << none << 1;
    QTest::newRow("up on the first line") << 0 << 0 << int(Qt::Key_Up) << none << 0;
    // With Shift held the arrow leaves the selection alone, so it stays at 2.
    QTest::newRow("up with Shift") << 0 << 2 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 2;
    QTest::newRow("variable list down") << 2 << 0 << int(Qt::Key_Down) << none << 1;
    QTest::newRow("variable list up") << 2 << 2 << int(Qt::Key_Up) << none << 1;
    QTest::newRow("graphing page: nothing") << 1 << 1 << int(Qt::Key_Down) << none << 1;
}

void CalcWindowTest::arrowKeys() {
    QFETCH(int, page);
    QFETCH(int, current);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    // The solver page's arrows move in the variable list, the calculator's in the history. The
    // graphing row watches the history and expects no movement there.
    curv::LineList& list = page == Calc::SolverPage ? calc_->varList() : calc_->history();
    list.assign({"a=1", "b=2", "c=3"}, current);
    calc_->setCurrentPage(page);
    QTest::keyClick(calc_->inputLineWidget(page), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(list.current(), expected);
}

void CalcWindowTest::doubleClickInsertsValue() {
    Calc& calc = *calc_;
    calc.history().assign({"Eqn: x=2", "x =: 2", ""}, -1);
    typeLine(Calc::SolverPage, "a+");
    QListView* view = calc.textWindow();
    // The click position is worked out with the calculator page shown and the list scrolled to its
    // top, so that the row has its place in the laid-out view. Only then does the test go back to
    // the solver page.
    calc.setCurrentPage(Calc::CalculatorPage);
    view->scrollToTop();
    const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
    calc.setCurrentPage(Calc::SolverPage);  // the insertion goes to the shown page's line
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(calc.history().current(), 1);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(calc.inputText(Calc::SolverPage), std::string("a+2"));
}

void CalcWindowTest::equationListMarksGraphDirty() {
    Calc& calc = *calc_;
    calc.setCurrentPage(Calc::GraphingPage);
    // The mark is cleared before every step, so each check proves that the step just made set it.
    // Without this, the first typing would cover for the key pad.
    calc.setGraphDirty(false);
    QTest::keyClicks(calc.inputLineWidget(Calc::GraphingPage), "y=x");
    QVERIFY(calc.graphDirty());
    calc.setGraphDirty(false);
    curv::test::keyPad(calc, 4)->click();  // ² by the key pad
    QVERIFY(calc.graphDirty());
    QCOMPARE(calc.inputText(Calc::GraphingPage), std::string("y=x\xFD"));
    // The other lines leave the mark alone.
    calc.setGraphDirty(false);
    typeLine(Calc::CalculatorPage, "1+1");
    QTest::keyClicks(calc.inputLineWidget(Calc::CalculatorPage), "2");
    QVERIFY(!calc.graphDirty());
}

void CalcWindowTest::modeSettingsMarkGraphDirty_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("marks");
    // The settings the picture depends on mark it; the others leave the mark alone.
    QTest::newRow("radian") << "radian" << true;
    QTest::newRow("eqn accuracy") << "eqnAcc" << true;
    QTest::newRow("axes off") << "axesFlag" << true;
    QTest::newRow("axes labels on") << "axesLabel" << true;
    QTest::newRow("graph dots") << "dots" << true;
    QTest::newRow("graphing accuracy") << "graphAcc" << true;
    QTest::newRow("show all work") << "showWork" << false;
    QTest::newRow("show coordinates off") << "showCoord" << false;
    QTest::newRow("notation") << "notation" << false;
    QTest::newRow("simultaneous graphing") << "simulGraph" << false;
}

void CalcWindowTest::modeSettingsMarkGraphDirty() {
    QFETCH(QString, control);
    QFETCH(bool, marks);
    Calc& calc = *calc_;
    curv::CalcMode& dialog = calc.modeDialog();
    dialog.show();
    // Cleared after the dialog is created and shown, so just the one change below can set the
    // mark.
    calc.setGraphDirty(false);
    // Every branch picks a value other than the start value, for example trigMode(0) where
    // trigMode(1) is checked, or "80" where the field holds "75". Choosing what is already set
    // changes nothing and would not test the mark. A new row in the table needs a branch here.
    if (control == "radian") {
        dialog.trigMode(0)->click();
    } else if (control == "eqnAcc") {
        dialog.eqnAcc()->setText("80");
    } else if (control == "axesFlag") {
        dialog.axesFlag()->click();
    } else if (control == "axesLabel") {
        dialog.axesLabel()->click();
    } else if (control == "dots") {
        dialog.graphLine(1)->click();
    } else if (control == "graphAcc") {
        dialog.graphAcc()->setText("70");
    } else if (control == "showWork") {
        dialog.showWork()->click();
    } else if (control == "showCoord") {
        dialog.showCoord()->click();
    } else if (control == "notation") {
        dialog.notation(2)->click();
    } else if (control == "simulGraph") {
        dialog.simulGraph(0)->click();
    }
    QCOMPARE(calc.graphDirty(), marks);
    dialog.hide();
}

void CalcWindowTest::refusesCharactersOutsideCodePage() {
    for (int page : {0, 1, 2}) {
        calc_->setCurrentPage(page);
        QWidget* line = calc_->inputLineWidget(page);
        // Typed: each character as a key of its own (key codes beyond Latin-1 as Qt gives them).
        for (const QChar c : QString::fromUtf8("a€π✓b")) {
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
        // The euro sign and the check mark are dropped one by one while the characters around them
        // go in. The literal is split because "b" is a hex digit and would otherwise be read as
        // part of the escape E3.
        QCOMPARE(calc_->inputText(page), std::string("a\xE3"
                                                     "b"));
        // Pasted: a text with such a character does not go in; one without does.
        QApplication::clipboard()->setText(QString::fromUtf8("1€"));
        // Called by name because the line is held as a plain QWidget, which has no paste() of its
        // own. The whole text "1€" is refused, so not even the "1" goes in.
        QMetaObject::invokeMethod(line, "paste");
        QCOMPARE(calc_->inputText(page), std::string("a\xE3"
                                                     "b"));
        QApplication::clipboard()->setText(QString::fromUtf8("²"));
        QMetaObject::invokeMethod(line, "paste");
        QCOMPARE(calc_->inputText(page), std::string("a\xE3"
                                                     "b\xFD"));
    }
}

void CalcWindowTest::modeSettingsDefaultsAndPersistence() {
    Calc& calc = *calc_;
    curv::test::pad(calc, "CalcPad", 5)->click();
    QVERIFY(curv::test::hasModeDialog(calc));
    curv::CalcMode& dialog = calc.modeDialog();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isModal());
    // From here to the accuracy of the graph, the checks fix the start values of the settings.
    // Other tests rely on them, such as the degrees behind trigMode(1) for "sin 90".
    QCOMPARE(dialog.windowTitle(), QString("Mode Settings"));
    QVERIFY(!dialog.showWork()->isChecked());
    QVERIFY(dialog.trigMode(1)->isChecked());
    QCOMPARE(dialog.eqnAcc()->text(), QString("75"));
    QVERIFY(dialog.notation(0)->isChecked());
    QVERIFY(dialog.axesFlag()->isChecked());
    QVERIFY(!dialog.axesLabel()->isChecked());
    QVERIFY(dialog.showCoord()->isChecked());
    QVERIFY(dialog.graphLine(0)->isChecked());
    QVERIFY(dialog.simulGraph(1)->isChecked());
    QCOMPARE(dialog.graphAcc()->text(), QString("55"));

    // Every change reaches the settings at once, without OK.
    dialog.showWork()->click();
    dialog.axesLabel()->click();
    dialog.graphLine(1)->click();
    dialog.notation(1)->click();
    dialog.simulGraph(0)->click();
    dialog.eqnAcc()->setText("250");
    // Typed after the existing "55", so the setting becomes "55x". The text is passed on as it
    // stands; the field does not demand a number.
    QTest::keyClicks(dialog.graphAcc(), "x");
    // A reference to the window's own settings, so the check after the dialog is closed with OK
    // reads the current value and not a copy from here.
    const curv::ModeSettings& s = calc.settings();
    QVERIFY(s.showWork);
    QVERIFY(s.axesLabel);
    QVERIFY(s.graphDots);
    QCOMPARE(s.notation, 1);
    QCOMPARE(s.simulGraph, 0);
    QCOMPARE(s.eqnAcc, std::string("250"));
    QCOMPARE(s.graphAcc, std::string("55x"));

    // Closing from the title bar hides; the values stay as they were.
    dialog.close();
    QVERIFY(!dialog.isVisible());
    curv::test::pad(calc, "CalcPad", 5)->click();
    // The second click must show the same dialog object again. Closing only hides it, which is how
    // the controls keep their values.
    QCOMPARE(&calc.modeDialog(), &dialog);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.showWork()->isChecked());
    QCOMPARE(dialog.eqnAcc()->text(), QString("250"));
    dialog.okButton()->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(s.showWork);
}

void CalcWindowTest::trigModeActsWhileDialogOpen() {
    Calc& calc = *calc_;
    curv::test::pad(calc, "CalcPad", 5)->click();
    curv::CalcMode& dialog = calc.modeDialog();
    typeLine(Calc::CalculatorPage, "sin 90");
    pressEnter(Calc::CalculatorPage);
    QCOMPARE(calc.history().line(1), std::string("Ans: 1"));

    dialog.trigMode(0)->click();  // Radian, the dialog still open
    QVERIFY(dialog.isVisible());
    QVERIFY(calc.settings().radian);
    typeLine(Calc::CalculatorPage, "sin 90");
    pressEnter(Calc::CalculatorPage);
    // The same text now means 90 radians, whose sine is about 0.894, so the next Enter already
    // uses the setting, with the dialog still open.
    QCOMPARE(calc.history().line(4), std::string("Ans: 0.893996663600558"));
}

// Each page handles its own "mode" and its own guards: the solver page's commands act only with
// a line of the variable list selected, "mode" too; the calculator and graphing pages' "mode"
// always shows the dialog.
void CalcWindowTest::modeButtonsOfThePages() {
    Calc& calc = *calc_;
    int plots = 0;
    int ranges = 0;
    // The links count the calls in place of drawing a graph or opening the range. Both page
    // controllers must be attached before the buttons are clicked.
    curv::attachSolverController(
        calc, curv::SolverPageLinks{
                  [&plots](std::string_view) { ++plots; }, [&ranges] { ++ranges; }, {}, {}, {}});
    curv::attachGraphingCommands(calc);
    auto* solverMode = calc.findChild<QPushButton*>("SolverPad2");
    auto* solverRange = calc.findChild<QPushButton*>("SolverPad3");
    auto* solverGraph = calc.findChild<QPushButton*>("SolverPad0");
    // With nothing selected, the three clicks below must do nothing. For "mode" this is shown by
    // the dialog not even having been created, so no call to modeDialog() may come before that
    // check.
    calc.varList().assign({"EQN:a=2", "a="}, -1);
    solverMode->click();
    solverRange->click();
    solverGraph->click();
    QVERIFY(!curv::test::hasModeDialog(calc));
    QCOMPARE(ranges, 0);
    QCOMPARE(plots, 0);

    calc.varList().setCurrent(1);
    solverRange->click();
    QCOMPARE(ranges, 1);
    solverMode->click();
    QVERIFY(calc.modeDialog().isVisible());
    // Hidden after each check, because it is one dialog for all pages: left open, it would make
    // the next visibility check pass whatever the button did.
    calc.modeDialog().hide();

    calc.setCurrentPage(Calc::GraphingPage);
    calc.findChild<QPushButton*>("GraphPad1")->click();
    QVERIFY(calc.modeDialog().isVisible());
    calc.modeDialog().hide();

    calc.setCurrentPage(Calc::CalculatorPage);
    calc.findChild<QPushButton*>("CalcPad5")->click();
    QVERIFY(calc.modeDialog().isVisible());
}

void CalcWindowTest::aboutSetsStopFlag() {
    QSignalSpy about(calc_.get(), &Calc::aboutRequested);
    // Needed first: the flag is false from the start, so finding it true below is the work of the
    // About button.
    QVERIFY(!calc_->stopFlag());
    calc_->showModeDialog();
    calc_->modeDialog().aboutButton()->click();
    QVERIFY(calc_->stopFlag());
    QCOMPARE(about.count(), 1);
}

void CalcWindowTest::exitAsksForOneSave() {
    QSignalSpy exits(calc_.get(), &Calc::exitRequested);
    curv::test::control<QAbstractButton>(*calc_, "Exit")->click();
    QCOMPARE(exits.count(), 1);
    QVERIFY(!calc_->isVisible());
    // "Exit" has already hidden the window and asked once. Closing it again must not send a second
    // request, which would ask for a second save.
    calc_->close();
    QCOMPARE(exits.count(), 1);
}

// "Show all work" on a solve of a long equation: the window's history keeps the first work lines
// up to its limit, then one line that counts the rest, then the answer as always; a second Enter
// keeps its own work afresh.
void CalcWindowTest::longWorkKeptBoundedInTheHistory() {
    Calc& calc = *calc_;
    calc.settings().showWork = true;
    std::string equation = "x*x-2";
    // Each "+(0)" makes the equation longer without changing its root. From 5 characters in steps
    // of 4, the loop ends at 3001, and "=0" makes it 3003.
    while (equation.size() < 3000)
        equation += "+(0)";
    equation += "=0";
    for (int round = 0; round < 2; ++round) {
        // Marks where this round's entry begins. In the second round the lines of the first are
        // still in the history, and the checks must look past them.
        const int before = calc.history().count();
        typeLine(Calc::CalculatorPage, equation.c_str());
        pressEnter(Calc::CalculatorPage);
        const std::vector<std::string> lines = historyLines();
        QCOMPARE(lines[before], "Eqn: " + equation);
        int counted = -1;
        std::size_t work = 0;
        for (int at = before + 1; at < int(lines.size()); ++at) {
            if (lines[at].starts_with("... ") && lines[at].ends_with(" more work lines left out")) {
                // Fails if a counting line was found before, so there can be one per round.
                QCOMPARE(counted, -1);
                counted = at;
            } else if (counted < 0) {
                // Each work line counts with one character more than its length. Lines after the
                // counting line belong to the answer and are left out of the sum.
                work += lines[at].size() + 1;
            }
        }
        // Proves both that a counting line was found and that at least one work line stands
        // between the equation and it.
        QVERIFY(counted > before + 1);
        QVERIFY(work <= curv::kMostWorkCharacters);
        // The lower bound shows that the limit is really used up. A line is kept whole or left
        // out, so up to about one long line, the equation's length and 40 characters, may stay
        // unused.
        QVERIFY(work > curv::kMostWorkCharacters - equation.size() - 40);
        QVERIFY(lines[counted + 1].starts_with("x =: ") ||
                lines[counted + 1].starts_with("Left-Right: "));
        QCOMPARE(lines.back(), std::string());
        // The selected line must be the answer itself, even when a "Left-Right: " line follows the
        // counting line.
        QVERIFY(calc.history().line(calc.history().current()).starts_with("x =: "));
    }
}

// Supplies main() with a QApplication and runs the class. The moc file is included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(CalcWindowTest)
#include "CalcWindowTest.moc"
