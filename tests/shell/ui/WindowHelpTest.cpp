// What the window tells a new user: the tool tips of the key pad and the page commands, the
// notation reference on F1, and the progress of a long plot or search beside the status line.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "engine/Cp437.h"
#include "grapher/GraphIt.h"
#include "grapher/RecordingSurface.h"
#include "shell/ui/Calc.h"
#include "shell/ui/NotationWindow.h"
#include "shell/ui/WorkProgress.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;

namespace {

std::string cp437(const char* utf8) {
    return curv::cp437::fromUtf8(utf8).value();
}

// What the status area shows during the first yield of a computation.
struct Look {
    bool seen = false;
    bool progressShown = false;
    QString progressText;
    int progressValue = -1;
    std::string status;
};

}  // namespace

class WindowHelpTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        calc_ = std::make_unique<Calc>();
        calc_->show();
    }
    void cleanup() { calc_.reset(); }

    void keyPadToolTips_data();
    void keyPadToolTips();
    void everyShownCommandHasAToolTip();
    void f1OpensTheReferenceWhoseEscapeStaysThere();
    void longSearchShowsIterations();
    void progressWaitsForItsDelay();
    void longPlotShowsItsPart();

private:
    // Enters a line on the calculator page and, during the first yield of its work, looks at the
    // status area and presses Stop.
    Look enterAndLook(const char* utf8) {
        Calc& calc = *calc_;
        calc.setCurrentPage(Calc::CalculatorPage);
        calc.setInputText(Calc::CalculatorPage, cp437(utf8));
        Look look;
        QMetaObject::invokeMethod(
            &calc, [&] { look = lookAndStop(); }, Qt::QueuedConnection);
        QTest::keyClick(calc.inputLineWidget(Calc::CalculatorPage), Qt::Key_Return);
        return look;
    }
    Look lookAndStop() {
        Look look;
        look.seen = true;
        curv::WorkProgress* progress =
            curv::test::control<curv::WorkProgress>(*calc_, "WorkProgress");
        look.progressShown = progress->isVisible();
        look.progressText = progress->text();
        look.progressValue = progress->value();
        look.status = curv::test::statusText(*calc_);
        curv::test::control<QAbstractButton>(*calc_, "StopCalc")->click();
        return look;
    }

    std::unique_ptr<Calc> calc_;
};

void WindowHelpTest::keyPadToolTips_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("Clear") << 0 << "history";
    QTest::newRow("Entry") << 1 << "double-click";
    QTest::newRow("root: its key") << 3 << "Ctrl+2";
    QTest::newRow("square: its key") << 4 << "Shift+2";
    QTest::newRow("power groups from the left") << 5 << "2^3^2 is 64";
    QTest::newRow("exp puts in E") << 7 << "Shift+E";
    QTest::newRow("atan puts in arctan") << 16 << "arctan";
    QTest::newRow("plus-minus") << 19 << "two curves";
    QTest::newRow("theta") << 22 << "polar";
}

void WindowHelpTest::keyPadToolTips() {
    QFETCH(int, index);
    QFETCH(QString, mentions);
    QVERIFY(curv::test::keyPad(*calc_, index)->toolTip().contains(mentions));
}

void WindowHelpTest::everyShownCommandHasAToolTip() {
    Calc& calc = *calc_;
    for (int i = 0; i < 24; ++i)
        QVERIFY2(!curv::test::keyPad(calc, i)->toolTip().isEmpty(), qPrintable(QString::number(i)));
    int shown = 0;
    for (int i = 0; i < 8; ++i) {
        for (QPushButton* button :
             {curv::test::pad(calc, "CalcPad", i), curv::test::pad(calc, "GraphPad", i),
              curv::test::pad(calc, "SolverPad", i)}) {
            if (!button || button->isHidden()) continue;
            ++shown;
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->text()));
        }
    }
    QCOMPARE(shown, 1 + 5 + 4);  // mode; function, mode, range, print, graph; solve, graph, ...
    QVERIFY(curv::test::control<QAbstractButton>(calc, "StopCalc")->toolTip().contains("Esc"));
    for (QAbstractButton* button : {curv::test::control<QAbstractButton>(calc, "OpenMemory"),
                                    curv::test::control<QAbstractButton>(calc, "SaveMemory"),
                                    curv::test::control<QAbstractButton>(calc, "Exit")})
        QVERIFY(!button->toolTip().isEmpty());
    for (int page = 0; page < 3; ++page) {
        QVERIFY(!curv::test::tabBar(calc)->tabToolTip(page).isEmpty());
        QVERIFY(calc.inputLineWidget(page)->toolTip().contains("F1"));
    }
}

void WindowHelpTest::f1OpensTheReferenceWhoseEscapeStaysThere() {
    Calc& calc = *calc_;
    QApplication::setActiveWindow(&calc);
    QWidget* line = calc.inputLineWidget(Calc::SolverPage);
    line->setFocus();
    QVERIFY(!calc.findChild<curv::NotationWindow*>());
    QTest::keyClick(line, Qt::Key_F1);
    auto* reference = calc.findChild<curv::NotationWindow*>();
    QVERIFY(reference);
    QVERIFY(reference->isVisible());
    QVERIFY(!reference->isModal());
    QVERIFY(!reference->shownTitles().isEmpty());
    // Nothing has run yet, so the stop flag is still clear; Escape in the reference closes it
    // and is no stop request of the main window.
    QVERIFY(!calc.stopFlag());
    QTest::keyClick(reference->filterBox(), Qt::Key_Escape);
    QVERIFY(!reference->isVisible());
    QVERIFY(!calc.stopFlag());
    QVERIFY(calc.inputText(Calc::SolverPage).empty());
}

// x² = -1 has no real root: with a huge accuracy the search runs until stopped.
void WindowHelpTest::longSearchShowsIterations() {
    calc_->settings().eqnAcc = "1000000";
    curv::test::control<curv::WorkProgress>(*calc_, "WorkProgress")->setDelay(0);
    const Look look = enterAndLook("x²=-1");
    QVERIFY(look.seen);
    QVERIFY(look.progressShown);
    QCOMPARE(look.progressText, QString("Iteration 11 of 1000001"));
    QCOMPARE(look.progressValue, 0);  // 11 of a million, in thousandths
    // The status line keeps its own text; the progress is beside it.
    QCOMPARE(look.status, std::string("Solving (ESC to abort), please wait..."));
    QVERIFY(!curv::test::control<curv::WorkProgress>(*calc_, "WorkProgress")->isVisible());
    QCOMPARE(curv::test::statusText(*calc_), std::string("Done"));
}

void WindowHelpTest::progressWaitsForItsDelay() {
    calc_->settings().eqnAcc = "1000000";
    curv::test::control<curv::WorkProgress>(*calc_, "WorkProgress")->setDelay(60 * 1000);
    const Look look = enterAndLook("x²=-1");
    QVERIFY(look.seen);
    QVERIFY(!look.progressShown);
    QVERIFY(!curv::test::control<curv::WorkProgress>(*calc_, "WorkProgress")->isVisible());
}

// A plot through the window's busy state: the part done shows while it runs and goes after.
void WindowHelpTest::longPlotShowsItsPart() {
    Calc& calc = *calc_;
    curv::test::control<curv::WorkProgress>(calc, "WorkProgress")->setDelay(0);
    calc.settings().axesFlag = false;
    const curv::PlotRange range;
    curv::RecordingSurface surface;
    const curv::EvalContext ctx{calc.settings(), nullptr};
    curv::GraphEnvironment env{surface, range, ctx, calc.workHost()};
    Look look;
    int yields = 0;
    bool shownAfterStop = true;
    std::function<void()> watch;
    watch = [&] {
        // The third yield: a third of the way is not reached yet, and something is shown.
        if (++yields < 3) {
            QMetaObject::invokeMethod(&calc, watch, Qt::QueuedConnection);
            return;
        }
        look = lookAndStop();
    };
    QMetaObject::invokeMethod(&calc, watch, Qt::QueuedConnection);
    const curv::GraphOutcome outcome = curv::GraphIt(curv::OutputDevice::Screen, "y=x", env);
    shownAfterStop = curv::test::control<curv::WorkProgress>(calc, "WorkProgress")->isVisible();
    QCOMPARE(outcome, curv::GraphOutcome::Aborted);
    QVERIFY(look.seen);
    QVERIFY(look.progressShown);
    QVERIFY(look.progressText.startsWith("Plotted "));
    QVERIFY(look.progressValue > 0);
    QVERIFY(look.progressValue < 500);
    QVERIFY(!shownAfterStop);
}

QTEST_MAIN(WindowHelpTest)
#include "WindowHelpTest.moc"
