// Every root and systems of equations through the main window: the keys and the variable list's
// menu, the dialogs that ask, list and solve, what they write and that it undoes as one step.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "ListedLines.h"
#include "WhenOpen.h"
#include "calculator/ui/InputLine.h"
#include "engine/ui/Cp437Text.h"
#include "shell/ui/Calc.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/undo/SessionUndo.h"
#include "solver/ui/RootDialogs.h"
#include "solver/ui/SystemDialog.h"
#include "tests/OwnSettings.h"
#include "tests/shell/ui/WindowControls.h"

using curv::Calc;
using curv::test::linesOf;
using curv::test::whenOpen;

// Drives a real Calc window with key and mouse events, then compares the variable list, the input
// line and the status text with what is expected. For each test init() makes a new window, a new
// working directory and empty settings, and cleanup() takes the window down first. The root
// dialogs hold up the key click that opens them, so a test queues its answers with whenOpen before
// it sends the key, and checks the results once the click returns. The system dialog does not hold
// up its key click and is looked up afterwards. The graph range is read from xRange_ through a
// callback.
class RootsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuAndKeysNameEachOther();
    void ctrlRListsRootsAndWritesTheChosenOne();
    void cancelledIntervalWritesNothing();
    void escapeStopsTheSearch();
    void rootListCopies_data();
    void rootListCopies();
    void calculatorCtrlRListsRootsInTheGraphRange();
    void systemDialogSolvesWritesAndKeepsItsEquations();
    void systemDialogFailureWritesNothing();

private:
    QLineEdit* line(int page) { return qobject_cast<QLineEdit*>(calc_->inputLineWidget(page)); }
    void typeAndEnter(int page, const QString& text);
    // Looks only through the actions added to this very widget, not those of its children. The
    // result is nullptr when no name matches, so callers verify it before use.
    QAction* action(QWidget* on, const char* name) {
        for (QAction* a : on->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }

    // Lives for the whole run and holds the settings, while dir_ is replaced for each test.
    QTemporaryDir settingsDir_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Calc> calc_;
    // The controller reads this through a lambda when it needs the range, so a test may change it
    // at any time after init().
    std::pair<double, double> xRange_{-10, 10};
};

// Runs once, before the first init(), so that the clear() there empties settings kept under this
// directory and not the user's own.
void RootsWindowTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    curv::test::keepSettingsIn(settingsDir_.path());
}

void RootsWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    // The system dialog stores its equations in the settings. Without this, the equations of one
    // test would turn up in the next test's dialog.
    QSettings().clear();
    calc_ = std::make_unique<Calc>();
    xRange_ = {-10, 10};
    // Only the range link does something here: it captures this and returns the current xRange_.
    // Text sent to be graphed is dropped.
    curv::attachSolverController(
        *calc_,
        curv::SolverPageLinks{[](std::string_view) {}, [] {}, [this] { return xRange_; }, {}, {}});
    calc_->show();
    QVERIFY(QTest::qWaitForWindowExposed(calc_.get()));
    calc_->setCurrentPage(Calc::SolverPage);
}

void RootsWindowTest::cleanup() {
    // The window goes before the directory it was working in.
    calc_.reset();
    dir_.reset();
}

// Selects the old text first, so that the first typed character replaces it, then sends each
// character as a key event of its own and ends with Return.
void RootsWindowTest::typeAndEnter(int page, const QString& text) {
    QLineEdit* edit = line(page);
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // With no characters to type, nothing has replaced the selected text, so Delete has to empty
    // the line. The Return then leaves that variable without a value and moves on to the next one.
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
}

void RootsWindowTest::menuAndKeysNameEachOther() {
    QListView* list = curv::test::control<QListView>(*calc_, "VarList");
    // Under this policy Qt builds the context menu from the widget's own actions, so finding the
    // two actions on the list also shows that they are in its menu.
    QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* roots = action(list, "SolverRootsAction");
    QAction* system = action(list, "SolverSystemAction");
    QVERIFY(roots && system);
    QCOMPARE(roots->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(system->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    QVERIFY(roots->toolTip().contains("Ctrl+R"));
    QVERIFY(system->toolTip().contains("Ctrl+Shift+E"));
    QVERIFY(list->toolTip().contains("Ctrl+R") && list->toolTip().contains("Ctrl+Shift+E"));
    QAction* calculator = action(calc_->pageWidget(Calc::CalculatorPage), "CalculatorRootsAction");
    QVERIFY(calculator);
    QVERIFY(calculator->toolTip().contains("Ctrl+R"));
    // The input lines, whose tool tips a user sees, name the keys too.
    QVERIFY(calc_->inputLineWidget(Calc::CalculatorPage)->toolTip().contains("Ctrl+R"));
    QVERIFY(calc_->inputLineWidget(Calc::SolverPage)->toolTip().contains("Ctrl+R"));
    QVERIFY(calc_->inputLineWidget(Calc::SolverPage)->toolTip().contains("Ctrl+Shift+E"));
}

// With a=2 and b=8 the equation is 2*t^2=8, so t is -2 or 2. The test picks the second root and
// expects it in the list and in the input line.
void RootsWindowTest::ctrlRListsRootsAndWritesTheChosenOne() {
    typeAndEnter(Calc::SolverPage, "a*t^2=b");
    typeAndEnter(Calc::SolverPage, "2");
    typeAndEnter(Calc::SolverPage, "");
    typeAndEnter(Calc::SolverPage, "8");
    // The lines count from the equation at 0, so 2 is t, the variable whose roots are wanted.
    calc_->varList().setCurrent(2);
    xRange_ = {-3, 3};

    // The dialogs' contents are copied out and compared later, because a failing QCOMPARE inside a
    // lambda would return from the lambda only and let the test run on.
    QString proposedFrom;
    QStringList rows;
    whenOpen<curv::RootIntervalDialog>([&](curv::RootIntervalDialog& d) {
        proposedFrom = d.findChild<QLineEdit*>("RootsFrom")->text();
        // Only the upper end is changed, so the search runs from the proposed -3 to 5, which holds
        // both roots.
        d.findChild<QLineEdit*>("RootsTo")->setText("5");
        // This has to be queued before accept() below, as the list dialog opens in the course of
        // the same key click.
        whenOpen<curv::RootListDialog>([&](curv::RootListDialog& list) {
            for (int i = 0; i < list.list()->count(); ++i)
                rows << list.list()->item(i)->text();
            list.list()->setCurrentRow(1);
            QTest::mouseClick(list.findChild<QPushButton*>("RootUse"), Qt::LeftButton);
        });
        d.accept();
    });
    QTest::keyClick(line(Calc::SolverPage), Qt::Key_R, Qt::ControlModifier);

    QCOMPARE(proposedFrom, QString("-3"));
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].startsWith("t=-2    Left-Right: "));
    QVERIFY(rows[1].startsWith("t=2    Left-Right: "));
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:a*t^2=b", "a=2", "t=2", "b=8"}));
    QCOMPARE(line(Calc::SolverPage)->text(), QString("2"));
    QCOMPARE(curv::test::statusText(*calc_), std::string("Done"));

    // A single undo empties t again and leaves the typed equation, a and b alone.
    calc_->undo().undo();
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:a*t^2=b", "a=2", "t=", "b=8"}));
}

// Rejecting the first dialog has to end the command: x stays empty and no list dialog is left
// open.
void RootsWindowTest::cancelledIntervalWritesNothing() {
    typeAndEnter(Calc::SolverPage, "x^2=4");
    whenOpen<curv::RootIntervalDialog>([](curv::RootIntervalDialog& d) { d.reject(); });
    QTest::keyClick(line(Calc::SolverPage), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:x^2=4", "x="}));
    QVERIFY(!QApplication::activeModalWidget());
}

void RootsWindowTest::escapeStopsTheSearch() {
    // In radians the zeros of sin(t) are the multiples of pi, which the row limit further down
    // counts on.
    calc_->settings().radian = true;
    typeAndEnter(Calc::SolverPage, "sin(t)=0");
    xRange_ = {-1000, 1000};
    bool busyAtEscape = false;
    // Queues itself again through the event loop until the window is busy, then presses Escape. It
    // is a std::function so that the lambda can name itself, and it is captured by reference, so
    // it must outlive the key click that runs the search.
    std::function<void()> pressEscape = [&] {
        if (!calc_->busy()) {
            QTimer::singleShot(0, calc_.get(), pressEscape);
            return;
        }
        busyAtEscape = true;
        QTest::keyClick(line(Calc::SolverPage), Qt::Key_Escape);
    };
    QString summary;
    int rows = -1;
    whenOpen<curv::RootIntervalDialog>([&](curv::RootIntervalDialog& d) {
        whenOpen<curv::RootListDialog>([&](curv::RootListDialog& list) {
            summary = list.findChild<QLabel*>("RootSummary")->text();
            rows = list.list()->count();
            list.reject();
        });
        // Queued before accept(), because the search starts after it and the timer can fire only
        // while the search lets events through.
        QTimer::singleShot(0, calc_.get(), pressEscape);
        d.accept();
    });
    QTest::keyClick(line(Calc::SolverPage), Qt::Key_R, Qt::ControlModifier);

    QVERIFY(busyAtEscape);
    // This also catches a list dialog that never opened: rows would then still be -1 and pass the
    // next check.
    QVERIFY(summary.contains("stopped"));
    // A full search would find 637 roots: 1000/pi is about 318.3, which gives 318 on each side of
    // zero and zero itself. Fewer rows show that the search was cut short.
    QVERIFY(rows < 637);
    QCOMPARE(curv::test::statusText(*calc_), std::string("Solver aborted"));
    QVERIFY(!calc_->busy());
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:sin(t)=0", "t="}));
}

// Each copied row is the name, the value and a newline, without the remarks that the list shows
// beside it.
void RootsWindowTest::rootListCopies_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("copied");
    QTest::newRow("all when none is selected") << QList<int>{} << "u=-1\nu=0\nu=1\n";
    QTest::newRow("the selected rows") << QList<int>{0, 2} << "u=-1\nu=1\n";
}

void RootsWindowTest::rootListCopies() {
    QFETCH(QList<int>, selected);
    QFETCH(QString, copied);
    curv::RootSearch search;
    // Only the root at 0 has its last member set, and its row is the one expected to say "touches
    // 0".
    search.roots = {{-1, 0, false}, {0, 0, true}, {1, 0, false}};
    curv::RootListDialog dialog("u", search);
    // Starts from no selection, whatever the dialog selected when it was built, so that the empty
    // case really tests copying all rows.
    dialog.list()->clearSelection();
    for (int row : selected)
        dialog.list()->item(row)->setSelected(true);
    dialog.copy();
    QCOMPARE(QApplication::clipboard()->text(), copied);
    QVERIFY(dialog.list()->item(1)->text().contains("touches 0"));
}

void RootsWindowTest::calculatorCtrlRListsRootsInTheGraphRange() {
    calc_->setCurrentPage(Calc::CalculatorPage);
    // Of the roots -2 and 2 only 2 lies in this range, so one answer is expected. No dialog is
    // answered here, as the calculator writes straight to its history.
    xRange_ = {0, 5};
    line(Calc::CalculatorPage)->setFocus();
    line(Calc::CalculatorPage)->setText("x^2=4");
    QTest::keyClick(line(Calc::CalculatorPage), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(linesOf(calc_->history()), QStringList({"Eqn: x^2=4", "x =: 2", ""}));
    QCOMPARE(line(Calc::CalculatorPage)->text(), QString());
    // One undo removes all the history lines of the command and also brings back the text that it
    // took from the input line.
    calc_->undo().undo();
    QCOMPARE(calc_->history().count(), 0);
    QCOMPARE(line(Calc::CalculatorPage)->text(), QString("x^2=4"));
}

// With a held at 3 the equations are 3*u+v=7 and u-v=1. Adding them gives 4*u=8, so u=2 and v=1.
void RootsWindowTest::systemDialogSolvesWritesAndKeepsItsEquations() {
    typeAndEnter(Calc::SolverPage, "a*u+v=7");
    typeAndEnter(Calc::SolverPage, "3");
    QTest::keyClick(line(Calc::SolverPage), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = calc_->findChild<curv::SystemDialog*>("SystemDialog");
    QVERIFY(dialog && dialog->isVisible());
    dialog->equationsBox()->setPlainText("a*u+v=7\nu-v=1");
    // The first names, as many as there are equations, start as the unknowns.
    QVERIFY(dialog->unknownBox("a")->isChecked());
    QVERIFY(dialog->unknownBox("u")->isChecked());
    QVERIFY(!dialog->unknownBox("v")->isChecked());
    QCOMPARE(dialog->startBox("a")->text(), QString("3"));  // from its line
    // Swaps a for v among the unknowns, which keeps a at the 3 from its line and still leaves two
    // unknowns for two equations.
    dialog->unknownBox("a")->click();
    dialog->unknownBox("v")->click();
    // A third equation would make the third name an unknown, but not against the user's choice.
    dialog->equationsBox()->setPlainText("a*u+v=7\nu-v=1\nw=1");
    QVERIFY(!dialog->unknownBox("a")->isChecked());
    QVERIFY(dialog->unknownBox("w")->isChecked());
    // Back to two equations, w is gone and the user's choice of v must have survived the edit.
    dialog->equationsBox()->setPlainText("a*u+v=7\nu-v=1");
    QVERIFY(dialog->unknownBox("v")->isChecked());
    QTest::mouseClick(dialog->findChild<QPushButton*>("SystemSolve"), Qt::LeftButton);

    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:a*u+v=7", "a=3", "u=2", "v=1"}));
    QVERIFY(dialog->resultText().startsWith("u=2  v=1"));
    QCOMPARE(curv::test::statusText(*calc_), std::string("Done"));
    QCOMPARE(QSettings().value(curv::SystemDialog::kEquationsKey).toString(),
             QString("a*u+v=7\nu-v=1"));
    // Both answers were written as one step, so one undo empties u and v together.
    calc_->undo().undo();
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:a*u+v=7", "a=3", "u=", "v="}));

    // The next dialog, in the next run, starts with the same equations.
    curv::SystemDialog again({}, {});
    QCOMPARE(again.equationsBox()->toPlainText(), QString("a*u+v=7\nu-v=1"));
}

// The left sides are equal but the right sides are 1 and 2, so no x and y can satisfy both. The
// list stays as typed, and the dialog adds to the status text that nothing was written.
void RootsWindowTest::systemDialogFailureWritesNothing() {
    typeAndEnter(Calc::SolverPage, "x+y=1");
    QTest::keyClick(line(Calc::SolverPage), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = calc_->findChild<curv::SystemDialog*>("SystemDialog");
    QVERIFY(dialog);
    dialog->equationsBox()->setPlainText("x+y=1\nx+y=2");
    QTest::mouseClick(dialog->findChild<QPushButton*>("SystemSolve"), Qt::LeftButton);
    QCOMPARE(linesOf(calc_->varList()), QStringList({"EQN:x+y=1", "x=", "y="}));
    QCOMPARE(dialog->resultText(),
             QString("System Error: Inconsistent equations; nothing was written."));
    QCOMPARE(curv::test::statusText(*calc_), std::string("System Error: Inconsistent equations"));
}

QTEST_MAIN(RootsWindowTest)
#include "RootsWindowTest.moc"
