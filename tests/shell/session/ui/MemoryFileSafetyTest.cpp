// Memory image files that must never be lost: files that could not be read or are no image,
// links and special files, a full disk, leftovers of interrupted saves, and the history kept as
// text. Real files in a folder of each test's own.
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "shell/session/ui/MemoryFile.h"
#include "tests/shell/session/ui/TestFiles.h"

using namespace curv;

namespace {

using curv::test::contents;
using curv::test::putFile;
using curv::test::randomBytes;

// Each call builds an equal image, so a test can save one and later compare the file with the
// bytes of another.
MemoryImage sampleImage() {
    MemoryImage m;
    m.eqnList = "y=x\xFD";
    m.calcInput = "2+2";
    m.history = {"Eqn: 2+2", "Ans: 4", ""};
    m.varList = {"EQN:", "eqn="};
    return m;
}

// The QByteArray constructor copies the bytes, which is needed because w and its buffer are gone
// when the function returns.
QByteArray imageBytes(const MemoryImage& m) {
    const MemoryWriteResult w = writeMemoryImage(m);
    return QByteArray(reinterpret_cast<const char*>(w.bytes.data()), qsizetype(w.bytes.size()));
}

// Gives 0, which matches no file type, when nothing is there or when a followed link leads
// nowhere. Without following, a link reports itself as S_IFLNK, and that is how the tests see
// whether a save replaced the link.
mode_t typeOf(const QString& name, bool followLinks) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(name);
    const int r = followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st);
    return r == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Hidden and System are needed to list dot files, pipes, sockets and links whose target is gone; a
// leftover of such a kind would otherwise go unnoticed. Sorting makes the result comparable with
// an expected list sorted the same way.
QStringList entries(const QString& folder) {
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    list.sort();
    return list;
}

// Runs part of a test as an ordinary user: for root, file permissions stop nothing.
class AsOrdinaryUser {
public:
    // Does nothing when the process is not root, and ok() then stays true, since permissions
    // already apply to such a user.
    AsOrdinaryUser() {
        if (::geteuid() != 0) return;
        // Set before the switch is tried, so the destructor restores both ids even if only the
        // first of the two calls worked.
        root_ = true;
        // The group has to go first: once the effective user is no longer root, the process may
        // not be allowed to change its group. Only the effective ids change, so root can be taken
        // back later.
        ok_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsOrdinaryUser() {
        if (!root_) return;
        // The reverse order, because the right to set the group comes back with the user id.
        // Failure ends the program, as later tests would otherwise run with the wrong rights.
        if (::seteuid(0) != 0 || ::setegid(0) != 0) qFatal("could not become root again");
    }
    bool ok() const { return ok_; }

private:
    bool root_ = false;
    bool ok_ = true;
};

// Calls f on a thread of its own and says whether it came back within the time; a read that
// waits on a named pipe would never come back.
template <typename F>
bool returnsPromptly(F f) {
    // Shared with the thread and not a local variable, because a thread that hangs outlives this
    // call and must not be left with a dangling reference.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread is detached, since joining one that waits forever would hang the test as well.
    // For the same reason, f must own or share whatever it uses.
    std::thread([f, done] {
        f();
        *done = true;
    }).detach();
    // Up to 500 waits of 10 ms, so about five seconds before the call counts as stuck. A prompt
    // call ends the loop at the next check.
    for (int i = 0; i < 500 && !*done; ++i)
        QTest::qWait(10);
    return *done;
}

}  // namespace

// Each private slot is a test that Qt Test runs between init() and cleanup(), so none sees the
// files of another. The tests call readMemoryFile and writeMemoryFile on real paths and then look
// at the folder itself: contents, file types, and the full list of entries, which reveals stray
// files.
class MemoryFileSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void cleanup() {
        // Back to root's own permissions on the folder before it is removed.
        QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Destroying the QTemporaryDir deletes the folder with its contents. Qt Test calls
        // cleanup() after a failed or skipped test too.
        dir_.reset();
    }

    // ---- a file that exists but is not loaded is never overwritten ----

    void unreadableFileIsKeptBeforeItsNameIsWritten() {
        const QString name = dir_->filePath("CURVIM.MEM");
        // The extra bytes give the old file a size and content different from the empty image
        // saved later, so the two cannot be mistaken for each other.
        const QByteArray session = imageBytes(sampleImage()) + QByteArray(150, 'h');
        QVERIFY(putFile(name, session));
        // Renaming a file takes write permission on its folder, not on the file. Opening up the
        // folder lets the ordinary user move a file that he cannot read.
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0) == 0);
        // Declared outside the block so that the results outlive the user switch; the checks after
        // it run with the original rights again.
        MemoryFileLoad loaded;
        MemoryFileSave saved;
        {
            AsOrdinaryUser user;
            if (!user.ok()) QSKIP("running as root without a way to become an ordinary user");
            loaded = readMemoryFile(name);
            QVERIFY(!loaded.ok);
            QVERIFY2(loaded.reason.contains("Permission denied"), qPrintable(loaded.reason));
            QVERIFY(loaded.keep == KeepReason::Unreadable);
            QVERIFY(!loaded.image.calcRead);
            MemoryFileSaveOptions options;
            // The load reports why the file was not taken, and the caller must pass that reason on
            // to the save. This is what makes the save move the old file aside first.
            options.keep = loaded.keep;
            // A set time makes the suffix of the kept file predictable; it is built from the date,
            // hour and minute.
            options.now = QDateTime(QDate(2026, 12, 16), QTime(9, 12));
            saved = writeMemoryFile(name, MemoryImage{}, options);
        }
        QVERIFY2(saved.ok, qPrintable(saved.reason));
        QCOMPARE(saved.keptAs, dir_->filePath("CURVIM.MEM.unreadable-20261216-0912"));
        ::chmod(QFile::encodeName(saved.keptAs).constData(), 0600);
        // The kept file still has mode 0 from above, so its permissions are restored first to make
        // this work for an ordinary user too.
        QCOMPARE(contents(saved.keptAs), session);
        QCOMPARE(contents(name).size(), qsizetype(135));
        QVERIFY(readMemoryFile(name).ok);
    }

    void foreignFileIsNotLoadedAndIsKept() {
        const QString name = dir_->filePath("CURVIM.MEM");
        const QByteArray noise = randomBytes(2000, 12);
        QVERIFY(putFile(name, noise));
        const MemoryFileLoad loaded = readMemoryFile(name);
        QVERIFY(!loaded.ok);
        QCOMPARE(loaded.reason, QString("it is not a Curvimetry memory image"));
        QVERIFY(loaded.keep == KeepReason::Foreign);
        // The bytes of noise could be read as settings. None of them may appear in the image, or
        // they could reach the window.
        QVERIFY(!loaded.image.showWork && !loaded.image.eqnAcc && !loaded.image.xScl);

        MemoryFileSaveOptions options;
        options.keep = KeepReason::Foreign;
        // A name given by the caller is used in place of one built from the time. As it is already
        // taken here, the save adds "-2" and leaves the earlier file alone.
        options.keepAs = dir_->filePath("CURVIM.MEM.foreign-20261216-0912");
        // A file already under the chosen name is not touched either.
        QVERIFY(putFile(options.keepAs, "earlier"));
        const MemoryFileSave saved = writeMemoryFile(name, sampleImage(), options);
        QVERIFY2(saved.ok, qPrintable(saved.reason));
        QCOMPARE(saved.keptAs, dir_->filePath("CURVIM.MEM.foreign-20261216-0912-2"));
        QCOMPARE(contents(saved.keptAs), noise);
        QCOMPARE(contents(options.keepAs), QByteArray("earlier"));
        QCOMPARE(contents(name), imageBytes(sampleImage()));
    }

    void imageThatCannotBeMadeMovesNothing() {
        const QString name = dir_->filePath("work.mem");
        const QByteArray noise = randomBytes(300, 12);
        QVERIFY(putFile(name, noise));
        MemoryImage tooLong = sampleImage();
        // 40000 characters are more than the image can hold, so writing fails before there is
        // anything to put on disk.
        tooLong.eqnList.assign(40000, 'y');
        MemoryFileSaveOptions options;
        options.keep = KeepReason::Foreign;
        const MemoryFileSave saved = writeMemoryFile(name, tooLong, options);
        QVERIFY(!saved.ok);
        QCOMPARE(contents(name), noise);
        // The image has to be built before the old file is moved. In the other order the file
        // would now sit under a kept name with nothing in its place.
        QCOMPARE(entries(dir_->path()), QStringList{"work.mem"});
    }

    // ---- links and special files ----

    void saveThroughALinkWritesItsTargetAndKeepsTheLink() {
        QVERIFY(QDir(dir_->path()).mkdir("real"));
        const QString target = dir_->filePath("real/work.mem");
        const QString link = dir_->filePath("CURVIM.MEM");
        QVERIFY(putFile(target, imageBytes(MemoryImage{})));
        // The target is relative, so it counts from the folder of the link and not from the
        // working directory. The save has to resolve it that way.
        QVERIFY(::symlink("real/work.mem", QFile::encodeName(link).constData()) == 0);
        const MemoryFileSave saved = writeMemoryFile(link, sampleImage());
        QVERIFY2(saved.ok, qPrintable(saved.reason));
        // A save that renamed its new file onto the link's own name would turn the link into a
        // regular file and leave the old image in the target.
        QCOMPARE(typeOf(link, false), mode_t(S_IFLNK));
        QCOMPARE(QFile::symLinkTarget(link), target);
        QCOMPARE(contents(target), imageBytes(sampleImage()));
        const MemoryFileLoad loaded = readMemoryFile(link);
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.image.calcInput.value_or(""), std::string("2+2"));
    }

    void foreignTargetOfALinkIsKeptBesideIt() {
        QVERIFY(QDir(dir_->path()).mkdir("real"));
        const QString target = dir_->filePath("real/work.mem");
        const QString link = dir_->filePath("CURVIM.MEM");
        QVERIFY(putFile(target, "not an image"));
        // An absolute target this time, so both forms of link are covered.
        QVERIFY(::symlink(QFile::encodeName(target).constData(),
                          QFile::encodeName(link).constData()) == 0);
        const MemoryFileLoad loaded = readMemoryFile(link);
        QVERIFY(loaded.keep == KeepReason::Foreign);
        MemoryFileSaveOptions options;
        options.keep = loaded.keep;
        const MemoryFileSave saved = writeMemoryFile(link, sampleImage(), options);
        QVERIFY2(saved.ok, qPrintable(saved.reason));
        // The kept file stays in the folder of the real file. Beside the link it would be in
        // another folder, possibly on another file system, where a rename cannot reach.
        QCOMPARE(QFileInfo(saved.keptAs).absolutePath(), dir_->filePath("real"));
        QCOMPARE(contents(saved.keptAs), QByteArray("not an image"));
        QCOMPARE(typeOf(link, false), mode_t(S_IFLNK));
        QCOMPARE(contents(target), imageBytes(sampleImage()));
    }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once for
    // each row. The reason must match word for word, both for reading and for saving.
    void specialFilesAreNeitherReadNorWritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "fifo"
                                    << "it is a named pipe, not a regular file";
        QTest::newRow("link to a named pipe") << "link-fifo"
                                              << "it is a named pipe, not a regular file";
        QTest::newRow("socket") << "socket"
                                << "it is a socket, not a regular file";
        QTest::newRow("link to a device") << "link-device"
                                          << "it is a device, not a regular file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("link to a folder") << "link-folder"
                                          << "it is a folder";
    }

    void specialFilesAreNeitherReadNorWritten() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString name = dir_->filePath("CURVIM.MEM");
        const QByteArray path = QFile::encodeName(name);
        const QString other = dir_->filePath("other");
        const QByteArray otherPath = QFile::encodeName(other);
        if (kind == "fifo") QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        if (kind == "link-fifo") {
            QVERIFY(::mkfifo(otherPath.constData(), 0600) == 0);
            QVERIFY(::symlink(otherPath.constData(), path.constData()) == 0);
        }
        if (kind == "socket") {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(s >= 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // sun_path is a short array of a set size and strcpy does not check it. Strictly less
            // leaves room for the closing null byte.
            QVERIFY(path.size() < qsizetype(sizeof addr.sun_path));
            std::strcpy(addr.sun_path, path.constData());
            // Binding creates the socket's entry in the folder, and closing the descriptor does
            // not remove it, so the file is there for the test to find.
            QVERIFY(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
            ::close(s);
        }
        if (kind == "link-device") QVERIFY(::symlink("/dev/null", path.constData()) == 0);
        if (kind == "folder") QVERIFY(QDir(dir_->path()).mkdir("CURVIM.MEM"));
        if (kind == "link-folder") {
            QVERIFY(QDir(dir_->path()).mkdir("other"));
            QVERIFY(::symlink(otherPath.constData(), path.constData()) == 0);
        }
        // Taken with and without following links, so the checks at the end notice both a replaced
        // link and a replaced target.
        const mode_t before = typeOf(name, false);
        const mode_t targetBefore = typeOf(name, true);

        // Shared with the thread that fills it. If the read hangs, the test returns while the
        // thread still holds the object.
        auto loaded = std::make_shared<MemoryFileLoad>();
        QVERIFY2(returnsPromptly([name, loaded] { *loaded = readMemoryFile(name); }),
                 "reading waited on the file");
        QVERIFY(!loaded->ok);
        QCOMPARE(loaded->reason, reason);
        // Unlike a foreign or unreadable file, a special file gives no reason to keep it aside, so
        // a later save is not told to move it.
        QVERIFY(!loaded->keep);

        MemoryFileSaveOptions options;
        options.keep = KeepReason::Foreign;  // even so, nothing is moved
        auto saved = std::make_shared<MemoryFileSave>();
        QVERIFY2(returnsPromptly([name, saved, options] {
                     *saved = writeMemoryFile(name, sampleImage(), options);
                 }),
                 "saving waited on the file");
        QVERIFY(!saved->ok);
        QCOMPARE(saved->reason, reason);
        QCOMPARE(typeOf(name, false), before);
        QCOMPARE(typeOf(name, true), targetBefore);
        // Run as root, a save that renamed over the link's target would replace the system's null
        // device with a regular file.
        QCOMPARE(typeOf("/dev/null", false), mode_t(S_IFCHR));
        QVERIFY(saved->keptAs.isEmpty());
    }

    // ---- a full disk ----

    void fullDiskGivesTheSystemsReasonAndKeepsTheOldFile() {
        if (::geteuid() != 0) QSKIP("mounting a small disk needs root");
        // A mount namespace of this thread's own, so the small disk vanishes with the test.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            QSKIP(qPrintable(QString("no mount namespace here: ") + std::strerror(errno)));
        const QString disk = dir_->filePath("disk");
        QVERIFY(QDir(dir_->path()).mkdir("disk"));
        const QByteArray diskPath = QFile::encodeName(disk);
        // 64 KB is enough for the first small save, and can be filled up quickly.
        if (::mount("tmpfs", diskPath.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QString("cannot mount a small disk: ") + std::strerror(errno)));
        // Unmounts on each way out of the test, including a failed QVERIFY, and so before
        // cleanup() removes the folder. MNT_DETACH lets it work even if a file there is still
        // open.
        struct Unmount {
            QByteArray path;
            ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
        } unmount{diskPath};

        const QString name = QDir(disk).filePath("CURVIM.MEM");
        // This save happens while there is still room, so there is a good file that the failing
        // save could damage.
        QVERIFY(writeMemoryFile(name, sampleImage()).ok);
        const QByteArray before = contents(name);
        const QString foreign = QDir(disk).filePath("work.mem");
        QVERIFY(putFile(foreign, "some other file"));
        // Fill the disk to the last byte.
        {
            QFile fill(QDir(disk).filePath("fill"));
            // Unbuffered, so each write reaches the disk at once and its result tells how much
            // really fitted. A buffer would accept bytes that the full disk later refuses.
            QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            // Whole blocks go first for speed, until one is not fully written. The loop after it
            // fills what remains one byte at a time.
            while (fill.write(block) == block.size()) {
            }
            while (fill.write("f", 1) == 1) {
            }
        }
        MemoryImage bigger = sampleImage();
        // 500 lines of 15 characters, about 8000 bytes with their line ends, so the new image
        // needs far more room than the full disk has.
        bigger.history.assign(500, "Ans: 1234567890");
        const MemoryFileSave saved = writeMemoryFile(name, bigger);
        QVERIFY(!saved.ok);
        QVERIFY2(saved.reason.contains("No space left on device"), qPrintable(saved.reason));
        // The old file can only survive if the new image is written elsewhere first and takes over
        // the name once it is complete.
        QCOMPARE(contents(name), before);

        // A file that was to be kept aside first goes back under its name when the save fails.
        MemoryFileSaveOptions options;
        options.keep = KeepReason::Foreign;
        const MemoryFileSave keptSave = writeMemoryFile(foreign, bigger, options);
        QVERIFY(!keptSave.ok);
        QVERIFY2(keptSave.reason.contains("No space left on device"), qPrintable(keptSave.reason));
        QCOMPARE(contents(foreign), QByteArray("some other file"));
        // Neither a half-written temporary file nor a second copy under a kept name may remain.
        // Capitals sort before small letters here.
        QCOMPARE(entries(disk), (QStringList{"CURVIM.MEM", "fill", "work.mem"}));
    }

    // ---- leftovers of interrupted saves ----

    void saveRemovesItsOwnLeftoversAndNothingElse() {
        const QDir d(dir_->path());
        const QByteArray sig("Curvimetry Save File\r\x1b");
        const QByteArray image = imageBytes(sampleImage());
        // Takes the names from the function the save itself uses, so the test follows if their
        // form changes.
        const auto ours = [&](std::uint64_t unique) {
            return QString::fromStdString(saveTemporaryName("CURVIM.MEM", unique));
        };
        // What interrupted saves of this program left: nothing yet, part of a header, a whole
        // image that was never renamed.
        QVERIFY(putFile(d.filePath(ours(1)), ""));
        // The first nine bytes of the signature, as if the save had been stopped while writing the
        // header. The start of an image counts as a leftover too, not just a whole one.
        QVERIFY(putFile(d.filePath(ours(0xabcdef)), sig.left(9)));
        // The largest 64-bit number, so names are recognised over the full range of the unique
        // part.
        QVERIFY(putFile(d.filePath(ours(~0ULL)), image));

        // The user's copies of the image, under any names, and other files: all stay as they are.
        const QStringList userNames{"CURVIM.MEM.MyCopy",
                                    "CURVIM.MEM.OldOne",
                                    "CURVIM.MEM.BackUp",
                                    "CURVIM.MEM.Backup",
                                    "CURVIM.MEM.backup",
                                    "CURVIM.MEM.bak",
                                    "CURVIM.MEM.qWzkRb",
                                    "CURVIM.MEM.AbCdEf",
                                    "CURVIM.MEM.zZzzZz",
                                    "CURVIM.MEM.abcdefg",
                                    "CURVIM.MEM.1",
                                    "OTHER.MEM.abcdef",
                                    "CURVIM.MEM.curvimetry-unfinished-save-0123456789ABCDEF",
                                    "OTHER.MEM.curvimetry-unfinished-save-0123456789abcdef"};
        // Remembers what each file held, so the end of the test can check the contents as well as
        // the names. Some names differ only in case, which needs a file system that tells them
        // apart.
        std::map<QString, QByteArray> userFiles;
        // Contents rotate by index: the first name gets a whole image, the second five bytes of
        // the signature, the third nothing. These match what real leftovers hold, so only the name
        // can save these files from removal.
        for (int i = 0; i < userNames.size(); ++i) {
            // Copies of the image, parts of one and empty files alike.
            const QByteArray bytes = i % 3 == 0 ? image : i % 3 == 1 ? sig.left(5) : QByteArray();
            QVERIFY(putFile(d.filePath(userNames[i]), bytes));
            userFiles[userNames[i]] = bytes;
        }
        // One of our names whose content is the user's: not a leftover either.
        const QString notes = ours(42);
        QVERIFY(putFile(d.filePath(notes), "my notes"));
        userFiles[notes] = "my notes";
        // A folder under one of the save's own names must stay, as must the link made next. That
        // link points at a real leftover, so it leads nowhere once the leftover is removed, and
        // entries() still lists it.
        QVERIFY(d.mkdir(ours(7)));
        QVERIFY(::symlink(QFile::encodeName(ours(1)).constData(),
                          QFile::encodeName(d.filePath(ours(8))).constData()) == 0);
        QStringList others = userNames;
        others << notes << ours(7) << ours(8);

        // A save that fails removes nothing.
        MemoryImage tooLong;
        tooLong.eqnList.assign(40000, 'y');
        QVERIFY(!writeMemoryFile(d.filePath("CURVIM.MEM"), tooLong).ok);
        // The three leftovers are still there beside the 17 other entries, and no CURVIM.MEM was
        // created, which makes 20.
        QCOMPARE(entries(d.path()).size(), others.size() + 3);

        // The first save that works clears the three leftovers; the count then differs from the
        // other entries only by the new image.
        QVERIFY(writeMemoryFile(d.filePath("CURVIM.MEM"), sampleImage()).ok);
        QStringList expected = others;
        expected << "CURVIM.MEM";
        expected.sort();
        QCOMPARE(entries(d.path()), expected);
        for (const auto& [name, bytes] : userFiles)
            QVERIFY2(contents(d.filePath(name)) == bytes, qPrintable(name));
    }

    void aSaveLeavesNoTemporaryFileAndKeepsThePermissions() {
        const QString name = dir_->filePath("CURVIM.MEM");
        QVERIFY(putFile(name, "old"));
        // A file that takes over a name by renaming brings its own permissions, so the save has to
        // carry the old ones over. 0640 is unlikely to come about by default.
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0640) == 0);
        // Several saves in a row, so that a temporary file left by any of them would show in the
        // listing.
        for (int i = 0; i < 5; ++i)
            QVERIFY(writeMemoryFile(name, sampleImage()).ok);
        QCOMPARE(entries(dir_->path()), QStringList{"CURVIM.MEM"});
        QCOMPARE(contents(name), imageBytes(sampleImage()));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(name).constData(), &st) == 0);
        // The mask leaves out the file type, which st_mode holds in its upper bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    // ---- the whole history as text ----

    void wholeHistoryIsKeptAsUtf8BesideTheImage() {
        const QString image = dir_->filePath("CURVIM.MEM");
        // The byte FD is turned into the two UTF-8 bytes C2 B2, and the empty last line still gets
        // its own line end, so the text closes with two of them.
        const std::vector<std::string> lines{"Eqn: x\xFD=2", "x =:  1.4142135623731", ""};
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 12));
        const HistoryKeep first = keepWholeHistory(image, lines, now);
        QVERIFY2(first.reason.isEmpty(), qPrintable(first.reason));
        QCOMPARE(first.fileName, dir_->filePath("CURVIM.MEM.history-20261216-0912.txt"));
        const QByteArray firstText("Eqn: x\xC2\xB2=2\nx =:  1.4142135623731\n\n");
        QCOMPARE(contents(first.fileName), firstText);
        // The same minute again: a name of its own, the first file untouched.
        const HistoryKeep second = keepWholeHistory(image, {"later"}, now);
        QCOMPARE(second.fileName, dir_->filePath("CURVIM.MEM.history-20261216-0912-2.txt"));
        QCOMPARE(contents(second.fileName), QByteArray("later\n"));
        QCOMPARE(contents(first.fileName), firstText);

        // The image saved right after, which stamps the history file with its time, names it;
        // a history file of an earlier session does not count, nor any after a later save.
        QFile earlier(first.fileName);
        // ReadWrite does not empty the file, and setFileTime needs it open. The first file is set
        // back a minute because both were written moments apart and might otherwise share the
        // image's time.
        QVERIFY(earlier.open(QIODevice::ReadWrite));
        QVERIFY(earlier.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                    QFileDevice::FileModificationTime));
        earlier.close();
        QVERIFY(writeMemoryFile(image, sampleImage()).ok);
        // Must follow the save, because it copies the image's time to the history file. Equal
        // times are what ties the two together.
        QVERIFY(stampHistoryFile(second.fileName, image));
        QCOMPARE(lastHistoryFile(image), second.fileName);
        QFile f(image);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Moving the image's time forward stands in for a later save that kept no history, so
        // neither history file matches any more.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(lastHistoryFile(image), QString());
        // Without an image there is no time to compare with, and the answer is an empty name.
        QCOMPARE(lastHistoryFile(dir_->filePath("missing.mem")), QString());
    }

private:
    // Held by pointer so that init() can make a new folder for each test and cleanup() can remove
    // it at a set moment.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Provides main() with an application object, whose event loop QTest::qWait runs while it waits
// for the threads.
QTEST_MAIN(MemoryFileSafetyTest)
#include "MemoryFileSafetyTest.moc"
