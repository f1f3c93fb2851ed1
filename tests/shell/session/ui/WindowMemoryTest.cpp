// Memory images on the main window: the whole state out and back in, Open and Save with their
// file dialog answered by the test, the save at the end, and the About box.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "calculator/ui/InputLine.h"
#include "grapher/GraphRangeModel.h"
#include "shell/session/ui/SessionCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/CalcMode.h"
#include "shell/ui/SolverPageAdapter.h"
#include "shell/ui/StartUp.h"
#include "tests/shell/session/ui/TestFiles.h"
#include "tests/shell/ui/WindowControls.h"

using namespace curv;

namespace {

using curv::test::contents;

using Box = RangeBox;

// One main window with its range model and file commands, as the program puts them together.
struct Window {
    // The range model is handed over by reference, so it has to exist before the file commands and
    // outlast them; the member order below takes care of both.
    explicit Window(const QString& folder)
        : calc(std::make_unique<Calc>()), commands(new SessionCommands(*calc, range, folder)) {
        attachSolverController(*calc, SolverPageLinks{});
        // The lambda reads answer when the dialog would open, so a test may set it any time before
        // the click. An empty answer stands for Cancel. Both lambdas hold this, so a Window has to
        // stay where it was built.
        commands->setFileNameProvider([this](SessionCommands::FileDialogMode mode) {
            asked.push_back(mode);
            return answer;
        });
        commands->setWarningSink([this](const QString& text) { warnings << text; });
    }

    // Declared ahead of calc so that it is destroyed after it: calc takes commands down with it,
    // and commands refers to this model.
    GraphRangeModel range;
    std::unique_ptr<Calc> calc;
    SessionCommands* commands;  // owned by the window
    QString answer;             // what the file dialog gives back
    std::vector<SessionCommands::FileDialogMode> asked;
    QStringList warnings;

    QString status() const { return curv::test::statusBar(*calc)->text(); }
};

// Everything a memory image holds, set as a user would leave it, glyphs included.
void fillState(Window& w) {
    Calc& c = *w.calc;
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, \xFB9 would be one escape and not the glyph \xFB and a 9. The same goes for the
    // other split strings here.
    c.setInputText(0,
                   "2\xE3+\xFB"
                   "9");
    c.setInputText(1,
                   "y=x\xFD\r\n'a comment\r\ny=\xF1\xFB(4-x\xFD),x\xF3"
                   "1");
    // Six lines with index 4, "Ans: 4", selected. It is not index 0, which a load does not
    // restore.
    c.history().assign({"Eqn: 1+1", "Ans: 2", "",
                        "Eqn: \xFB"
                        "16",
                        "Ans: 4", ""},
                       4);
    c.varList().assign({"EQN:a*b=c", "a=2", "b=3", "c=6"}, 0);
    c.varList().setCurrent(-1);
    c.setInputText(2, "typed");
    // Index 2 is b=3, so the selected value, 3, differs from the saved text. A restored window
    // therefore tells by its solver line which of the two was put there last.
    c.varList().setCurrent(2);
    c.setInputText(2, "typed");  // the saved line, not the selected value
    ModeSettings& s = c.settings();
    // These settings and the ranges below mostly differ from the start state that
    // freshWindowSavesTheStartState checks (degrees, 75, 55, bounds of 10), so a load that did
    // nothing would be noticed.
    s.radian = true;
    s.showWork = true;
    s.eqnAcc = "40";
    s.graphAcc = "90";
    s.showCoord = false;
    c.modeDialogShowSettings();
    w.range.setText(Box::xMin, "-5");
    w.range.setText(Box::xMax, "5");
    w.range.setText(Box::xScl, "0.5");
    w.range.setText(Box::yMin, "-2");
    w.range.setText(Box::yMax, "8");
    w.range.setText(Box::yScl, "2");
    w.range.setText(Box::tMin, "0");
    // Two texts that do not survive as typed: the image holds numbers, so 1e3 comes back as "
    // 1000", and junk, which has no leading number, as " 0".
    w.range.setText(Box::tMax, "1e3");
    w.range.setText(Box::tStep, "junk");
    w.range.applyOk();
}

}  // namespace

// Most tests save from one window and load into a second, fresh one, so what the second shows must
// have come through the file. Qt Test runs the private slots in order, with init() ahead of each
// test and each data row, and a slot ending in _data fills the table for the test of the same
// name.
class WindowMemoryTest : public QObject {
    Q_OBJECT
private slots:
    // Gives each run an empty folder. Replacing the pointer deletes the previous QTemporaryDir and
    // its files with it, so no image is carried over from one test or row to the next.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void fullStateComesBack() {
        Window a(dir_->path());
        fillState(a);
        const QString file = dir_->filePath("state.mem");
        QVERIFY(a.commands->memory().SaveMemory(file).ok);

        Window b(dir_->path());
        // Cleared first, so that the dirty graph found at the end can be put down to the load.
        b.calc->setGraphDirty(false);
        // The spy has to be in place before the load, since it records just the signals sent after
        // its creation.
        QSignalSpy clicks(b.calc.get(), &Calc::varListClicked);
        QVERIFY(b.commands->memory().LoadMemory(file).ok);
        Calc& c = *b.calc;

        QCOMPARE(c.inputText(0), a.calc->inputText(0));
        QCOMPARE(c.inputText(1), a.calc->inputText(1));
        QVERIFY(c.history().lines() == a.calc->history().lines());
        QCOMPARE(c.history().current(), 4);
        QVERIFY(c.varList().lines() == a.calc->varList().lines());
        QCOMPARE(c.varList().current(), 2);
        // Selecting the variable line counts as a click on it, which shows its value in the
        // solver's input line in place of the saved text.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.front().front().toInt(), 2);
        // The saving window still has its typed text, so the 3 in the loaded window comes from the
        // selection and not from the file's input line.
        QCOMPARE(a.calc->inputText(2), std::string("typed"));
        QCOMPARE(QString::fromStdString(c.inputText(2)), QString("3"));
        QVERIFY(c.settings().radian);
        QVERIFY(c.settings().showWork);
        QVERIFY(!c.settings().showCoord);
        // The two accuracies come back in different forms: this one with a leading space in the
        // sign's place, like the range boxes, the next one without. Code that compares or saves
        // these texts has to allow for both.
        QCOMPARE(c.settings().eqnAcc, std::string(" 40"));
        QCOMPARE(c.settings().graphAcc, std::string("90"));
        // The range boxes come back as numbers in signed text form.
        QCOMPARE(b.range.text(Box::xMin), std::string("-5"));
        QCOMPARE(b.range.text(Box::xMax), std::string(" 5"));
        // A space takes the place of a plus sign, and the zero before the decimal point is
        // dropped: 0.5 is shown as " .5".
        QCOMPARE(b.range.text(Box::xScl), std::string(" .5"));
        QCOMPARE(b.range.text(Box::yMax), std::string(" 8"));
        QCOMPARE(b.range.text(Box::tMax), std::string(" 1000"));
        QCOMPARE(b.range.text(Box::tStep), std::string(" 0"));
        // The bounds are in the order x min, x max, y min, y max. All these values are exact in
        // binary, so comparing floats needs no tolerance.
        QCOMPARE(b.range.plotRange().GetGraphRange(), (GraphBounds{-5.0f, 5.0f, -2.0f, 8.0f}));
        QCOMPARE(b.range.plotRange().XScale(), 0.5f);
        QCOMPARE(b.range.plotRange().YScale(), 2.0f);
        // What a polar plot reads is those Θ boxes' leading numbers, as loaded.
        QCOMPARE(b.range.plotRange().thetaMax(), 1000.0);
        QCOMPARE(b.range.plotRange().thetaStep(), 0.0);
        QVERIFY(c.graphDirty());
        // The dialog, when it exists, shows what was loaded.
        QCOMPARE(c.modeDialog().findChild<QRadioButton*>("TrigMode0")->isChecked(), true);
    }

    void selectionOfIndexZeroIsNotRestored() {
        Window a(dir_->path());
        a.calc->history().assign({"one", "two"}, 0);
        a.calc->varList().assign({"EQN:", "eqn="}, 0);
        const QString file = dir_->filePath("zero.mem");
        QVERIFY(a.commands->memory().SaveMemory(file).ok);
        Window b(dir_->path());
        // The old line starts out selected, so the -1 below shows that the load cleared the
        // selection, and the count of 2 that it replaced the list instead of adding to it.
        b.calc->history().assign({"old"}, 0);
        QVERIFY(b.commands->memory().LoadMemory(file).ok);
        QCOMPARE(b.calc->history().current(), -1);
        QCOMPARE(b.calc->varList().current(), -1);
        QCOMPARE(b.calc->history().count(), 2);
    }

    // A loaded image's selected variable line acts as a click on it: the line's value, not the
    // saved text of the solver's input line, stands in that line, wholly selected. This holds for
    // both ways an image comes in, the start-up load and Open.
    void selectedVariableShowsItsValue_data() {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("shown");
        // The number is an index into the list set in the test: 1 is a=1, 2 is b=3, 3 is c= with
        // nothing after it.
        QTest::newRow("at start, b=3") << true << 2 << "3";
        QTest::newRow("by Open, b=3") << false << 2 << "3";
        QTest::newRow("by Open, a=1") << false << 1 << "1";
        // An empty value still replaces the text: the line ends up empty and does not keep
        // "typed".
        QTest::newRow("at start, c= without a value") << true << 3 << "";
        // Index 0 is never restored: the saved line stays.
        QTest::newRow("at start, the equation line") << true << 0 << "typed";
    }

    void selectedVariableShowsItsValue() {
        QFETCH(bool, atStart);
        QFETCH(int, selected);
        QFETCH(QString, shown);
        // loadAtStart() takes no name and reads CURVIM.MEM in the window's folder, so the start-up
        // rows must save under that name.
        const QString file = atStart ? dir_->filePath("CURVIM.MEM") : dir_->filePath("vars.mem");
        {
            // The scope closes the saving window before the loading one is made, as with two runs
            // of the program.
            Window a(dir_->path());
            a.calc->varList().assign({"EQN:a*b=c", "a=1", "b=3", "c="}, -1);
            a.calc->varList().setCurrent(selected);
            // Set after the selection, since selecting a variable can overwrite this line with its
            // value.
            a.calc->setInputText(2, "typed");
            QVERIFY(a.commands->memory().SaveMemory(file).ok);
        }

        Window b(dir_->path());
        auto* line = b.calc->findChild<OneLineInput*>("InputLine2");
        QVERIFY(line);
        // No row expects "before", so a load that leaves the line alone fails in each of them.
        line->setText(std::string_view("before"));
        if (atStart) {
            b.commands->loadAtStart();
        } else {
            b.answer = file;
            b.calc->findChild<QAbstractButton*>("OpenMemory")->click();
        }
        QCOMPARE(b.calc->varList().current(), selected == 0 ? -1 : selected);
        QCOMPARE(QString::fromStdString(line->text()), shown);
        // Without a restored selection there is no click, so caret and selection are checked just
        // for the other rows. For c= the selected length is 0.
        if (selected != 0) {
            QCOMPARE(line->caret(), 0);
            QCOMPARE(line->selectionLength(), shown.size());
        }
    }

    void saveAndOpenThroughTheDialog() {
        Window a(dir_->path());
        fillState(a);
        a.answer = dir_->filePath("chosen.mem");
        curv::test::control<QAbstractButton>(*a.calc, "SaveMemory")->click();
        QCOMPARE(a.asked.size(), size_t(1));
        QVERIFY(a.asked[0] == SessionCommands::FileDialogMode::Save);
        // The status shows the path with the platform's own separators, while Qt's paths use
        // forward slashes, hence the conversion before comparing.
        QCOMPARE(a.status(), "Saved memory image to: " + QDir::toNativeSeparators(a.answer));
        QVERIFY(QFile::exists(a.answer));

        Window b(dir_->path());
        b.answer = a.answer;
        curv::test::control<QAbstractButton>(*b.calc, "OpenMemory")->click();
        QVERIFY(b.asked.at(0) == SessionCommands::FileDialogMode::Open);
        QCOMPARE(b.status(), "Loaded memory image from: " + QDir::toNativeSeparators(b.answer));
        QCOMPARE(b.calc->inputText(1), a.calc->inputText(1));
    }

    void saveThatLeavesOutHistorySaysSo() {
        Window w(dir_->path());
        std::vector<std::string> lines;
        // The texts alone come to 43,890 characters (10 of 6, 90 of 7, 900 of 8 and 4,000 of 9),
        // more than an image has room for.
        for (int i = 0; i < 5000; ++i)
            lines.push_back("Ans: " + std::to_string(i));
        w.calc->history().assign(lines, -1);
        w.answer = dir_->filePath("long.mem");
        curv::test::control<QAbstractButton>(*w.calc, "SaveMemory")->click();
        // The number of lines left out stands between the two checked parts and is deliberately
        // not fixed here.
        QVERIFY2(w.status().startsWith(
                     "Saved memory image to: " + QDir::toNativeSeparators(w.answer) + " (the "),
                 qPrintable(w.status()));
        QVERIFY(
            w.status().endsWith(" oldest history lines were left out to fit; right-click the "
                                "history to save all of it)"));
        Window b(dir_->path());
        QVERIFY(b.commands->memory().LoadMemory(w.answer).ok);
        // The newest line is still last, so the lines were dropped from the front.
        QCOMPARE(b.calc->history().lines().back(), std::string("Ans: 4999"));
        QVERIFY(b.calc->history().count() < 5000);
    }

    void cancelChangesNothing() {
        Window w(dir_->path());
        fillState(w);
        // A known status text, so that a message from either button would show up as a change.
        w.calc->setStatus("Done");
        const auto history = w.calc->history().lines();
        w.answer.clear();
        curv::test::control<QAbstractButton>(*w.calc, "SaveMemory")->click();
        curv::test::control<QAbstractButton>(*w.calc, "OpenMemory")->click();
        // Both buttons did reach the dialog; without this, the unchanged state below would prove
        // nothing.
        QCOMPARE(w.asked.size(), size_t(2));
        QCOMPARE(w.status(), QString("Done"));
        QVERIFY(w.calc->history().lines() == history);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files).size(), 0);
    }

    void openingANewNameCreatesAnEmptyImage() {
        Window w(dir_->path());
        fillState(w);
        const std::string eqn = w.calc->inputText(1);
        w.answer = dir_->filePath("fresh.mem");
        curv::test::control<QAbstractButton>(*w.calc, "OpenMemory")->click();
        QCOMPARE(w.status(), "Loaded memory image from: " + QDir::toNativeSeparators(w.answer));
        QVERIFY(QFile::exists(w.answer));
        // Open creates the missing file with no bytes in it, and loading it leaves the window as
        // it was: the same equations and the six history lines from fillState.
        QCOMPARE(QFileInfo(w.answer).size(), qint64(0));
        QCOMPARE(w.calc->inputText(1), eqn);
        QCOMPARE(w.calc->history().count(), 6);
    }

    void unusableTargets_data() {
        QTest::addColumn<QString>("name");
        // The first name exists but cannot be opened as a file. The second has no parent folder,
        // so unlike fresh.mem above it cannot be created either.
        QTest::newRow("a folder") << "folder";
        QTest::newRow("inside a missing folder") << "missing/x.mem";
    }

    void unusableTargets() {
        QFETCH(QString, name);
        QDir(dir_->path()).mkdir("folder");
        Window w(dir_->path());
        fillState(w);
        const auto history = w.calc->history().lines();
        w.answer = dir_->filePath(name);
        curv::test::control<QAbstractButton>(*w.calc, "SaveMemory")->click();
        // Just the start is compared; the text after the path is left open.
        QVERIFY2(w.status().startsWith("Could not save memory image: " +
                                       QDir::toNativeSeparators(w.answer)),
                 qPrintable(w.status()));
        curv::test::control<QAbstractButton>(*w.calc, "OpenMemory")->click();
        QVERIFY2(w.status().startsWith("Could not open memory image: " +
                                       QDir::toNativeSeparators(w.answer)),
                 qPrintable(w.status()));
        QVERIFY(w.calc->history().lines() == history);
        QVERIFY(QFileInfo(dir_->filePath("folder")).isDir());
        // Neither Save nor Open makes the missing parent folder on the way.
        QVERIFY(!QFile::exists(dir_->filePath("missing")));
    }

    void endSavesInTheStartFolder() {
        Window w(dir_->path());
        fillState(w);
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        // With another current folder, a save by bare file name would land there. The image has to
        // go to the folder given to the constructor.
        QDir::setCurrent(elsewhere.path());
        emit w.calc->exitRequested();
        // Put back before the checks, because a failing QVERIFY returns at once and would leave
        // later tests in a folder that is being deleted.
        QDir::setCurrent(before);
        const QString file = dir_->filePath("CURVIM.MEM");
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath("CURVIM.MEM")));
        QVERIFY(w.warnings.isEmpty());
        const QByteArray bytes = contents(file);
        QVERIFY(bytes.startsWith("Curvimetry Save File\r\x1b"));
        QVERIFY(
            bytes.contains("Eqn: \xFB"
                           "16"));
    }

    void freshWindowSavesTheStartState() {
        Window w(dir_->path());
        emit w.calc->exitRequested();
        const QByteArray bytes = contents(dir_->filePath("CURVIM.MEM"));
        // Empty input lines and history, and the variable list's two start lines.
        QCOMPARE(bytes.size(), qsizetype(145));
        // The tail is 12 bytes, two carriage returns and then two lines of four characters with
        // one each, and 133 + 12 gives the 145 above. A change to the layout before the texts
        // shifts this offset.
        QCOMPARE(bytes.mid(133), QByteArray("\r\rEQN:\reqn=\r"));
        Window b(dir_->path());
        b.commands->loadAtStart();
        QVERIFY(b.calc->varList().lines() == w.calc->varList().lines());
        QCOMPARE(b.calc->varList().current(), -1);
        QCOMPARE(b.calc->settings().eqnAcc, std::string(" 75"));
        QCOMPARE(b.calc->settings().graphAcc, std::string("55"));
        QVERIFY(!b.calc->settings().radian);
        QCOMPARE(b.range.text(Box::tMax), std::string(" 360"));
        QCOMPARE(b.range.plotRange().GetGraphRange(), (GraphBounds{-10.0f, 10.0f, -10.0f, 10.0f}));
    }

    void failedEndSaveIsTold() {
        // A folder with the image's name makes the write fail without relying on file permissions.
        QDir(dir_->path()).mkdir("CURVIM.MEM");
        Window w(dir_->path());
        emit w.calc->exitRequested();
        // A failed save at the end goes to the warning sink, while the failed load at start below
        // is told in the status bar.
        QCOMPARE(w.warnings.size(), 1);
        QVERIFY(
            w.warnings.front().contains(QDir::toNativeSeparators(dir_->filePath("CURVIM.MEM"))));
        QVERIFY(w.warnings.front().contains("folder"));
        // Reading it at start fails as plainly, and leaves the window in its start state.
        Window b(dir_->path());
        b.commands->loadAtStart();
        QVERIFY2(b.status().startsWith("Could not open memory image: " +
                                       QDir::toNativeSeparators(dir_->filePath("CURVIM.MEM"))),
                 qPrintable(b.status()));
        // The two start lines, EQN: and eqn=, are still there.
        QCOMPARE(b.calc->varList().count(), 2);
    }

    void aboutShowsTheTallStartUpWindow() {
        Window w(dir_->path());
        // The stop flag starts false: only the start-up window's first load is the splash.
        QVERIFY(!w.calc->stopFlag());
        w.calc->modeDialog().aboutButton()->click();
        QVERIFY(w.calc->stopFlag());
        // A QPointer turns null when its object is deleted, which lets the test see that OK really
        // destroyed the window.
        QPointer<StartUp> about = w.commands->aboutBox();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QCOMPARE(about->height(), StartUp::pixels(StartUp::kAboutHeightTwips));
        QVERIFY(about->okButton()->geometry().bottom() < about->height());
        about->okButton()->click();
        // Deferred deletion normally waits for the event loop, which does not run inside this
        // test, so the pending deletes are carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());
        // A second About makes the window afresh.
        w.calc->modeDialog().aboutButton()->click();
        QVERIFY(w.commands->aboutBox());
        QVERIFY(w.commands->aboutBox()->isVisible());
    }

private:
    // Filled by init(); the last folder goes when the test object is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Supplies main() with an application object, which widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowMemoryTest)
#include "WindowMemoryTest.moc"
