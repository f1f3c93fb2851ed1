// Two windows on one folder: the second is told that CURVIM.MEM is in use, and no save goes over
// a file that changed since the window read or wrote it without asking first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "grapher/GraphRangeModel.h"
#include "shell/session/MemoryImage.h"
#include "shell/session/MemoryState.h"
#include "shell/session/ui/ChangedFileDialog.h"
#include "shell/session/ui/HistoryKeeper.h"
#include "shell/session/ui/SessionCommands.h"
#include "shell/session/ui/SessionLock.h"
#include "shell/ui/Calc.h"
#include "shell/ui/SolverPageAdapter.h"
#include "tests/shell/session/ui/TestFiles.h"
#include "tests/shell/ui/WindowControls.h"

using namespace curv;

// Lets the two enums travel in a QVariant, which QTest::addColumn and QFETCH need for the data
// tables below. The macro specialises a Qt template, so it has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(curv::ChangedFileAnswer)
Q_DECLARE_METATYPE(curv::SaveMoment)

namespace {

using curv::test::contents;
using curv::test::putFile;

// One main window with its range model and file commands, as the program puts them together;
// its dialogs answer from lists, its questions are recorded.
struct Window {
    // The callbacks set here capture this, so a Window has to stay where it was built: moving one
    // would leave them pointing at the old object.
    explicit Window(const QString& folder)
        : calc(std::make_unique<Calc>()), commands(new SessionCommands(*calc, range, folder)) {
        attachSolverController(*calc, SolverPageLinks{});
        // Stands in for the file dialog: each call uses up the front of names, and an empty list
        // gives an empty name, which is how a cancelled dialog looks to the commands. A test must
        // therefore queue names in the order the dialogs will come up.
        commands->setFileNameProvider([this](SessionCommands::FileDialogMode) {
            ++fileDialogs;
            return names.isEmpty() ? QString() : names.takeFirst();
        });
        commands->setWarningSink([this](const QString& text) { warnings << text; });
        // Keeps a copy of each question for the test to inspect later and gives back the current
        // answer, the same one each time until the test sets another.
        commands->setChangedFileChooser([this](const ChangedFileQuestion& q) {
            questions.push_back(q);
            return answer;
        });
    }

    QString status() const { return curv::test::statusBar(*calc)->text(); }
    // The bytes a save of this window's session writes.
    QByteArray sessionBytes() const {
        // Captures the state at the moment of the call and builds the image in memory, without
        // touching the disk. Tests compare this with a file's contents, so it must be called while
        // the session is still as it was when saved. The QByteArray makes its own copy, since w
        // ends with the function.
        const MemoryWriteResult w =
            writeMemoryImage(imageFromState(commands->memory().captureState()));
        return QByteArray(reinterpret_cast<const char*>(w.bytes.data()),
                          static_cast<qsizetype>(w.bytes.size()));
    }

    // Declared before calc on purpose: members are destroyed in reverse order, so the range model
    // outlives the window and the commands that refer to it.
    GraphRangeModel range;
    std::unique_ptr<Calc> calc;
    // Deleted along with calc, so it must not be deleted here or used after calc is gone.
    SessionCommands* commands;  // owned by the window
    QStringList names;          // what the file dialog gives back, in turn
    int fileDialogs = 0;
    ChangedFileAnswer answer = ChangedFileAnswer::Cancel;
    std::vector<ChangedFileQuestion> questions;
    QStringList warnings;
};

// Hidden and system files are included so that a leftover file of any such kind shows up when a
// test compares the folder before and after a save.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Sets a file's modification time back by the given seconds.
bool age(const QString& file, int seconds) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return false;
    // utimensat sets both times at once, so the access time is passed back unchanged and the
    // modification time alone is moved. With seconds = 3600 the file looks as if it was last
    // written an hour earlier than it was; its bytes stay the same.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec -= seconds;
    return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
}

// Age in whole seconds by the modification time, the value that age() moves back and that renewing
// a lock brings up to date.
qint64 secondsOld(const QString& file) {
    return QFileInfo(file).lastModified().secsTo(QDateTime::currentDateTime());
}

// The other program with the lock: started, and "locked" read from it.
struct Holder {
    QProcess process;
    // Returns true once the helper has reported that it owns the lock, so a test can go on without
    // a race. A helper that does not start, stays silent for ten seconds or answers "busy" gives
    // false. In "crash" mode the answer is still printed before the process ends.
    bool start(const QString& image, const char* mode) {
        process.start(QStringLiteral(SESSION_LOCK_HOLDER), {image, QString::fromLatin1(mode)});
        if (!process.waitForStarted(10000) || !process.waitForReadyRead(10000)) return false;
        return process.readAll().trimmed() == "locked";
    }
    ~Holder() {
        if (process.state() != QProcess::NotRunning) {
            // Closing the helper's standard input makes its read() return 0, so it leaves its loop
            // and returns from main, where the destructor of its lock runs. A helper in "crash"
            // mode that has already been waited for skips this.
            process.closeWriteChannel();
            process.waitForFinished(10000);
        }
    }
};

}  // namespace

class TwoWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so every case starts in a
    // new, empty folder. Replacing dir_ deletes the folder of the case before.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        file_ = dir_->filePath("CURVIM.MEM");
        // Must match the name SessionLock gives its lock file, because the tests check, age and
        // create that file directly.
        lockFile_ = file_ + ".curvimetry-lock";
    }

    void secondWindowIsToldTheFileIsInUse() {
        Window a(dir_->path());
        // A marker text: if it is still there after loadAtStart(), the load put nothing in the
        // status line.
        a.calc->setStatus("before");
        a.commands->loadAtStart();
        QCOMPARE(a.status(), QString("before"));  // the first window hears nothing of it
        QVERIFY(a.commands->sessionLock().held());
        QVERIFY(QFileInfo::exists(lockFile_));

        Window b(dir_->path());
        b.commands->loadAtStart();
        // Both windows live in this test process, so the process named in the notice is our own.
        // The lock must therefore tell holders apart even when they share a process id.
        QCOMPARE(b.status(), QString("CURVIM.MEM is in use by another window (process %1): saves "
                                     "ask before overwriting")
                                 .arg(::getpid()));
        QVERIFY(!b.commands->sessionLock().held());

        // The first window's end gives the lock up; the second takes it at its next try, and a
        // third window is told of the second.
        emit a.calc->exitRequested();
        // The Window object a still exists here; it is the exit request, not the destructor, that
        // has to remove the lock file.
        QVERIFY(!QFileInfo::exists(lockFile_));
        a.commands->sessionLock().tick();  // no longer wanted once given up
        QVERIFY(!a.commands->sessionLock().held());
        // Calling tick() directly makes the retry happen now, so the test does not have to wait
        // for it.
        b.commands->sessionLock().tick();
        QVERIFY(b.commands->sessionLock().held());
        Window c(dir_->path());
        c.commands->loadAtStart();
        QVERIFY2(c.status().startsWith("CURVIM.MEM is in use by another window"),
                 qPrintable(c.status()));
        // With the second gone too, a window started then hears nothing.
        emit b.calc->exitRequested();
        Window d(dir_->path());
        d.calc->setStatus("before");
        d.commands->loadAtStart();
        QCOMPARE(d.status(), QString("before"));
        QVERIFY(d.commands->sessionLock().held());
    }

    void inUseNoticeFollowsALoadFailure() {
        // 300 letters x are not a memory image, so loading fails in both windows. The second has
        // two things to say in one status line: the load error has to come first, with the notice
        // joined on after "; ".
        QVERIFY(putFile(file_, QByteArray(300, 'x')));
        Window a(dir_->path());
        a.commands->loadAtStart();
        Window b(dir_->path());
        b.commands->loadAtStart();
        QVERIFY2(b.status().startsWith("Could not open memory image: "), qPrintable(b.status()));
        QVERIFY2(b.status().contains("; CURVIM.MEM is in use by another window (process "),
                 qPrintable(b.status()));
    }

    void lockOfAnotherProgramIsSeen() {
        Holder holder;
        // The helper is a separate process, so here the number in the notice must be the child's
        // and not our own, unlike in the tests with two windows in one process.
        QVERIFY(holder.start(file_, "hold"));
        Window w(dir_->path());
        w.commands->loadAtStart();
        QVERIFY2(w.status().startsWith(QString("CURVIM.MEM is in use by another window (process "
                                               "%1)")
                                           .arg(holder.process.processId())),
                 qPrintable(w.status()));
        QVERIFY(!w.commands->sessionLock().held());
    }

    void liveHolderKeepsAnOldLock() {
        // The holder is alive: however old its lock file, it is not taken from it.
        Holder holder;
        QVERIFY(holder.start(file_, "hold"));
        // 7 * 24 * 3600 is 604800 seconds, one week. Age alone must not cost a running process its
        // lock.
        QVERIFY(age(lockFile_, 7 * 24 * 3600));
        SessionLock lock(file_);
        QVERIFY(!lock.acquire());
        // After a refused acquire(), holder() tells who has the lock. It can be empty, so it is
        // checked before it is dereferenced.
        QVERIFY(lock.holder());
        QCOMPARE(lock.holder()->pid, holder.process.processId());
    }

    void lockOfACrashedWindowIsTakenOver() {
        Holder holder;
        QVERIFY(holder.start(file_, "crash"));
        // Waiting also collects the ended child. Until that is done its process id still exists in
        // the system, and a check for a living process could take the holder for alive.
        QVERIFY(holder.process.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(lockFile_));  // left behind, naming a process that is gone
        Window w(dir_->path());
        w.calc->setStatus("before");
        w.commands->loadAtStart();
        QCOMPARE(w.status(), QString("before"));
        QVERIFY(w.commands->sessionLock().held());
    }

    void lockFileNotRenewedIsStale() {
        // A lock file that names no process this machine can check (here: none at all) counts
        // until it is older than the stale time.
        QVERIFY(putFile(lockFile_, QByteArray()));
        // An empty lock file gives no process to check, so its age has to decide. It was written
        // just now and still counts, which makes this attempt fail.
        SessionLock fresh(file_);
        QVERIFY(!fresh.acquire());
        // Taken from the class so that the test follows a change of the stale time. The 60 seconds
        // added below put the file clearly past the limit, whatever rounding does.
        const int staleSeconds =
            static_cast<int>(std::chrono::seconds(SessionLock::kStaleAfter).count());
        QVERIFY(age(lockFile_, staleSeconds + 60));
        SessionLock late(file_);
        QVERIFY(late.acquire());
    }

    void holderRenewsItsLock() {
        SessionLock lock(file_);
        QVERIFY(lock.acquire());
        QVERIFY(age(lockFile_, 3600));
        // The file was aged by 3600 seconds; one second less is accepted to allow for rounding.
        // This shows that the file really looked old before renew() brings it below a minute.
        QVERIFY(secondsOld(lockFile_) >= 3599);
        lock.renew();
        QVERIFY(secondsOld(lockFile_) < 60);
        lock.release();
        QVERIFY(!QFileInfo::exists(lockFile_));
    }

    // A save after another window saved: the question, and what each answer leaves on disk.
    void saveOverAChangedFile_data() {
        QTest::addColumn<SaveMoment>("moment");
        QTest::addColumn<ChangedFileAnswer>("answer");
        QTest::addColumn<bool>("saveAsName");  // the file dialog gives a name after Save As
        QTest::addColumn<QString>("where");    // "here", "beside", "other" or "nowhere"
        // The values are streamed in the order of the addColumn calls above and must have exactly
        // those types, hence the conversion of where to QString.
        const auto row = [](const char* name, SaveMoment m, ChangedFileAnswer a, bool n,
                            const char* where) {
            QTest::newRow(name) << m << a << n << QString(where);
        };
        using A = ChangedFileAnswer;
        const SaveMoment save = SaveMoment::Command;
        const SaveMoment exit = SaveMoment::Exit;
        // The same answer can end differently by moment. Cancelling, or leaving the Save As dialog
        // without a name, writes nothing during a save command, as the window stays open with its
        // session. At exit both lead to "beside", since the session would otherwise be lost.
        row("save overwrite", save, A::Overwrite, false, "here");
        row("save keep both", save, A::KeepBoth, false, "beside");
        row("save as other name", save, A::SaveAs, true, "other");
        row("save as cancelled", save, A::SaveAs, false, "nowhere");
        row("save cancel", save, A::Cancel, false, "nowhere");
        row("exit overwrite", exit, A::Overwrite, false, "here");
        row("exit keep both", exit, A::KeepBoth, false, "beside");
        row("exit save as other name", exit, A::SaveAs, true, "other");
        row("exit save as cancelled", exit, A::SaveAs, false, "beside");
        row("exit question closed", exit, A::Cancel, false, "beside");
    }

    void saveOverAChangedFile() {
        QFETCH(SaveMoment, moment);
        QFETCH(ChangedFileAnswer, answer);
        QFETCH(bool, saveAsName);
        QFETCH(QString, where);

        // The order matters: a loads first and so knows the file as it was before b writes it. The
        // two histories differ, so the two sessions give different bytes.
        Window a(dir_->path());
        a.commands->loadAtStart();
        a.calc->history().assign({"Eqn: 1+1", "Ans: 2", ""}, 1);
        Window b(dir_->path());
        b.commands->loadAtStart();
        b.calc->history().assign({"Eqn: 7*6", "Ans: 42", ""}, 0);
        emit b.calc->exitRequested();  // b saves while a still runs
        QVERIFY(b.questions.empty());  // nothing had changed under b
        const QByteArray theirs = contents(file_);
        QCOMPARE(theirs, b.sessionBytes());
        const QByteArray ours = a.sessionBytes();
        // Without this difference the checks below could not tell an overwritten file from one
        // left alone.
        QVERIFY(ours != theirs);

        const QString other = dir_->filePath("other.mem");
        a.answer = answer;
        // The save command asks for a file name first, while exit goes straight to the window's
        // own file. So "save as other name" queues file_ and then other, "exit save as other name"
        // queues other alone, and "save as cancelled" has file_ alone, so its second dialog gets
        // an empty name.
        if (moment == SaveMoment::Command) a.names << file_;
        if (saveAsName) a.names << other;
        // Taken after b has saved and gone, so what is new later comes from a's save.
        const QStringList before = filesIn(dir_->path());
        if (moment == SaveMoment::Command)
            a.commands->saveMemory();
        else
            emit a.calc->exitRequested();

        QCOMPARE(a.questions.size(), std::size_t(1));
        const ChangedFileQuestion& q = a.questions.front();
        QCOMPARE(q.fileName, file_);
        QCOMPARE(q.change, DiskChange::Changed);
        QCOMPARE(q.moment, moment);
        QCOMPARE(QFileInfo(q.besideName).absolutePath(), QFileInfo(file_).absolutePath());
        // The name is CURVIM, eight digits and four digits, as in CURVIM-20270102-0231.MEM. The
        // digits depend on when the test runs, so the form is checked and not the value.
        QVERIFY2(QFileInfo(q.besideName)
                     .fileName()
                     .contains(QRegularExpression("^CURVIM-\\d{8}-\\d{4}\\.MEM$")),
                 qPrintable(q.besideName));
        // The name offered must have been free before the save, or keeping both would replace some
        // other file.
        QVERIFY(!before.contains(QFileInfo(q.besideName).fileName()));

        // What remains after taking out the earlier names is what the save created. Files that
        // disappeared do not show here, so the lock file given up at exit does not disturb the
        // comparison.
        QStringList added = filesIn(dir_->path());
        for (const QString& f : before)
            added.removeOne(f);
        if (where == "here") {
            QCOMPARE(contents(file_), ours);
            QVERIFY(added.isEmpty());
        } else if (where == "beside") {
            // Keeping both means that the other window's bytes stay under the usual name, that
            // exactly one file is added, and that it is the one the question named.
            QCOMPARE(contents(file_), theirs);
            QCOMPARE(added, QStringList{QFileInfo(q.besideName).fileName()});
            QCOMPARE(contents(q.besideName), ours);
        } else if (where == "other") {
            QCOMPARE(contents(file_), theirs);
            QCOMPARE(added, QStringList{"other.mem"});
            QCOMPARE(contents(other), ours);
        } else {
            QCOMPARE(contents(file_), theirs);
            QVERIFY(added.isEmpty());
        }
        // The status line is checked for the save command alone; after an exit request the files
        // on disk are the result that counts.
        if (moment == SaveMoment::Command) {
            if (where == "nowhere")
                QCOMPARE(a.status(), QString("Not saved: %1 changed on disk since this window "
                                             "loaded or saved it")
                                         .arg("CURVIM.MEM"));
            else if (where == "beside")
                QCOMPARE(a.status(),
                         QString("Saved memory image to: %1; %2 had changed and is left as it is")
                             .arg(QDir::toNativeSeparators(q.besideName), "CURVIM.MEM"));
            else if (where == "other")
                QCOMPARE(a.status(), "Saved memory image to: " + QDir::toNativeSeparators(other));
            else
                QCOMPARE(a.status(), "Saved memory image to: " + QDir::toNativeSeparators(file_));
        }
        // Neither a question nor a cancelled save is a failure, so no warning may appear in any
        // row.
        QVERIFY(a.warnings.isEmpty());
    }

    void failedSaveAsAtTheEndKeepsBoth() {
        // The name chosen after "Save As" cannot be written; the window is going, so the session
        // goes beside the changed file and the warning says both.
        Window a(dir_->path());
        a.commands->loadAtStart();
        const QByteArray theirs("changed by someone else");
        QVERIFY(putFile(file_, theirs));
        // The folder does not exist, so opening the file for writing fails and the system's "No
        // such file or directory" ends up in the warning.
        const QString nowhere = dir_->filePath("no such folder/other.mem");
        a.answer = ChangedFileAnswer::SaveAs;
        a.names << nowhere;
        emit a.calc->exitRequested();
        QCOMPARE(a.questions.size(), std::size_t(1));
        const QString beside = a.questions.front().besideName;
        QCOMPARE(contents(file_), theirs);
        // Even though Save As failed, the session must be found under the name the question had
        // offered.
        QCOMPARE(contents(beside), a.sessionBytes());
        QCOMPARE(a.warnings.size(), 1);
        QCOMPARE(a.warnings.front(),
                 QString("Could not save memory image: %1 (No such file or directory); this "
                         "session is in %2")
                     .arg(QDir::toNativeSeparators(nowhere), QDir::toNativeSeparators(beside)));
    }

    void overwriteIsRememberedAndNotAskedAgain() {
        Window a(dir_->path());
        a.commands->loadAtStart();
        QVERIFY(putFile(file_, QByteArray("changed by someone else")));
        a.answer = ChangedFileAnswer::Overwrite;
        // One name for each of the two save commands. The first asks and overwrites; from then on
        // the window knows the file by what it wrote itself, so neither the second save nor the
        // exit asks again.
        a.names << file_ << file_;
        a.commands->saveMemory();
        a.commands->saveMemory();
        QCOMPARE(a.questions.size(), std::size_t(1));
        emit a.calc->exitRequested();
        QCOMPARE(a.questions.size(), std::size_t(1));
        QCOMPARE(contents(file_), a.sessionBytes());
    }

    void keepBothAsksAgainNextTime() {
        // The file is still not the one this window knows: the next save asks again, and a
        // second copy beside it takes the next free name.
        Window a(dir_->path());
        a.commands->loadAtStart();
        const QByteArray theirs("changed by someone else");
        QVERIFY(putFile(file_, theirs));
        a.answer = ChangedFileAnswer::KeepBoth;
        // One name is enough: the first save is a command and opens the file dialog, the second
        // comes from the exit request and does not.
        a.names << file_;
        a.commands->saveMemory();
        emit a.calc->exitRequested();
        QCOMPARE(a.questions.size(), std::size_t(2));
        QCOMPARE(contents(file_), theirs);
        const QStringList kept = QDir(dir_->path()).entryList({"CURVIM-*.MEM"}, QDir::Files);
        // Both saves can fall in the same minute and so want the same dated name. Two files here
        // prove that the second did not replace the first.
        QCOMPARE(kept.size(), 2);
        for (const QString& k : kept)
            QCOMPARE(contents(dir_->filePath(k)), a.sessionBytes());
    }

    void noChangeNoQuestion_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("own save") << "own save";
        QTest::newRow("touched") << "touched";
        QTest::newRow("same bytes written again") << "same bytes";
    }

    void noChangeNoQuestion() {
        QFETCH(QString, between);
        Window a(dir_->path());
        a.commands->loadAtStart();
        // Changes the session after loading, so the final comparison shows that the exit save
        // really wrote the new state.
        a.calc->history().assign({"Eqn: 3+3", "Ans: 6", ""}, -1);
        if (between == "own save") {
            a.names << file_;
            a.commands->saveMemory();
        } else if (between == "touched") {
            // The time differs but the bytes do not, so a check that went by modification time
            // alone would ask here without need.
            QVERIFY(age(file_, 100));
        } else if (between == "same bytes") {
            const QByteArray bytes = contents(file_);
            // Removing the file first makes the next line create a new one, so the case also
            // covers a file that was replaced by an identical one.
            QVERIFY(QFile::remove(file_));
            QVERIFY(putFile(file_, bytes));
        }
        emit a.calc->exitRequested();
        QVERIFY(a.questions.empty());
        QCOMPARE(contents(file_), a.sessionBytes());
        // No dated copy may appear beside the file either; a copy would mean that the save took
        // the file for changed.
        QCOMPARE(QDir(dir_->path()).entryList({"CURVIM-*"}, QDir::Files), QStringList());
    }

    void vanishedFileIsAskedAbout() {
        Window a(dir_->path());
        a.commands->loadAtStart();
        // The rename succeeds only if CURVIM.MEM exists by now. The folder began empty, so
        // loadAtStart() has to have created it.
        QVERIFY(QFile::rename(file_, dir_->filePath("moved.mem")));
        a.answer = ChangedFileAnswer::Overwrite;
        emit a.calc->exitRequested();
        QCOMPARE(a.questions.size(), std::size_t(1));
        // A missing file is reported apart from a changed one, and Overwrite then has to create it
        // again under its old name.
        QCOMPARE(a.questions.front().change, DiskChange::Vanished);
        QCOMPARE(contents(file_), a.sessionBytes());
    }

    void openedFileThatChangedIsAskedAbout() {
        // Save to a file the window opened: the same check as for CURVIM.MEM.
        const QString work = dir_->filePath("work.mem");
        Window a(dir_->path());
        a.commands->openFile(work);
        QVERIFY(putFile(work, QByteArray("someone else's")));
        a.answer = ChangedFileAnswer::Cancel;
        a.names << work;
        // The answer is Cancel, so although the dialog gave the file's own name, the other
        // program's bytes must remain.
        a.commands->saveMemory();
        QCOMPARE(a.questions.size(), std::size_t(1));
        QCOMPARE(contents(work), QByteArray("someone else's"));
    }

    void fileNeverSeenIsNotAskedAbout() {
        // A name the window never read or wrote: the save dialog's own question about replacing
        // a file is the one asked.
        const QString work = dir_->filePath("work.mem");
        // Written before the window exists and never opened by it, so the window has no earlier
        // state to compare with and saves straight over it.
        QVERIFY(putFile(work, QByteArray("old")));
        Window a(dir_->path());
        a.names << work;
        a.commands->saveMemory();
        QVERIFY(a.questions.empty());
        QCOMPARE(contents(work), a.sessionBytes());
    }

    void questionDialogAnswers_data() {
        QTest::addColumn<SaveMoment>("moment");
        // The object name of the button to press; an empty string means that the dialog is closed
        // without pressing one.
        QTest::addColumn<QString>("button");
        QTest::addColumn<ChangedFileAnswer>("answer");
        const SaveMoment save = SaveMoment::Command;
        const SaveMoment exit = SaveMoment::Exit;
        QTest::newRow("save overwrite") << save << "overwrite" << ChangedFileAnswer::Overwrite;
        QTest::newRow("save save as") << save << "saveAs" << ChangedFileAnswer::SaveAs;
        QTest::newRow("save keep both") << save << "keepBoth" << ChangedFileAnswer::KeepBoth;
        QTest::newRow("save cancel") << save << "cancel" << ChangedFileAnswer::Cancel;
        QTest::newRow("save closed") << save << "" << ChangedFileAnswer::Cancel;
        QTest::newRow("exit overwrite") << exit << "overwrite" << ChangedFileAnswer::Overwrite;
        QTest::newRow("exit keep both") << exit << "keepBoth" << ChangedFileAnswer::KeepBoth;
        QTest::newRow("exit closed") << exit << "" << ChangedFileAnswer::KeepBoth;
    }

    void questionDialogAnswers() {
        QFETCH(SaveMoment, moment);
        QFETCH(QString, button);
        QFETCH(ChangedFileAnswer, answer);
        const ChangedFileQuestion q{file_, DiskChange::Changed,
                                    dir_->filePath("CURVIM-20270102-0231.MEM"), moment};
        ChangedFileDialog dialog(q);
        // show() returns at once, unlike exec(), so the test can press the button itself and look
        // at the dialog afterwards.
        dialog.show();
        QVERIFY(dialog.isVisible());
        if (button.isEmpty()) {
            // QDialog calls reject() for the Escape key too, so this stands for leaving the
            // question without choosing. The expected answer then depends on the moment: Cancel
            // for a save command, KeepBoth at exit.
            dialog.reject();
        } else {
            auto* b = dialog.findChild<QAbstractButton*>(button);
            QVERIFY(b);
            b->click();
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.answer(), answer);
        // At the end there is no Cancel: closing keeps both.
        QCOMPARE(dialog.button(ChangedFileAnswer::Cancel) != nullptr,
                 moment == SaveMoment::Command);
        auto* keep = qobject_cast<QPushButton*>(dialog.button(ChangedFileAnswer::KeepBoth));
        // Being the default, this button is the one the Enter key presses, so a hasty Enter
        // overwrites nothing.
        QVERIFY(keep && keep->isDefault());
    }

    void questionTextSaysWhatEachAnswerDoes() {
        const ChangedFileQuestion changed{file_, DiskChange::Changed,
                                          dir_->filePath("CURVIM-20270102-0231.MEM"),
                                          SaveMoment::Command};
        QCOMPARE(changedFileText(changed),
                 QString("CURVIM.MEM has changed since this window loaded or saved it: another "
                         "window or program wrote it.\n\nOverwrite it with this session, save "
                         "this session under another name, or keep both: this session goes to "
                         "CURVIM-20270102-0231.MEM beside it."));
        // Starts from the same question and changes two fields, so the other wording comes from
        // the kind of change and the moment.
        ChangedFileQuestion gone = changed;
        gone.change = DiskChange::Vanished;
        gone.moment = SaveMoment::Exit;
        const QString text = changedFileText(gone);
        QVERIFY(text.startsWith("CURVIM.MEM is gone since this window loaded or saved it"));
        QVERIFY(text.endsWith("\n\nClosing this question keeps both."));
        // Names are shown as they are, never as markup.
        ChangedFileDialog dialog(changed);
        QCOMPARE(dialog.textLabel()->textFormat(), Qt::PlainText);
    }

private:
    // Held by pointer because init() needs a new folder for each case and a QTemporaryDir cannot
    // be copied; destroying one removes its folder with all files in it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString file_;
    QString lockFile_;
};

// Supplies main() with the Qt application object that the windows and dialogs need. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TwoWindowsTest)
#include "TwoWindowsTest.moc"
