// The memory image file on disk and the start-up window, without the main window.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "shell/session/ui/MemoryFile.h"
#include "shell/ui/StartUp.h"
#include "tests/shell/session/ui/TestFiles.h"

using namespace curv;

namespace {

using curv::test::contents;

// Opening with WriteOnly empties an existing file first, so the file ends up holding exactly these
// bytes. They are surely on disk only when the QFile is destroyed at the end, so callers read the
// file after this returns. A failed check leaves only this helper: the test is marked as failed,
// but its body goes on.
void putFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The other tests count on these sizes. With a carriage return after each line, the calculator
// block is 2 bytes of input and 9 + 7 + 1 of history, 19 in all. The solver block is 2 + 8 + 3 + 4
// = 17. The equation list adds its 12 bytes with no end mark. Changing a string here moves the
// sums and the cut position below.
MemoryImage sampleImage() {
    MemoryImage m;
    m.eqnList = "y=\xFB(x)\r\ny=x\xFD";
    m.calcInput = "\xE3";
    m.history = {"Eqn: 2+2", "Ans: 4", ""};
    m.historyIndex = 1;
    m.solverInput = "7";
    m.varList = {"EQN:a=b", "a=", "b=7"};
    m.varListIndex = 2;
    m.degree = false;
    return m;
}

}  // namespace

class MemoryFileTest : public QObject {
    Q_OBJECT
private slots:
    // Every test works in a folder of its own.
    void init() {
        // Assigning the new folder destroys the one before it, with its files. QtTest calls init
        // before each data row too, so rows do not see each other's files.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void writeThenRead() {
        const QString name = dir_->filePath("work.mem");
        const MemoryFileSave saved = writeMemoryFile(name, sampleImage());
        QVERIFY2(saved.ok, qPrintable(saved.reason));
        const MemoryImage m = sampleImage();
        // 133 bytes of header, 12 of equations, 19 of calculator block and 17 of solver block give
        // 181. An extra or missing end mark shows here even if the reader would accept it.
        QCOMPARE(contents(name).size(), qsizetype(133 + m.eqnList.size() + 19 + 17));
        const MemoryFileLoad loaded = readMemoryFile(name);
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.image.eqnList.value_or(""), m.eqnList);
        QCOMPARE(loaded.image.calcInput.value_or(""), m.calcInput);
        QVERIFY(loaded.image.history == m.history);
        QVERIFY(loaded.image.varList == m.varList);
        // The fields are optional. The fallback -9 differs from the expected values, so a field
        // that was not read fails the check instead of passing as 0. The sample's degree = false
        // is stored as 0.
        QCOMPARE(loaded.image.trigMode.value_or(-9), std::int16_t(0));
        QCOMPARE(loaded.image.varListIndex.value_or(-9), std::int16_t(2));
    }

    void shorterImageReplacesLongerFile() {
        const QString name = dir_->filePath("shrink.mem");
        MemoryImage big = sampleImage();
        // 300 lines of 15 characters and a carriage return take 4800 bytes. That fits a block, so
        // the first save drops nothing and the file is far longer than the one that replaces it.
        big.history.assign(300, "Ans: 1234567890");
        QVERIFY(writeMemoryFile(name, big).ok);
        QVERIFY(writeMemoryFile(name, MemoryImage{}).ok);
        // The file holds exactly the new image: nothing of the old one is left behind it.
        QCOMPARE(contents(name).size(), qsizetype(135));
        const MemoryFileLoad loaded = readMemoryFile(name);
        QVERIFY(loaded.ok);
        QVERIFY(loaded.image.history.empty());
    }

    void missingFileIsCreatedEmpty() {
        const QString name = dir_->filePath("new.mem");
        QVERIFY(!QFile::exists(name));
        const MemoryFileLoad loaded = readMemoryFile(name);
        QVERIFY(loaded.ok);
        QVERIFY(QFile::exists(name));
        QCOMPARE(QFileInfo(name).size(), qint64(0));
        // A missing file counts as a successful load, so ok alone does not tell that a session was
        // read. The unset version and calcRead show that there was nothing in it.
        QVERIFY(!loaded.image.version);
        QVERIFY(!loaded.image.calcRead);
    }

    void aFileCutInsideItsBlocksIsDamagedAndNotLoaded() {
        const QString name = dir_->filePath("cut.mem");
        QVERIFY(writeMemoryFile(name, sampleImage()).ok);
        const QByteArray whole = contents(name);
        // The calculator block runs from byte 145 (133 + 12) up to 164, so 150 bytes keep the
        // header and the equation list whole and end 5 bytes into the history block. The load is
        // refused even so, not ended early with what was complete.
        putFile(name, whole.left(150));  // cut inside the calculator block
        const MemoryFileLoad loaded = readMemoryFile(name);
        QVERIFY(!loaded.ok);
        QCOMPARE(loaded.reason, QString("it is damaged: its header does not fit the file"));
        QVERIFY(loaded.keep == KeepReason::Unreadable);
        QVERIFY(!loaded.image.calcRead);
        QCOMPARE(contents(name), whole.left(150));  // reading changes nothing
    }

    void unusableNames_data() {
        QTest::addColumn<QString>("name");
        // The three rows fail for different reasons: the name is itself a folder, its parent does
        // not exist, or its parent is a regular file.
        QTest::newRow("folder") << "afolder";
        QTest::newRow("missing folder") << "nowhere/x.mem";
        QTest::newRow("file as folder") << "plain.txt/x.mem";
    }

    void unusableNames() {
        QFETCH(QString, name);
        QDir(dir_->path()).mkdir("afolder");
        putFile(dir_->filePath("plain.txt"), "text");
        const QString full = dir_->filePath(name);

        const MemoryFileSave saved = writeMemoryFile(full, sampleImage());
        QVERIFY(!saved.ok);
        QVERIFY(!saved.reason.isEmpty());
        // Reading creates a missing file, as missingFileIsCreatedEmpty shows, but it must not
        // create missing parent folders or report success when the file cannot be made.
        const MemoryFileLoad loaded = readMemoryFile(full);
        QVERIFY(!loaded.ok);
        QVERIFY(!loaded.reason.isEmpty());
        QVERIFY(!loaded.image.calcRead);
        QVERIFY(QFileInfo(dir_->filePath("afolder")).isDir());
        QCOMPARE(contents(dir_->filePath("plain.txt")), QByteArray("text"));
    }

    void blockTooLongLeavesFileUntouched_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("equation list") << 0;
        QTest::newRow("calculator input") << 1;
        QTest::newRow("variable list") << 2;
    }

    // An image that cannot be stored must be refused before the old file is touched. The first
    // save gives a good file to lose, and each row then makes one block too long.
    void blockTooLongLeavesFileUntouched() {
        QFETCH(int, which);
        const QString name = dir_->filePath("keep.mem");
        QVERIFY(writeMemoryFile(name, sampleImage()).ok);
        const QByteArray before = contents(name);
        MemoryImage m = sampleImage();
        const std::string huge(40000, 'q');
        if (which == 0) m.eqnList = huge;
        if (which == 1) m.calcInput = huge;
        // 4000 entries of 10 characters, each with a carriage return, need 44,000 bytes, so the
        // list is too long as a whole although each entry is short.
        if (which == 2) m.varList.assign(4000, "abcdefghij");
        const MemoryFileSave saved = writeMemoryFile(name, m);
        QVERIFY(!saved.ok);
        // The number depends on the block: the calculator input has 32766 characters at most
        // because its carriage return takes the last of 32767 bytes.
        QVERIFY(saved.reason.contains("32767") || saved.reason.contains("32766"));
        QCOMPARE(contents(name), before);
        // The one name is keep.mem. Hidden files are listed as well, so a temporary file left by
        // the refused save would be counted.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void longHistoryIsSavedWithoutItsOldestLines() {
        const QString name = dir_->filePath("history.mem");
        MemoryImage m;
        // With "Ans: " and a carriage return the lines take 7 to 10 bytes: 70 + 720 + 8100 +
        // 30,000 = 38,890. That is more than the 32767 of a block, so some must go. Unlike the
        // other parts, a long history is shortened and the save still succeeds.
        for (int i = 0; i < 4000; ++i)
            m.history.push_back("Ans: " + std::to_string(i));
        const MemoryFileSave saved = writeMemoryFile(name, m);
        QVERIFY(saved.ok);
        QVERIFY(saved.droppedHistoryLines > 0);
        const MemoryFileLoad loaded = readMemoryFile(name);
        // The reported count and the lines read back must add up, so no line is lost without being
        // counted. The last line shows that the loss is at the old end.
        QCOMPARE(int(loaded.image.history.size()) + saved.droppedHistoryLines, 4000);
        QCOMPARE(loaded.image.history.back(), std::string("Ans: 3999"));
    }

    void splashHidesItsOkButton() {
        StartUp window;
        QCOMPARE(window.height(), StartUp::pixels(StartUp::kSplashHeightTwips));
        QCOMPARE(window.width(), StartUp::pixels(StartUp::kWidthTwips));
        // The button is kept out of sight by its position below the bottom edge, not by being
        // hidden. Making the window higher is therefore enough to reveal it for the About box.
        QVERIFY(window.okButton()->geometry().top() >= window.height());
        QCOMPARE(window.titleLabel()->text(), QString("Curvimetry"));
        QCOMPARE(window.titleLabel()->font().pointSize(), 24);
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        window.enlargeForAbout();
        QCOMPARE(window.height(), StartUp::pixels(StartUp::kAboutHeightTwips));
        QVERIFY(window.okButton()->geometry().bottom() < window.height());
    }

    void loadTakesTheSplashPathOnlyBeforeTheStopFlagIsSet_data() {
        QTest::addColumn<bool>("stopFlag");
        QTest::addColumn<bool>("splash");
        QTest::newRow("program start") << false << true;
        QTest::newRow("about box") << true << false;
    }

    void loadTakesTheSplashPathOnlyBeforeTheStopFlagIsSet() {
        QFETCH(bool, stopFlag);
        QFETCH(bool, splash);
        // QPointer turns null when the window is destroyed, so the test can ask whether it still
        // exists without touching freed memory.
        QPointer<StartUp> window = new StartUp;
        bool started = false;
        bool shownWhileStarting = false;
        const bool tookSplash =
            window->load(stopFlag ? StartUp::Role::AboutBox : StartUp::Role::Splash, [&] {
                started = true;
                shownWhileStarting = window->isVisible();
            });
        QCOMPARE(tookSplash, splash);
        QCOMPARE(started, splash);
        QCOMPARE(shownWhileStarting, splash);
        QVERIFY(!window->isVisible());
        // No event loop runs in a test, so a deleteLater would stay pending. Sending the deferred
        // deletes here carries it out before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The splash destroys itself once the program has started; the About box stays.
        QCOMPARE(window.isNull(), splash);
        // This frees the About box, which stays. In the splash row the pointer is null by now and
        // the delete does nothing.
        delete window.data();
    }

    void okDestroysTheAboutBox() {
        QPointer<StartUp> window = new StartUp;
        window->load(curv::StartUp::Role::AboutBox, {});
        // Without this the OK button lies below the window's edge, where a user could not click
        // it. The callback given to load is empty because the About role does not call it.
        window->enlargeForAbout();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(MemoryFileTest)
#include "MemoryFileTest.moc"
