// The parameter panel on the main window: opening it, one slider per held variable, a move that
// writes, solves and plots again, undo of a drag, failures, positions skipped while an update
// runs, ranges kept in QSettings, and the animation with its frames.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>
#include <string>

#include "calculator/ui/InputLine.h"
#include "engine/LineList.h"
#include "engine/ui/Cp437Text.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/GraphPageAdapter.h"
#include "shell/ui/ParameterPanelAdapter.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/undo/SessionUndo.h"
#include "solver/ParameterRange.h"
#include "solver/Sweep.h"
#include "solver/VarList.h"
#include "solver/ui/ParameterAnimation.h"
#include "solver/ui/ParameterPanel.h"
#include "tests/OwnSettings.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;
using curv::ParameterPanel;

namespace {

// Drives a real calculator window through slider moves, key presses and button clicks, then reads
// the outcome back from the variable list, the undo stack, the panel's texts and the graph
// picture. The window is built anew before a test and destroyed after it, while the settings
// folder lasts for the whole run. Most tests start by entering an equation, solving it and waiting
// for the panel's rows to catch up with the list; only then can a row be looked up by name and its
// slider moved. A slider position counts steps from the low end of the row's range, so expected
// values are that end plus position times step.
QString lineOf(Calc& calc, const QString& name) {
    const curv::LineList& list = calc.varList();
    const int i = curv::varLineNamed(list, curv::toCp437(name).value());
    return i < 0 ? QString() : curv::fromCp437(list.line(i));
}

// The name must be in the list: the index goes to line() unchecked, whereas lineOf turns a
// negative one into a null string.
double valueOf(Calc& calc, const QString& name) {
    const curv::LineList& list = calc.varList();
    return curv::varLineValue(list.line(curv::varLineNamed(list, curv::toCp437(name).value())));
}

}  // namespace

// Qt Test runs the private slots as tests in the order declared, apart from the reserved names:
// initTestCase once at the start, init and cleanup around a test function or data row, and a slot
// ending in _data to supply the rows of its namesake.
class ParameterPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnF6AndFromTheListsMenu();
    void aSliderForEveryHeldVariable();
    void ratesFollowASolveOnThePage();
    void moveSolvesAndShowsSensitivities_data();
    void moveSolvesAndShowsSensitivities();
    void aDragIsOneUndoStep();
    void movesOutsideADragAreStepsOfTheirOwn();
    void failedSolveShowsInTheLineAndTheNextPositionSolves();
    void positionsThatComeDuringAnUpdateAreSkipped();
    void solverGraphOnViewIsPlottedAgain();
    void rangesAreEditedAndKept();
    void badRangeIsRefused();
    void animationRunsOnceAndSavesFrames();
    void escapeStopsTheAnimation();
    void closingThePanelStopsTheAnimation();

private:
    // The ideal gas law with n = 1, R = 0.0821, V = 10, T = 300, solved for p.
    void enterIdealGas();
    void enterEquation(const QString& equation, const QStringList& values, const QString& unknown);
    void solve() { QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 1), Qt::LeftButton); }
    // QVERIFY2 leaves its function with a plain return, which an int function can't have, so it
    // sits in a lambda of its own. A missing name is recorded as a failure, but the negative row
    // is still returned to the caller.
    int rowOf(const QString& name) {
        const int row = panel_->rowOf(name);
        [&] { QVERIFY2(row >= 0, qPrintable(name)); }();
        return row;
    }
    // Sets the position without pressing the slider, so the panel sees a move outside a drag.
    // QSlider emits no valueChanged for the position it already has, so pass a different one to
    // get an update.
    void moveTo(const QString& name, int position) {
        panel_->slider(rowOf(name))->setValue(position);
    }

    QTemporaryDir settingsDir_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Calc> calc_;
    // Neither pointer owns anything. Both are taken from the attach functions in init and belong
    // with the current calc_, so don't use them after cleanup.
    curv::ui::GraphingCommands* graphing_ = nullptr;
    ParameterPanel* panel_ = nullptr;
};

void ParameterPanelTest::initTestCase() {
    // The ranges the panel keeps go to a folder of this run's own.
    curv::test::keepSettingsIn(settingsDir_.path());
    // QSettings built without arguments takes its place from these two names, so they have to be
    // set before init first clears the settings.
    QCoreApplication::setOrganizationName("CurvimetryTest");
    QCoreApplication::setApplicationName("ParameterPanelTest");
}

void ParameterPanelTest::init() {
    // Ranges are kept by variable name. Without this, a T range of 250 to 350 left by one test
    // would change what position 80 means for T in the next.
    QSettings().clear();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Files written under a relative name land in this test's temporary folder.
    QVERIFY(QDir::setCurrent(dir_->path()));
    calc_ = std::make_unique<Calc>();
    // The graphing commands come first because the solver controller and the panel are both handed
    // a reference to them.
    graphing_ = &curv::attachGraphingCommands(*calc_);
    curv::attachSolverController(*calc_, *graphing_);
    panel_ = &curv::attachParameterPanel(*calc_, *graphing_);
    calc_->show();
    QVERIFY(QTest::qWaitForWindowExposed(calc_.get()));
    calc_->setCurrentPage(Calc::SolverPage);
}

void ParameterPanelTest::cleanup() {
    // The window goes before the folder it worked in, which QTemporaryDir deletes on destruction.
    calc_.reset();
    dir_.reset();
}

// Each value is written as "name=value" and split at its first equals sign. The unknown is
// selected last, since solving works on the selected line. It can be called again within a test to
// replace the equation.
void ParameterPanelTest::enterEquation(const QString& equation, const QStringList& values,
                                       const QString& unknown) {
    curv::LineList& list = calc_->varList();
    curv::ListVariables(curv::toCp437(equation).value(), list);
    for (const QString& v : values) {
        const int sep = v.indexOf('=');
        // EnterSolverLine gets no name, only a value for the selected line, so the selection must
        // move first.
        list.setCurrent(curv::varLineNamed(list, curv::toCp437(v.left(sep)).value()));
        curv::EnterSolverLine(curv::toCp437(v.mid(sep + 1)).value(), list);
    }
    list.setCurrent(curv::varLineNamed(list, curv::toCp437(unknown).value()));
    solve();
    panel_->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel_));
    // The rows follow the list once its changes are through.
    QTRY_VERIFY(panel_->heading().contains("for " + unknown + " "));
    QCoreApplication::processEvents();
}

void ParameterPanelTest::enterIdealGas() {
    enterEquation("p*V=n*R*T", {"n=1", "R=0.0821", "V=10", "T=300"}, "p");
    // 1 * 0.0821 * 300 / 10 = 2.463. The whole line is compared as text, so the way the answer is
    // written counts too.
    QCOMPARE(lineOf(*calc_, "p"), QString("p=2.463"));
}

void ParameterPanelTest::opensOnF6AndFromTheListsMenu() {
    QVERIFY(!panel_->isVisible());
    QTest::keyClick(calc_->inputLineWidget(Calc::SolverPage), Qt::Key_F6);
    QTRY_VERIFY(panel_->isVisible());

    auto* list = curv::test::control<QListView>(*calc_, "VarList");
    // Under this policy Qt builds the context menu from the widget's own actions, so finding the
    // action in that list shows it is in the menu, without opening one.
    QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* open = nullptr;
    for (QAction* action : list->actions()) {
        if (action->objectName() == "ParametersAction") open = action;
    }
    QVERIFY(open);
    QVERIFY2(open->toolTip().contains("Key: F6"), qPrintable(open->toolTip()));
    // The panel is open from F6 at this point; hiding it makes the menu action prove itself.
    panel_->hide();
    open->trigger();
    QVERIFY(panel_->isVisible());
}

void ParameterPanelTest::aSliderForEveryHeldVariable() {
    panel_->show();
    QCOMPARE(panel_->rowCount(), 0);  // no equation yet: nothing to hold
    // c = 0 * -4 = 0. The zero and the negative value are chosen because their starting ranges are
    // formed differently from that of a positive value.
    enterEquation("a*b=c", {"a=0", "b=-4"}, "c");
    QCOMPARE(panel_->rowCount(), 2);
    QCOMPARE(panel_->rowName(0), QString("a"));
    QCOMPARE(panel_->rowName(1), QString("b"));
    QVERIFY2(panel_->heading().contains("c=0"), qPrintable(panel_->heading()));
    // Solved while the panel was open: the rates of change are those at the answer.
    QCOMPARE(panel_->sensitivityText(0), QString("dc/da = -4"));
    QCOMPARE(panel_->sensitivityText(1), QString("dc/db = 0"));
    // Around each value: -10 to 10 for 0, twice the value to 0 for a negative one.
    QCOMPARE(panel_->range(0), (curv::ParameterRange{-10, 10, 0.2}));
    // The starting step is a hundredth of the range: 20 / 100 = 0.2 for a, 8 / 100 = 0.08 for b.
    // So b = -4 sits at (-4 + 8) / 0.08 = position 50.
    QCOMPARE(panel_->range(1), (curv::ParameterRange{-8, 0, 0.08}));
    QCOMPARE(panel_->slider(1)->value(), 50);
    QCOMPARE(panel_->slider(1)->maximum(), 100);

    // Another unknown: the sliders follow.
    calc_->varList().setCurrent(1);
    QTRY_COMPARE(panel_->rowName(0), QString("b"));
    QCOMPARE(panel_->rowCount(), 2);
    QCOMPARE(panel_->rowName(1), QString("c"));
}

void ParameterPanelTest::ratesFollowASolveOnThePage() {
    panel_->show();
    curv::LineList& list = calc_->varList();
    curv::ListVariables("a*b=c", list);
    // The lines are put in directly, without solving, and index 3 selects c as the unknown.
    list.assign({"EQN:a*b=c", "a=2", "b=5", "c="}, 3);
    QTRY_COMPARE(panel_->rowCount(), 2);
    QVERIFY(panel_->sensitivityText(0).endsWith("undefined"));  // nothing solved yet
    solve();
    QTRY_COMPARE(panel_->sensitivityText(0), QString("dc/da = 5"));
    QCOMPARE(panel_->sensitivityText(1), QString("dc/db = 2"));
    // The next move starts from the answer the page found.
    moveTo("a", 60);  // a = 2.4
    // a = 2 starts with the range 0 to 4 in steps of 0.04, so position 60 is 2.4 and c = 2.4 * 5 =
    // 12.
    QCOMPARE(lineOf(*calc_, "c"), QString("c=12"));
}

// A positive value starts with a range from 0 to twice itself in 100 steps. T = 300 has step 6, so
// 80 gives 480 and 10 gives 60; V = 10 has step 0.2, so 25 gives 5; n = 1 has step 0.02, so 100
// gives 2.
void ParameterPanelTest::moveSolvesAndShowsSensitivities_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("value");  // of the held variable there
    QTest::newRow("T up") << "T" << 80 << 480.0;
    QTest::newRow("T down") << "T" << 10 << 60.0;
    QTest::newRow("V") << "V" << 25 << 5.0;
    QTest::newRow("n") << "n" << 100 << 2.0;
}

void ParameterPanelTest::moveSolvesAndShowsSensitivities() {
    QFETCH(QString, held);
    QFETCH(int, position);
    QFETCH(double, value);
    enterIdealGas();
    moveTo(held, position);
    QCOMPARE(valueOf(*calc_, held), value);
    const double n = valueOf(*calc_, "n");
    const double R = valueOf(*calc_, "R");
    const double T = valueOf(*calc_, "T");
    const double V = valueOf(*calc_, "V");
    const double p = valueOf(*calc_, "p");
    // The answer is checked against the values read back from the list rather than the table, so
    // it must fit the list as it now stands.
    QVERIFY2(std::abs(p - n * R * T / V) <= 1e-12 * p, qPrintable(lineOf(*calc_, "p")));
    // The unknown stays selected, as after "solve".
    QCOMPARE(calc_->varList().current(), curv::varLineNamed(calc_->varList(), "p"));

    // Takes the number after "= " in a text such as "dp/dT = 0.00821". The word "undefined"
    // converts to 0, which then fails the relative comparison with a rate other than zero.
    const auto shown = [this](const QString& name) {
        const QString text = panel_->sensitivityText(rowOf(name));
        return text.mid(text.indexOf("= ") + 2).toDouble();
    };
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-5 * std::abs(b); };
    QVERIFY(panel_->sensitivityText(rowOf("T")).startsWith("dp/dT = "));
    // The expected rates are the partial derivatives of p = n*R*T/V at the new values. For T = 480
    // the one for V is -0.0821 * 480 / 100 = -0.39408.
    QVERIFY(near(shown("T"), n * R / V));
    QVERIFY(near(shown("V"), -n * R * T / (V * V)));
    QVERIFY(near(shown("n"), R * T / V));
    QVERIFY(near(shown("R"), n * T / V));
}

void ParameterPanelTest::aDragIsOneUndoStep() {
    enterIdealGas();
    const std::vector<std::string> before = calc_->varList().lines();
    QSlider* slider = panel_->slider(rowOf("T"));
    // Entering the equation may already have filled the stack, so the drag is counted from here.
    const int steps = calc_->undo().stack().count();
    // setSliderDown emits sliderPressed and, when released, sliderReleased, as the mouse would.
    // The four positions between them form one drag that ends at 90 * 6 = 540.
    slider->setSliderDown(true);
    for (int position : {55, 60, 70, 90})
        slider->setValue(position);
    slider->setSliderDown(false);
    QCOMPARE(valueOf(*calc_, "T"), 540.0);
    QCOMPARE(calc_->undo().stack().count(), steps + 1);

    calc_->undo().undo();
    // One undo restores the full list, the answer for p included, not just T.
    QCOMPARE(calc_->varList().lines(), before);
    QTRY_COMPARE(slider->value(), 50);  // the slider follows its line back
    calc_->undo().redo();
    QCOMPARE(valueOf(*calc_, "T"), 540.0);
}

void ParameterPanelTest::movesOutsideADragAreStepsOfTheirOwn() {
    enterIdealGas();
    const int steps = calc_->undo().stack().count();
    QSlider* slider = panel_->slider(rowOf("V"));
    slider->setFocus();
    // An arrow key moves the slider one step of 0.2 without pressing it: V goes from 10 to 10.2
    // and then 10.4. Two undo steps follow, and one undo goes back to 10.2.
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(valueOf(*calc_, "V"), 10.4);
    QCOMPARE(calc_->undo().stack().count(), steps + 2);
    calc_->undo().undo();
    QCOMPARE(valueOf(*calc_, "V"), 10.2);
}

void ParameterPanelTest::failedSolveShowsInTheLineAndTheNextPositionSolves() {
    enterEquation("u=\u221Aa", {"a=4"}, "u");
    QCOMPARE(lineOf(*calc_, "u"), QString("u=2"));
    const int row = rowOf("a");
    panel_->fromBox(row)->setText("-4");
    // setText doesn't emit editingFinished, so the test emits it. Only the low end changes: 0 to 8
    // becomes -4 to 8, still in steps of 0.08.
    emit panel_->fromBox(row)->editingFinished();
    QCOMPARE(panel_->range(row), (curv::ParameterRange{-4, 8, 0.08}));

    moveTo("a", 0);  // a = -4
    QCOMPARE(lineOf(*calc_, "u"), QString("u="));
    QCOMPARE(curv::test::control<QLabel>(*calc_, "StatusBar")->text(),
             QString("Solver Error: No sign change (no real numbers)"));
    QVERIFY(panel_->sensitivityText(row).endsWith("undefined"));

    // -4 + 125 * 0.08 = 6. The failed solve left u blank, and the search has to recover from that.
    moveTo("a", 125);  // a = 6
    QCOMPARE(valueOf(*calc_, "a"), 6.0);
    QVERIFY2(std::abs(valueOf(*calc_, "u") - std::sqrt(6.0)) < 1e-12,
             qPrintable(lineOf(*calc_, "u")));
}

void ParameterPanelTest::positionsThatComeDuringAnUpdateAreSkipped() {
    // √a is never hit exactly, so every search uses all its iterations and yields on the way.
    enterEquation("u^2=a", {"a=2", "u=1"}, "u");
    QSlider* slider = panel_->slider(rowOf("a"));
    const int before = panel_->updatesRun();
    bool moved = false;
    // Three more positions while the first is being solved: only the last is solved.
    QTimer::singleShot(0, this, [&] {
        // No event loop runs between the call that moves the slider to 55 and the check of this
        // flag, so a true flag proves the timer fired inside that solve.
        moved = true;
        for (int position : {60, 70, 80})
            slider->setValue(position);
    });
    slider->setValue(55);
    QVERIFY(moved);
    // One update for position 55 and one for 80; 60 and 70 were overtaken. With a = 2 the step is
    // 0.04, so position 80 is 3.2.
    QCOMPARE(panel_->updatesRun(), before + 2);
    QCOMPARE(valueOf(*calc_, "a"), 3.2);
    QVERIFY2(std::abs(valueOf(*calc_, "u") - std::sqrt(3.2)) < 1e-12,
             qPrintable(lineOf(*calc_, "u")));
}

void ParameterPanelTest::solverGraphOnViewIsPlottedAgain() {
    enterIdealGas();
    QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 0), Qt::LeftButton);
    QCOMPARE(calc_->currentPage(), int(Calc::GraphingPage));
    QVERIFY(graphing_->shownPicture());
    // Copied, because the move below replaces the picture.
    const std::string first = graphing_->shownPicture()->text;
    moveTo("T", 80);
    const std::string now = curv::SolverGraphText(calc_->varList());
    QCOMPARE(graphing_->shownPicture()->text, now);
    // The graph's text carries the held values, so T going from 300 to 480 must change it.
    QVERIFY(now != first);
    QVERIFY(graphing_->shownPicture()->source == curv::PictureSource::SolverPage);
    QVERIFY(!graphing_->shownCurves().empty());

    // With the solver page on view the picture waits, and catches up when it shows again.
    calc_->setCurrentPage(Calc::SolverPage);
    moveTo("T", 20);
    QCOMPARE(graphing_->shownPicture()->text, now);
    calc_->setCurrentPage(Calc::GraphingPage);
    QCOMPARE(graphing_->shownPicture()->text, curv::SolverGraphText(calc_->varList()));
}

void ParameterPanelTest::rangesAreEditedAndKept() {
    enterIdealGas();
    const int row = rowOf("T");
    panel_->fromBox(row)->setText("250");
    panel_->toBox(row)->setText("350");
    panel_->stepBox(row)->setText("10");
    // A single signal from the step box applies the three boxes together. 250 to 350 by 10 gives
    // positions 0 to 10, with T = 300 at position 5.
    emit panel_->stepBox(row)->editingFinished();
    QCOMPARE(panel_->range(row), (curv::ParameterRange{250, 350, 10}));
    QCOMPARE(panel_->slider(row)->maximum(), 10);
    QCOMPARE(panel_->slider(row)->value(), 5);  // T = 300
    moveTo("T", 10);
    QCOMPARE(valueOf(*calc_, "T"), 350.0);

    // A new list with a T in it finds the range again.
    enterEquation("T=2*a", {"a=1"}, "a");
    // The range comes back by the name T alone, though the equation is a different one.
    QCOMPARE(panel_->range(rowOf("T")), (curv::ParameterRange{250, 350, 10}));
}

void ParameterPanelTest::badRangeIsRefused() {
    enterIdealGas();
    const int row = rowOf("T");
    const curv::ParameterRange before = panel_->range(row);
    panel_->stepBox(row)->setText("0");
    emit panel_->stepBox(row)->editingFinished();
    QCOMPARE(panel_->range(row), before);
    // The box goes back to the step in force, 600 / 100 = 6. Since init cleared the settings, the
    // missing key below shows that the refused step was not stored.
    QCOMPARE(panel_->stepBox(row)->text(), QString("6"));
    QVERIFY(!QSettings().contains("ParameterPanel/T/step"));
    QVERIFY(panel_->findChild<QLabel*>("ParameterNote")->text().contains("0"));
}

void ParameterPanelTest::animationRunsOnceAndSavesFrames() {
    enterIdealGas();
    QTest::mouseClick(curv::test::pad(*calc_, "SolverPad", 0), Qt::LeftButton);
    const int row = rowOf("T");
    panel_->fromBox(row)->setText("100");
    panel_->toBox(row)->setText("200");
    panel_->stepBox(row)->setText("25");
    emit panel_->stepBox(row)->editingFinished();
    // Starts the run at T = 100. This move is made before the undo steps are counted, so it stays
    // out of the run's own step.
    panel_->slider(row)->setValue(0);
    const int steps = calc_->undo().stack().count();

    QTemporaryDir frames;
    curv::ParameterAnimation& animation = panel_->animation();
    animation.setRow(row);
    animation.setMode(curv::ParameterAnimation::Mode::Once);
    animation.setSpeed(100);
    animation.setFramesFolder(frames.path());
    QTest::mouseClick(animation.playButton(), Qt::LeftButton);
    QVERIFY(animation.playing());
    QCOMPARE(animation.playButton()->text(), QString("Stop"));
    QTRY_VERIFY_WITH_TIMEOUT(!animation.playing(), 5000);
    QCOMPARE(valueOf(*calc_, "T"), 200.0);
    // From 100 to 200 by 25 there are four moves, to 125, 150, 175 and 200, and so four frames;
    // the starting position gets none.
    QCOMPARE(animation.framesSaved(), 4);
    for (const char* name : {"frame-00001.png", "frame-00004.png"}) {
        QImage image(QDir(frames.path()).filePath(name));
        QVERIFY2(!image.isNull(), name);
        QCOMPARE(image.size(), graphing_->graphWindow()->image().size());
    }
    QCOMPARE(calc_->undo().stack().count(), steps + 1);  // the whole run
    calc_->undo().undo();
    QCOMPARE(valueOf(*calc_, "T"), 100.0);
}

void ParameterPanelTest::escapeStopsTheAnimation() {
    enterIdealGas();
    curv::ParameterAnimation& animation = panel_->animation();
    animation.setRow(rowOf("V"));
    // This mode has no end of its own, so the animation is still playing after the wait and only
    // the key can stop it.
    animation.setMode(curv::ParameterAnimation::Mode::BackAndForth);
    animation.setSpeed(50);
    animation.start();
    QTest::qWait(100);
    QVERIFY(animation.playing());
    // The key goes to the main window's input line, not to the panel: Escape has to work from
    // there too.
    QTest::keyClick(calc_->inputLineWidget(Calc::SolverPage), Qt::Key_Escape);
    QVERIFY(!animation.playing());
    QCOMPARE(animation.playButton()->text(), QString("Play"));
    const double stoppedAt = valueOf(*calc_, "V");
    QTest::qWait(100);
    // The second wait shows that the moves themselves have ended, not just that the button and the
    // flag changed.
    QCOMPARE(valueOf(*calc_, "V"), stoppedAt);
}

void ParameterPanelTest::closingThePanelStopsTheAnimation() {
    enterIdealGas();
    curv::ParameterAnimation& animation = panel_->animation();
    animation.setRow(rowOf("T"));
    animation.setMode(curv::ParameterAnimation::Mode::Loop);
    animation.start();
    QVERIFY(animation.playing());
    // Loop mode would go on by itself, so it is the closing that ends it.
    panel_->close();
    QVERIFY(!animation.playing());
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(ParameterPanelTest)
#include "ParameterPanelTest.moc"
