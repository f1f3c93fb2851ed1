// Open can be undone: loading another memory image and pressing Ctrl+Z brings back the session
// as it was before (the pages, the settings, the graph window in force); Ctrl+Y loads it again.

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "grapher/GraphRangeModel.h"
#include "shell/session/ui/SessionCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/undo/SessionUndo.h"
#include "tests/shell/ui/WindowControls.h"

using namespace curv;
using Box = RangeBox;

namespace {

// A snapshot by value, so later changes to the window do not reach it. The default comparison
// covers each member, and a new member is compared as soon as it is added here and filled in
// sessionOf.
struct Session {
    std::string calcLine, eqnList, solverLine;
    std::vector<std::string> history, varList;
    int historyIndex, varIndex;
    bool radian;
    std::string graphAcc;
    std::string xMinBox;
    PlotRange plot;  // the window and spacings in force, the Θ range as typed
    bool operator==(const Session&) const = default;
};

// The values are matched to the members by position. The history and variable lists, and likewise
// their two indexes, have the same type, so swapping them would still compile and compare the
// wrong things.
Session sessionOf(Calc& calc, const GraphRangeModel& range) {
    return Session{calc.inputText(0),        calc.inputText(1),      calc.inputText(2),
                   calc.history().lines(),   calc.varList().lines(), calc.history().current(),
                   calc.varList().current(), calc.settings().radian, calc.settings().graphAcc,
                   range.text(Box::xMin),    range.plotRange()};
}

}  // namespace

class OpenUndoTest : public QObject {
    Q_OBJECT
private slots:
    void openComesBackAndGoesAgain();
    void startUpLoadIsNoStep();
};

void OpenUndoTest::openComesBackAndGoesAgain() {
    QTemporaryDir dir;
    const QString file = dir.filePath("other.mem");
    {
        // Another session, saved.
        GraphRangeModel range;
        Calc calc;
        // Declared after the window and the range it works on, so it is destroyed before them. The
        // main part of the test creates it with new instead and leaves it to the window to delete.
        SessionCommands commands(calc, range, dir.path());
        calc.setInputText(0, "7*6");
        calc.setInputText(1, "y=sin x");
        calc.history().assign({"Eqn: 1", "Ans: 1", ""}, 1);
        calc.varList().assign({"EQN:r=2", "r="}, -1);
        calc.settings().radian = true;
        calc.settings().graphAcc = "90";
        range.setText(Box::xMin, "-3");
        commands.setFileNameProvider([&file](SessionCommands::FileDialogMode) { return file; });
        commands.saveMemory();
        QVERIFY(QFile::exists(file));
    }

    GraphRangeModel range;
    Calc calc;
    auto* commands = new SessionCommands(calc, range, dir.path());
    attachSolverController(calc, SolverPageLinks{});
    calc.show();
    // Ctrl+Z and Ctrl+Y are window shortcuts, and Qt delivers those only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&calc));
    calc.setInputText(0, "1+1");
    calc.setInputText(1, "y=x^2\r\ny=3-x");
    // The texts, selections and settings differ from those of the saved session, so a part that
    // the load or the undo leaves out shows up in the comparisons.
    calc.history().assign({"Eqn: 40+2", "Ans: 42", "", "Eqn: 2", "Ans: 2", ""}, 4);
    calc.varList().assign({"EQN:a*b=c", "a=2", "b=3", "c="}, -1);
    calc.varList().setCurrent(2);
    calc.setInputText(2, "3.5 typed");
    calc.settings().graphAcc = "20";
    range.setText(Box::xMin, "1e3");  // typed, not applied: comes back as typed
    range.setText(Box::tStep, "2.5");
    // The window in force now starts at 0 while the box still reads 1e3. The undo has to bring
    // back both, and cannot work out one from the other.
    range.plotRange().SetGraphRange(0, 5, -1, 1);
    range.plotRange().setXScale(0.5f);
    const Session before = sessionOf(calc, range);

    commands->openFile(file);
    const Session loaded = sessionOf(calc, range);
    // If the load changed nothing, the undo check below would pass without proving anything.
    QVERIFY(loaded != before);
    QCOMPARE(loaded.calcLine, std::string("7*6"));
    QVERIFY(loaded.radian);
    // The saved session never set a step, so the load puts 1 in place of the 2.5 typed above.
    QCOMPARE(loaded.plot.thetaStep(), 1.0);

    QTest::keySequence(&calc, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(sessionOf(calc, range), before);
    QVERIFY(curv::test::statusBar(calc)->text().startsWith("Undone: loading memory image from: "));
    QTest::keySequence(&calc, QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Redo must give the same state as the first load, not just the same file name in the status
    // line.
    QCOMPARE(sessionOf(calc, range), loaded);
    QVERIFY(curv::test::statusBar(calc)->text().startsWith("Loaded memory image from: "));

    // Steps made after the load undo first, then the load.
    calc.setCurrentPage(Calc::CalculatorPage);
    // Clear empties the loaded "7*6" and lies above the load on the undo stack. The first Ctrl+Z
    // must therefore return to the loaded session, and only the second to the one before it.
    QTest::mouseClick(curv::test::keyPad(calc, 0), Qt::LeftButton);  // Clear: the line
    QCOMPARE(calc.inputText(0), std::string());
    QTest::keySequence(&calc, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(sessionOf(calc, range), loaded);
    QTest::keySequence(&calc, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(sessionOf(calc, range), before);
}

// The session read at start is the ground state: Ctrl+Z right after the start must not take it
// away and leave an empty window.
void OpenUndoTest::startUpLoadIsNoStep() {
    QTemporaryDir dir;
    {
        GraphRangeModel range;
        Calc calc;
        SessionCommands commands(calc, range, dir.path());
        calc.setInputText(0, "9");
        // This writes the image into the folder that the second SessionCommands is given, which is
        // where loadAtStart finds it.
        commands.saveOnExit();
    }
    GraphRangeModel range;
    Calc calc;
    SessionCommands* commands = new SessionCommands(calc, range, dir.path());
    commands->loadAtStart();
    // Shows that the image was really loaded. An empty undo stack would mean little if nothing had
    // been read.
    QCOMPARE(calc.inputText(0), std::string("9"));
    QVERIFY(!calc.undo().stack().canUndo());
}

QTEST_MAIN(OpenUndoTest)
#include "OpenUndoTest.moc"
