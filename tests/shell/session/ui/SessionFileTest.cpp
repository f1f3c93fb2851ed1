// The session file on the main window: files that were not loaded are kept before the next save,
// the status line says what happened to them, and a history longer than an image holds is never
// dropped without a word.
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <random>

#include "calculator/ui/InputLine.h"
#include "grapher/GraphRangeModel.h"
#include "shell/session/MemoryFilePolicy.h"
#include "shell/session/ui/HistoryKeeper.h"
#include "shell/session/ui/SessionCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/SolverPageAdapter.h"
#include "tests/shell/session/ui/TestFiles.h"
#include "tests/shell/ui/WindowControls.h"

using namespace curv;

namespace {

using curv::test::contents;
using curv::test::putFile;
using curv::test::randomBytes;

// One main window with its range model and file commands, as the program puts them together.
struct Window {
    // Both lambdas capture this and read the members when they are called, so a test may set an
    // answer after construction, but the Window has to stay where it was built. Warnings collect
    // in a list, which lets a test count them without any dialog.
    explicit Window(const QString& folder)
        : calc(std::make_unique<Calc>()), commands(new SessionCommands(*calc, range, folder)) {
        attachSolverController(*calc, SolverPageLinks{});
        commands->setFileNameProvider([this](SessionCommands::FileDialogMode) { return answer; });
        commands->setWarningSink([this](const QString& text) { warnings << text; });
        commands->historyKeeper().setFileNameProvider([this] { return historyAnswer; });
    }

    // Declared before calc so that it is built first and destroyed last: the commands are handed a
    // reference to it and go away with the window.
    GraphRangeModel range;
    std::unique_ptr<Calc> calc;
    SessionCommands* commands;  // owned by the window
    QString answer;             // what the memory image dialog gives back
    // Left empty it stands for a cancelled dialog, which the context menu test relies on.
    QString historyAnswer;      // what the history dialog gives back
    QStringList warnings;

    QString status() const { return curv::test::statusBar(*calc)->text(); }
};

// Returns bare names, not paths, so callers put the folder in front again with filePath.
// QDir::Files leaves out folders, and an empty list means that nothing matched.
QStringList namesLike(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files);
}

// A history of about 40,000 characters: more than a block of the image holds.
std::vector<std::string> longHistory() {
    // Each line is 20 fixed characters and 1 to 4 digits: 40,000 + 6,890, and with 2,000 line ends
    // 48,890, well over the 32,767 that the paste test reckons with for one block.
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i)
        lines.push_back("      Add/Sub     : " + std::to_string(i));
    return lines;
}

}  // namespace

// Most tests play a session in one Window, emit exitRequested to save it, and build a second
// Window on the same folder as the next start. The first is often still alive then, so what the
// second shows can only have come through the files.
class SessionFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Replacing the pointer
    // removes the previous folder with its files, so no image or kept copy carries over into the
    // next case.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void foreignImageAtStartIsNotLoadedAndIsKeptOnExit() {
        const QString file = dir_->filePath("CURVIM.MEM");
        const QByteArray noise = randomBytes(2000, 2000);
        QVERIFY(putFile(file, noise));
        Window w(dir_->path());
        w.commands->loadAtStart();
        // Status texts show paths with the platform's separators, so expected texts have to be
        // converted the same way.
        const QString shown = QDir::toNativeSeparators(file);
        QVERIFY2(w.status().startsWith("Could not open memory image: " + shown +
                                       " (it is not a Curvimetry memory image); the next save "
                                       "keeps it as CURVIM.MEM.foreign-"),
                 qPrintable(w.status()));
        // Nothing of it reached the window.
        QVERIFY(!w.calc->settings().showWork);
        // These are values of a fresh window: the variable list holds its two default lines, and a
        // partly applied image would have disturbed them.
        QCOMPARE(w.calc->settings().eqnAcc, std::string("75"));
        QCOMPARE(w.calc->varList().count(), 2);
        // The part after "foreign-" is not known beforehand, so the name is read from the status,
        // where it runs to the end of the text. The load announces the name before any such file
        // exists, and the save has to use that very name.
        const QString keptName = w.status().section(" keeps it as ", 1);

        // The signal does the whole exit save before emit returns, which is why the files can be
        // looked at on the next lines.
        emit w.calc->exitRequested();
        QVERIFY(w.warnings.isEmpty());
        QCOMPARE(contents(dir_->filePath(keptName)), noise);
        QVERIFY(contents(file).startsWith("Curvimetry Save File\r\x1b"));
        // The next start loads the new image without a word.
        Window b(dir_->path());
        // A marker text: if it is still there after the load, the load wrote nothing to the status
        // line.
        b.calc->setStatus("before");
        b.commands->loadAtStart();
        QCOMPARE(b.status(), QString("before"));
    }

    void unreadableImageAtStartIsKeptOnExit() {
        const QString file = dir_->filePath("CURVIM.MEM");
        Window a(dir_->path());
        a.calc->history().assign({"Eqn: 2+2", "Ans: 4", ""}, 1);
        emit a.calc->exitRequested();
        const QByteArray session = contents(file);
        // An image of the untouched start state takes 145 bytes, so a larger one proves that the
        // history lines went in. The last check of this test uses the same number the other way
        // round.
        QVERIFY(session.size() > 145);
        // A QTemporaryDir folder is open to its owner only. Another user needs write permission on
        // the folder, not on the file, to rename the old image and create the new one.
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0) == 0);

        // Root may read a file whatever its mode, so the refusal has to be provoked as an ordinary
        // user. The group is changed first, because once the user id is given up the process may
        // no longer change its group.
        const bool root = ::geteuid() == 0;
        if (root && (::setegid(65534) != 0 || ::seteuid(65534) != 0))
            QSKIP("running as root without a way to become an ordinary user");
        Window w(dir_->path());
        w.commands->loadAtStart();
        const QString status = w.status();
        emit w.calc->exitRequested();
        // The ids come back in the reverse order, user first, since only root may set the group.
        // This stands before the checks because a failed QVERIFY returns at once and would leave
        // later tests running as the other user; qFatal ends the run for the same reason.
        if (root && (::seteuid(0) != 0 || ::setegid(0) != 0)) qFatal("could not become root again");

        QVERIFY2(status.contains("(Permission denied); the next save keeps it as "
                                 "CURVIM.MEM.unreadable-"),
                 qPrintable(status));
        const QString keptName = status.section(" keeps it as ", 1);
        QVERIFY(w.warnings.isEmpty());
        const QString kept = dir_->filePath(keptName);
        // The file could only be moved, not copied, as its bytes were out of reach, so it still
        // has mode 0 and must be opened up before it can be compared.
        QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0600) == 0);
        QCOMPARE(contents(kept), session);
        QCOMPARE(contents(file).size(), qsizetype(145));  // the start state of the new session
    }

    // A header that does not fit its file (one flipped bit is enough) loads nothing, and the
    // file is kept under its dated name before the session is saved over it.
    void damagedHeaderAtStartIsKeptOnExit_data() {
        // Each row overwrites one header field: size bytes at offset receive the low bytes of
        // value. The fields are either 2 or 4 bytes wide.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("value");
        QTest::newRow("negative CalcLen") << 30 << 2 << -1;
        QTest::newRow("negative EqnListLen") << 24 << 2 << -3;
        QTest::newRow("CalcPos past the end") << 32 << 4 << 1000000;
        QTest::newRow("negative CalcPos") << 32 << 4 << -134;
        // The field claims 32,767 bytes in a file of well under 2,000, so the length is a legal
        // positive number and only a comparison with the file size can expose it.
        QTest::newRow("solver block past the end") << 127 << 2 << 32767;
    }

    void damagedHeaderAtStartIsKeptOnExit() {
        QFETCH(int, offset);
        QFETCH(int, size);
        QFETCH(int, value);
        const QString file = dir_->filePath("CURVIM.MEM");
        // 150 lines take 1,240 bytes with their line ends. The image is then long enough to hold
        // each patched offset and has real content that a careless load could pick up.
        std::vector<std::string> lines;
        for (int i = 0; i < 150; ++i)
            lines.push_back("Ans: " + std::to_string(i));
        {
            Window a(dir_->path());
            a.calc->history().assign(lines, -1);
            emit a.calc->exitRequested();
        }
        QByteArray damaged = contents(file);
        QVERIFY(damaged.size() > 1000);
        // Writes the value with its low byte first. The conversion to unsigned makes the shifts
        // well defined for negative values: -3 in two bytes becomes FD FF, and 1000000 in four
        // becomes 40 42 0F 00.
        for (int i = 0; i < size; ++i)
            damaged[offset + i] = char((unsigned(value) >> (8 * i)) & 0xFF);
        QVERIFY(putFile(file, damaged));

        Window w(dir_->path());
        // Taken before the load, so the later comparison shows that not even a part of the 150
        // saved lines was added or put in place of the start history.
        const std::vector<std::string> startHistory = w.calc->history().lines();
        w.commands->loadAtStart();
        QVERIFY2(
            w.status().startsWith("Could not open memory image: " + QDir::toNativeSeparators(file) +
                                  " (it is damaged: its header does not fit the file); the "
                                  "next save keeps it as CURVIM.MEM.unreadable-"),
            qPrintable(w.status()));
        QCOMPARE(w.calc->history().lines(), startHistory);
        // The damaged bytes must survive unchanged under this name, flipped field included, so
        // that the session in them could still be recovered by other means.
        const QString keptName = w.status().section(" keeps it as ", 1);
        emit w.calc->exitRequested();
        QVERIFY(w.warnings.isEmpty());
        QCOMPARE(contents(dir_->filePath(keptName)), damaged);
        QCOMPARE(contents(file).size(), qsizetype(145));  // the start state of the new session
    }

    void userCopiesBesideTheImageOutliveStartAndExit() {
        const QString file = dir_->filePath("CURVIM.MEM");
        {
            Window a(dir_->path());
            a.calc->history().assign({"Eqn: 2+2", "Ans: 4", ""}, -1);
            emit a.calc->exitRequested();
        }
        const QByteArray image = contents(file);
        // Several of these end in six letters, the shape many temporary-file names have. A
        // clean-up that went by that shape alone would delete a user's copy, so the names mix
        // words, random letters and both cases.
        const QStringList copies{"CURVIM.MEM.MyCopy", "CURVIM.MEM.OldOne", "CURVIM.MEM.BackUp",
                                 "CURVIM.MEM.bak",    "CURVIM.MEM.qWzkRb", "CURVIM.MEM.ZyXwVu",
                                 "CURVIM.MEM.abcdef", "CURVIM.MEM.copy-1", "CURVIM.MEM~"};
        for (const QString& name : copies)
            QVERIFY(putFile(dir_->filePath(name), image));
        // What an interrupted save of this program left does go.
        const QString leftover = QString::fromStdString(saveTemporaryName("CURVIM.MEM", 99));
        // Only the first 30 bytes, like a write that stopped part of the way. The name comes from
        // the program's own function, so this file differs from the copies above by its name form
        // as well as its length.
        QVERIFY(putFile(dir_->filePath(leftover), image.left(30)));

        Window w(dir_->path());
        w.commands->loadAtStart();
        // Changes the session, so that the last check can tell a newly written image from the old
        // one left in place.
        w.calc->history().append("Ans: 5");
        emit w.calc->exitRequested();
        QVERIFY(w.warnings.isEmpty());
        for (const QString& name : copies)
            QVERIFY2(contents(dir_->filePath(name)) == image, qPrintable(name));
        // Looked at after both the start and the exit, so either of them may have removed it.
        QVERIFY(!QFileInfo::exists(dir_->filePath(leftover)));
        QVERIFY(contents(file) != image);
    }

    // Each input line takes what the image can hold for it; a paste beyond is cut at once.
    void pasteBeyondWhatTheImageHoldsIsCutAtOnce_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("limit");
        // The solver line shares its block with its list: "\r" + "EQN:\r" + "eqn=\r" by default.
        QTest::newRow("calculator") << int(Calc::CalculatorPage) << 32766;
        // The calculator line gives up one character to the carriage return that ends it in its
        // block: 32766 + 1 = 32767. The equation list may use the full 32767.
        QTest::newRow("equation list") << int(Calc::GraphingPage) << 32767;
        // The list and the line ends take 1 + 5 + 5 = 11 characters, which leaves 32756 for the
        // line itself.
        QTest::newRow("solver") << int(Calc::SolverPage) << 32767 - 11;
    }

    void pasteBeyondWhatTheImageHoldsIsCutAtOnce() {
        QFETCH(int, page);
        QFETCH(int, limit);
        Window w(dir_->path());
        // The solver row's 11 holds only for these two default lines. Should the defaults change,
        // this fails first and points at the number to correct.
        QCOMPARE(w.calc->varList().lines(), (std::vector<std::string>{"EQN:", "eqn="}));
        InputLine& line = w.calc->inputLine(page);
        line.setText("1+");
        // Puts the cursor behind "1+" with nothing selected, so the paste adds to the text and
        // does not replace it.
        line.setSelection(2, 0);
        // Longer than each of the three limits, so every row has to cut.
        QGuiApplication::clipboard()->setText(QString(40000, QLatin1Char('7')));
        QTest::keyClick(line.widget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(int(line.text().size()), limit);
        // What was there stays and the tail of the paste is lost: for the calculator, "1+" and
        // 32,764 sevens.
        QCOMPARE(line.text().substr(0, 3), std::string("1+7"));
        QCOMPARE(w.status(), QString("Cut to %1 characters: the memory image holds no more for "
                                     "this line")
                                 .arg(limit));

        // A line at its limit is saved whole with the rest.
        w.calc->history().assign({"Eqn: 2+2", "Ans: 4", ""}, -1);
        emit w.calc->exitRequested();
        QVERIFY2(w.warnings.isEmpty(), qPrintable(w.warnings.join('|')));
        Window b(dir_->path());
        b.commands->loadAtStart();
        // Compares the full text, so a limit set even one character too high would show up here as
        // a line that does not come back.
        QCOMPARE(b.calc->inputText(page), line.text());
        // A full calculator line leaves no room for history lines in the block.
        if (page != Calc::CalculatorPage)
            QCOMPARE(b.calc->history().lines(),
                     (std::vector<std::string>{"Eqn: 2+2", "Ans: 4", ""}));

        // Typing one more character is refused by the same limit, with the same message.
        w.calc->showStatus("before");
        // The cursor goes to the very end of a line that is already full, where one more key would
        // make it limit + 1.
        line.setSelection(limit, 0);
        QTest::keyClick(line.widget(), Qt::Key_5);
        QCOMPARE(int(line.text().size()), limit);
        QVERIFY(w.status().startsWith("Cut to "));
    }

    // A part that the image still cannot hold (the solver's list grew after its line was full)
    // goes beside the image as text, and everything else is saved.
    void partThatDoesNotFitIsKeptBesideTheImage() {
        const QString file = dir_->filePath("CURVIM.MEM");
        Window w(dir_->path());
        const std::string solverLine(32000, 'x');
        w.calc->setInputText(Calc::SolverPage, solverLine);
        // The line alone would fit. The 200 variables add 1,380 characters and 200 line ends, and
        // 32,000 + 1 + 1,580 = 33,581 is past 32,767.
        std::vector<std::string> vars;
        for (int i = 0; i < 200; ++i)
            vars.push_back("v" + std::to_string(i) + "=" + std::to_string(i));
        w.calc->varList().assign(vars, -1);
        w.calc->history().assign({"Eqn: 2+2", "Ans: 4", ""}, 1);
        w.calc->setInputText(Calc::CalculatorPage, "3*3");

        emit w.calc->exitRequested();
        // Exactly one warning: the other parts fitted and must not be reported.
        QCOMPARE(w.warnings.size(), 1);
        QVERIFY2(w.warnings[0].startsWith(
                     "The solver page did not fit the memory image and is "
                     "kept in " +
                     QDir::toNativeSeparators(dir_->filePath("CURVIM.MEM.solver-page-"))),
                 qPrintable(w.warnings[0]));
        const QStringList kept = namesLike(dir_->path(), "CURVIM.MEM.solver-page-*.txt");
        QCOMPARE(kept.size(), 1);
        // The text file has the input line first, then the variables in list order, each ended by
        // a newline and not by the carriage return used in the image.
        QByteArray expected = QByteArray::fromStdString(solverLine) + '\n';
        for (const auto& v : vars)
            expected += QByteArray::fromStdString(v) + '\n';
        QCOMPARE(contents(dir_->filePath(kept[0])), expected);

        // The rest of the session is in the image.
        Window b(dir_->path());
        b.commands->loadAtStart();
        QCOMPARE(b.calc->inputText(Calc::CalculatorPage), std::string("3*3"));
        QCOMPARE(b.calc->history().lines(), (std::vector<std::string>{"Eqn: 2+2", "Ans: 4", ""}));
        QCOMPARE(b.calc->history().current(), 1);
        // The part that did not fit is left out as a whole. A shortened equation would look valid
        // in the next session and be wrong.
        QCOMPARE(b.calc->inputText(Calc::SolverPage), std::string());
        QVERIFY(contents(file).size() < 200);

        // The Save button says the same on the status line.
        w.answer = dir_->filePath("other.mem");
        // Saving at exit left the window's own solver page as it was, so the same overflow happens
        // again. The kept file takes its prefix from the image's name, here other.mem.
        test::control<QAbstractButton>(*w.calc, QStringLiteral("SaveMemory"))->click();
        QVERIFY2(w.status().contains("; the solver page did not fit the memory image and is kept "
                                     "in "),
                 qPrintable(w.status()));
        QCOMPARE(namesLike(dir_->path(), "other.mem.solver-page-*.txt").size(), 1);
    }

    void calculatorLineTooLongIsKeptBesideTheImage() {
        Window w(dir_->path());
        // One character more than the 32,766 that fit beside the line's carriage return.
        const std::string calcLine(32767, '9');  // set by the program, not typed: not cut
        w.calc->setInputText(Calc::CalculatorPage, calcLine);
        QCOMPARE(w.calc->inputText(Calc::CalculatorPage), calcLine);
        w.calc->setInputText(Calc::SolverPage, "x^2=4");
        w.calc->history().assign({"Eqn: 2+2", "Ans: 4", ""}, -1);
        emit w.calc->exitRequested();
        QCOMPARE(w.warnings.size(), 1);
        QVERIFY2(w.warnings[0].startsWith("The calculator input line did not fit the memory image"),
                 qPrintable(w.warnings[0]));
        const QStringList kept = namesLike(dir_->path(), "CURVIM.MEM.calculator-line-*.txt");
        QCOMPARE(kept.size(), 1);
        QCOMPARE(contents(dir_->filePath(kept[0])), QByteArray::fromStdString(calcLine + "\n"));
        Window b(dir_->path());
        b.commands->loadAtStart();
        QCOMPARE(b.calc->inputText(Calc::CalculatorPage), std::string());
        QCOMPARE(b.calc->inputText(Calc::SolverPage), std::string("x^2=4"));
        // The history shares its block with the calculator line. Leaving that line out frees the
        // block, so the history lines are saved even though the full line would have left them no
        // room.
        QCOMPARE(b.calc->history().lines(), (std::vector<std::string>{"Eqn: 2+2", "Ans: 4", ""}));
    }

    void saveOverAForeignFileSaysWhereItWent() {
        const QString file = dir_->filePath("notes.mem");
        QVERIFY(putFile(file, "my notes, not an image"));
        Window w(dir_->path());
        w.answer = file;
        curv::test::control<QAbstractButton>(*w.calc, "OpenMemory")->click();
        QVERIFY2(w.status().contains("(it is not a Curvimetry memory image)"),
                 qPrintable(w.status()));
        curv::test::control<QAbstractButton>(*w.calc, "SaveMemory")->click();
        const QString prefix = "Saved memory image to: " + QDir::toNativeSeparators(file) +
                               "; the file that was there is now ";
        QVERIFY2(w.status().startsWith(prefix), qPrintable(w.status()));
        // Here the status gives a full path, unlike the message at the start, so the rest of the
        // text can be opened as it stands.
        const QString kept = w.status().mid(prefix.size());
        QCOMPARE(contents(kept), QByteArray("my notes, not an image"));
        QVERIFY(QFileInfo(kept).fileName().startsWith("notes.mem.foreign-"));
        // Kept once: a second save writes over the program's own image.
        curv::test::control<QAbstractButton>(*w.calc, "SaveMemory")->click();
        QCOMPARE(w.status(), "Saved memory image to: " + QDir::toNativeSeparators(file));
        // The pattern needs a dot after "mem", so the image itself is not counted. The one match
        // is the kept file, and a working file left behind by either save would make it two.
        QCOMPARE(namesLike(dir_->path(), "notes.mem.*").size(), 1);
    }

    void namedPipeAtStartIsNotWaitedOn() {
        const QString file = dir_->filePath("CURVIM.MEM");
        // An ordinary open of a pipe for reading waits until someone opens it for writing, and
        // nobody does here.
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        const QString pipeArgument = dir_->filePath("given.mem");
        QVERIFY(::mkfifo(QFile::encodeName(pipeArgument).constData(), 0600) == 0);
        Window w(dir_->path());
        // Both would block for good if they opened the pipe the ordinary way.
        w.commands->loadAtStart();
        // The text is compared in full: no promise to keep the file follows the reason, unlike for
        // foreign or damaged images.
        QCOMPARE(w.status(), "Could not open memory image: " + QDir::toNativeSeparators(file) +
                                 " (it is a named pipe, not a regular file)");
        w.commands->openFile(pipeArgument);
        QCOMPARE(w.status(),
                 "Could not open memory image: " + QDir::toNativeSeparators(pipeArgument) +
                     " (it is a named pipe, not a regular file)");
        emit w.calc->exitRequested();
        QCOMPARE(w.warnings.size(), 1);
        QVERIFY(w.warnings.front().contains("it is a named pipe"));
        // lstat looks at the directory entry without opening the pipe. It must still be a pipe,
        // which shows that the refused save did not put an image in its place.
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // ---- the history past the image's limit ----

    void statusWarnsOnceWhenTheHistoryOutgrowsTheImage() {
        Window w(dir_->path());
        History& h = w.calc->history();
        h.assign({"Eqn: 1", "Ans: 1", ""}, -1);
        // The length check runs from the event loop, not inside the history change, so events must
        // be processed before warned() says anything about the new lines.
        QCoreApplication::processEvents();
        QVERIFY(!w.commands->historyKeeper().warned());
        for (const auto& line : longHistory())
            h.append(line);
        // Set before the events run, so the warning has to come later and replace it, as it would
        // after a command that ends with its own status text.
        w.calc->setStatus("Done");
        QCoreApplication::processEvents();
        QVERIFY(w.commands->historyKeeper().warned());
        QCOMPARE(w.status(), QString("History too long for the memory image: Exit keeps all of "
                                     "it in a text file beside CURVIM.MEM; right-click the "
                                     "history to save it"));
        // Only the first time.
        w.calc->setStatus("Done");
        h.append("Ans: 5");
        QCoreApplication::processEvents();
        QCOMPARE(w.status(), QString("Done"));
        // Cleared and grown again: told again.
        h.clear();
        // An empty history fits again, and that resets the warned state. Without this step the
        // second overflow would stay silent.
        QCoreApplication::processEvents();
        QVERIFY(!w.commands->historyKeeper().warned());
        h.assign(longHistory(), -1);
        QCoreApplication::processEvents();
        QVERIFY(w.status().startsWith("History too long"));
    }

    void warningWaitsForTheEndOfABusyComputation() {
        Window w(dir_->path());
        // Stands in for a running solve. The history is already too long while it lasts, yet
        // processing events must not bring the warning.
        w.calc->workHost().DisableSolver();
        w.calc->history().assign(longHistory(), -1);
        QCoreApplication::processEvents();
        QVERIFY(!w.commands->historyKeeper().warned());
        w.calc->workHost().EnableSolver();
        w.calc->setStatus("Done");
        w.calc->history().append("x =:  1");  // the solve's last lines come after its busy state
        QCoreApplication::processEvents();
        QVERIFY(w.commands->historyKeeper().warned());
    }

    void historyContextMenuSavesTheWholeHistoryAsText() {
        Window w(dir_->path());
        QListView* list = w.calc->textWindow();
        // With this policy Qt builds the context menu from the widget's own actions, so triggering
        // the action does what choosing the menu entry does, with no menu to open.
        QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(list->actions().size(), 1);
        QAction* save = list->actions().front();
        QCOMPARE(save->text(), QString::fromUtf8("Save history as\u2026"));
        // The variable list has no such command.
        for (const QAction* action : curv::test::control<QListView>(*w.calc, "VarList")->actions())
            QVERIFY(action->text() != save->text());

        std::vector<std::string> lines = longHistory();
        // The literal is split because a hex escape takes in every hex digit that follows: "\xFB2"
        // would be read as one number. In the text file the byte FB becomes the three UTF-8 bytes
        // E2 88 9A, the square root sign.
        lines.push_back(
            "Eqn: \xFB"
            "2");
        w.calc->history().assign(lines, 3);
        w.historyAnswer = dir_->filePath("all.txt");
        save->trigger();
        const QByteArray text = contents(w.historyAnswer);
        QCOMPARE(text.count('\n'), qsizetype(lines.size()));
        QVERIFY(text.startsWith("      Add/Sub     : 0\n"));
        QVERIFY(
            text.endsWith("Eqn: \xE2\x88\x9A"
                          "2\n"));
        QCOMPARE(w.status(),
                 "Saved the history (2001 lines) to: " + QDir::toNativeSeparators(w.historyAnswer));
        // Saving as text only reads the history: the selected line stays selected.
        QCOMPARE(w.calc->history().current(), 3);

        // Cancelled: nothing happens; a name that cannot be written: the status says why.
        w.calc->setStatus("Done");
        w.historyAnswer.clear();
        save->trigger();
        QCOMPARE(w.status(), QString("Done"));
        // A folder cannot be written as a file, which gives a failure that does not depend on
        // permissions and so works for root too.
        w.historyAnswer = dir_->path();
        save->trigger();
        QCOMPARE(w.status(), "Could not save the history: " +
                                 QDir::toNativeSeparators(dir_->path()) + " (it is a folder)");
    }

    void exitKeepsTheWholeHistoryAndTheNextStartSaysWhere() {
        Window w(dir_->path());
        std::vector<std::string> lines = longHistory();
        w.calc->history().assign(lines, -1);
        emit w.calc->exitRequested();
        QVERIFY(w.warnings.isEmpty());
        const QStringList kept = namesLike(dir_->path(), "CURVIM.MEM.history-*.txt");
        QCOMPARE(kept.size(), 1);
        const QString keptFile = dir_->filePath(kept.front());
        QCOMPARE(contents(keptFile).count('\n'), qsizetype(lines.size()));

        Window b(dir_->path());
        b.commands->loadAtStart();
        QCOMPARE(b.status(),
                 "The history was longer than the memory image holds: all of it is in " +
                     QDir::toNativeSeparators(keptFile));
        // The image holds the newest lines.
        QCOMPARE(b.calc->history().lines().back(), lines.back());
        // Counted as the stress tests count, 1,323 of the 2,000 lines fit: 1,000 lines of 25 bytes
        // take 25,000 of the 32,766 left beside an empty input line, and 323 lines of 24 bytes go
        // into the rest.
        QVERIFY(b.calc->history().count() < int(lines.size()));

        // A session whose history fits saves no text, and the start after it says nothing.
        b.calc->history().assign({"short"}, -1);
        emit b.calc->exitRequested();
        // Still one: the text kept by the first exit is neither removed nor joined by another.
        QCOMPARE(namesLike(dir_->path(), "CURVIM.MEM.history-*.txt").size(), 1);
        Window c(dir_->path());
        c.calc->setStatus("before");
        c.commands->loadAtStart();
        // The old history text still lies in the folder, so its mere presence must not bring the
        // message back once a session that fits has been saved.
        QCOMPARE(c.status(), QString("before"));
        QCOMPARE(c.calc->history().lines(), std::vector<std::string>{"short"});
    }

private:
    // Owns the folder that all windows of one test share; each init replaces it.
    std::unique_ptr<QTemporaryDir> dir_;
};

// The tests create widgets and send key events, so they need the application object that this
// macro sets up before running them.
QTEST_MAIN(SessionFileTest)
#include "SessionFileTest.moc"
