#include "shell/session/ui/SessionCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "calculator/ui/InputLine.h"
#include "shell/session/MemoryImage.h"
#include "shell/session/ui/HistoryKeeper.h"
#include "shell/session/ui/OpenStep.h"
#include "shell/session/ui/SessionLock.h"
#include "shell/ui/Calc.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/undo/SessionUndo.h"

namespace curv {

namespace {

QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

QString couldNotSave(const QString& fileName, const QString& reason) {
    QString text = QStringLiteral("Could not save memory image: ") + shown(fileName);
    if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}

QString couldNotOpen(const QString& fileName, const QString& reason) {
    QString text = QStringLiteral("Could not open memory image: ") + shown(fileName);
    if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}

// A load that failed, with where a file that was not read will be kept.
QString loadFailure(const QString& fileName, const MemoryFileLoad& loaded) {
    QString text = couldNotOpen(fileName, loaded.reason);
    if (!loaded.keepAs.isEmpty())
        text +=
            QStringLiteral("; the next save keeps it as ") + QFileInfo(loaded.keepAs).fileName();
    return text;
}

// Where the last save of an image kept the whole history it could not hold, if it did.
QString historyNotice(const QString& imageFileName) {
    const QString file = lastHistoryFile(imageFileName);
    if (file.isEmpty()) return {};
    return QStringLiteral("The history was longer than the memory image holds: all of it is in ") +
           shown(file);
}

QString joined(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + QStringLiteral("; ") + second;
}

// Where the parts the image could not hold were kept.
QString partsNotice(const MemoryFileSave& saved) {
    QString text;
    for (const auto& [what, file] : saved.partsKeptIn)
        text = joined(text, QStringLiteral("the %1 did not fit the memory image and is kept in %2")
                                .arg(what, shown(file)));
    return text;
}

// What the status line says after a save that went through.
QString savedText(const QString& fileName, const MemoryFileSave& saved) {
    QString text = QStringLiteral("Saved memory image to: ") + shown(fileName);
    if (saved.droppedHistoryLines > 0)
        text += QStringLiteral(
                    " (the %1 oldest history lines were left out to fit; "
                    "right-click the history to save all of it)")
                    .arg(saved.droppedHistoryLines);
    if (!saved.keptAs.isEmpty())
        text += QStringLiteral("; the file that was there is now ") + shown(saved.keptAs);
    return joined(text, partsNotice(saved));
}

bool nameTaken(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() || info.isSymLink();
}

}  // namespace

SessionCommands::SessionCommands(Calc& calc, GraphRangeModel& range, const QString& startFolder)
    : QObject(&calc), calc_(calc), range_(range), memory_(calc, range), startFolder_(startFolder) {
    fileNames_ = [this](FileDialogMode mode) { return askFileName(mode); };
    warn_ = [this](const QString& text) {
        QMessageBox::warning(&calc_, QStringLiteral("Curvimetry"), text);
    };
    chooser_ = [this](const ChangedFileQuestion& question) {
        return askAboutChangedFile(question, &calc_);
    };
    lock_ = new SessionLock(defaultMemoryFile(), this);
    connect(&calc, &Calc::openMemoryClicked, this, &SessionCommands::openMemory);
    connect(&calc, &Calc::saveMemoryClicked, this, &SessionCommands::saveMemory);
    connect(&calc, &Calc::exitRequested, this, &SessionCommands::saveOnExit);
    connect(&calc, &Calc::aboutRequested, this, &SessionCommands::showAbout);
    history_ = new HistoryKeeper(calc, defaultMemoryFile(),
                                 [this](const QString& text) { setStatus(text); });
    limitInputLines();
}

void SessionCommands::limitInputLines() {
    // Each line takes at most what its block of the image holds: the calculator line and the
    // solver line are followed by a carriage return, and the solver's block holds its variable
    // list too. The equation list is a block of its own, as long as its line may be.
    const auto cut = [this](int limit) {
        setStatus(QStringLiteral("Cut to %1 characters: the memory image holds no more for this "
                                 "line")
                      .arg(limit));
    };
    if (auto* line = qobject_cast<OneLineInput*>(calc_.inputLine(Calc::CalculatorPage).widget())) {
        line->setLimit([] { return static_cast<int>(kMemoryBlockLimit) - 1; });
        connect(line, &OneLineInput::cutToLimit, this, cut);
    }
    if (auto* line = qobject_cast<OneLineInput*>(calc_.inputLine(Calc::SolverPage).widget())) {
        line->setLimit([this] {
            const std::size_t list = joinMemoryBlock({}, calc_.varList().lines()).size();
            return static_cast<int>(kMemoryBlockLimit) - static_cast<int>(list);
        });
        connect(line, &OneLineInput::cutToLimit, this, cut);
    }
    if (auto* list = qobject_cast<MultiLineInput*>(calc_.inputLine(Calc::GraphingPage).widget()))
        connect(list, &MultiLineInput::cutToLimit, this, cut);
}

QString SessionCommands::defaultMemoryFile() const {
    return QDir(startFolder_).filePath(QString::fromLatin1(kDefaultFileName));
}

void SessionCommands::setStatus(const QString& text) {
    // File names may hold characters the code page cannot, so the label gets Unicode directly.
    calc_.showStatus(text);
}

QString SessionCommands::askFileName(FileDialogMode mode) {
    if (!openFile_) {
        openFile_ = new QFileDialog(&calc_, QStringLiteral("Open Memory Image"));
        openFile_->setNameFilters(
            {QStringLiteral("Curvimetry Memory (*.mem)"), QStringLiteral("All File Types (*.*)")});
        openFile_->setDefaultSuffix(QStringLiteral("MEM"));
        // Opening a name that does not exist is allowed: an empty image is made under it.
        openFile_->setFileMode(QFileDialog::AnyFile);
    }
    openFile_->setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave
                                                          : QFileDialog::AcceptOpen);
    openFile_->selectFile(QString());
    if (openFile_->exec() != QDialog::Accepted) return {};
    const QStringList files = openFile_->selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

MemoryFileLoad SessionCommands::load(const QString& fileName) {
    MemoryFileLoad loaded = memory_.LoadMemory(fileName);
    if (loaded.ok && afterLoad_) afterLoad_();
    return loaded;
}

QString SessionCommands::lockNotice() {
    if (lock_->acquire()) return {};
    const auto holder = lock_->holder();
    // No lock could be made (a folder without write access): there is nothing to tell.
    if (!holder) return {};
    QString process = QString::number(holder->pid);
    if (!holder->host.isEmpty()) process += QStringLiteral(" on ") + holder->host;
    return QStringLiteral(
               "%1 is in use by another window (process %2): saves ask before "
               "overwriting")
        .arg(QString::fromLatin1(kDefaultFileName), process);
}

void SessionCommands::loadAtStart() {
    const QString inUse = lockNotice();
    MemoryFileLoad loaded;
    // The session starts here: nothing before it to undo.
    calc_.undo().withoutSteps([&] { loaded = load(defaultMemoryFile()); });
    const QString text =
        joined(joined(loaded.ok ? QString() : loadFailure(defaultMemoryFile(), loaded), inUse),
               historyNotice(defaultMemoryFile()));
    if (!text.isEmpty()) setStatus(text);
}

void SessionCommands::openFile(const QString& fileName) {
    SessionState before = captureSession(memory_, range_, calc_.settings());
    MemoryFileLoad loaded;
    // The load's changes of the lines are one step, the whole session before and after it.
    calc_.undo().applying([&] { loaded = load(fileName); });
    if (!loaded.ok) {
        setStatus(loadFailure(fileName, loaded));
        return;
    }
    setStatus(joined(QStringLiteral("Loaded memory image from: ") + shown(fileName),
                     historyNotice(fileName)));
    calc_.undo().addStep(new OpenStep(calc_, memory_, range_, std::move(before),
                                      captureSession(memory_, range_, calc_.settings()), fileName,
                                      [this](const QString& status) {
                                          if (afterLoad_) afterLoad_();
                                          setStatus(status);
                                      }));
}

void SessionCommands::openMemory() {
    const QString name = fileNames_(FileDialogMode::Open);
    if (name.isEmpty()) return;
    openFile(name);
}

QString SessionCommands::besideName(const QString& fileName) const {
    const std::string base = fileName.toStdString();
    const FileStamp stamp = fileStamp(QDateTime::currentDateTime());
    for (int n = 1; n <= 1000; ++n) {
        const QString name = QString::fromStdString(keepBothFileName(base, stamp, n));
        if (!nameTaken(name)) return name;
    }
    return {};
}

MemoryFileSave SessionCommands::write(const QString& fileName, SaveMoment moment) {
    return moment == SaveMoment::Exit ? memory_.saveAtEnd(fileName) : memory_.SaveMemory(fileName);
}

SessionCommands::GuardedSave SessionCommands::saveGuarded(const QString& fileName,
                                                          SaveMoment moment, int depth) {
    GuardedSave result;
    const DiskChange change = memory_.changeOnDisk(fileName);
    SaveAction action = SaveAction::WriteHere;
    QString beside;
    if (mustAskBeforeSave(change)) {
        beside = besideName(fileName);
        action = saveActionFor(chooser_({fileName, change, beside, moment}), moment);
        // A save under another name may land on a file that changed too; that is asked about
        // again, a few times at most.
        if (action == SaveAction::AskName) {
            const QString other = depth < 8 ? fileNames_(FileDialogMode::Save) : QString();
            if (!other.isEmpty()) {
                GuardedSave elsewhere = saveGuarded(other, moment, depth + 1);
                // At the end, a save under the chosen name that failed still keeps the session:
                // beside this file, as "Keep Both" would.
                if (moment != SaveMoment::Exit || !elsewhere.written || elsewhere.saved.ok)
                    return elsewhere;
                result.failedElsewhere = couldNotSave(elsewhere.fileName, elsewhere.saved.reason);
                action = SaveAction::WriteBeside;
            } else {
                action = saveActionWhenNameCancelled(moment);
            }
        }
    }
    switch (action) {
        case SaveAction::WriteHere:
        case SaveAction::AskName:
            result.fileName = fileName;
            break;
        case SaveAction::WriteBeside:
            // Taken while the question was open: the next free one.
            if (beside.isEmpty() || nameTaken(beside)) beside = besideName(fileName);
            result.fileName = beside;
            result.leftAsItIs = fileName;
            break;
        case SaveAction::DontWrite:
            result.leftAsItIs = fileName;
            return result;
    }
    if (result.fileName.isEmpty()) {
        result.saved.reason = QStringLiteral("no free name beside it");
        result.fileName = fileName;
    } else {
        result.saved = write(result.fileName, moment);
    }
    result.written = true;
    return result;
}

void SessionCommands::saveMemory() {
    const QString name = fileNames_(FileDialogMode::Save);
    if (name.isEmpty()) return;
    const GuardedSave save = saveGuarded(name, SaveMoment::Command);
    if (!save.written) {
        setStatus(QStringLiteral("Not saved: %1 changed on disk since this window loaded or "
                                 "saved it")
                      .arg(QFileInfo(save.leftAsItIs).fileName()));
        return;
    }
    if (!save.saved.ok) {
        setStatus(couldNotSave(save.fileName, save.saved.reason));
        return;
    }
    QString text = savedText(save.fileName, save.saved);
    if (!save.leftAsItIs.isEmpty())
        text = joined(text, QStringLiteral("%1 had changed and is left as it is")
                                .arg(QFileInfo(save.leftAsItIs).fileName()));
    setStatus(text);
}

void SessionCommands::saveOnExit() {
    const GuardedSave save = saveGuarded(defaultMemoryFile(), SaveMoment::Exit);
    const MemoryFileSave& saved = save.saved;
    // The status line is no longer seen: only what went wrong is told, in a message box.
    QString text;
    if (!saved.historyNotKept.isEmpty())
        text = QStringLiteral("Could not keep the whole history beside the memory image (%1)")
                   .arg(saved.historyNotKept);
    if (!saved.ok) text = joined(couldNotSave(save.fileName, saved.reason), text);
    if (!save.failedElsewhere.isEmpty())
        text = joined(save.failedElsewhere +
                          (saved.ok ? QStringLiteral("; this session is in ") + shown(save.fileName)
                                    : QString()),
                      text);
    QString parts = partsNotice(saved);
    if (text.isEmpty() && !parts.isEmpty()) parts[0] = parts[0].toUpper();
    text = joined(text, parts);
    if (!text.isEmpty()) warn_(text);
    // The last save is done: another window may have the file now.
    lock_->release();
}

void SessionCommands::showAbout() {
    if (!about_) {
        about_ = new StartUp(&calc_);
        about_->setAttribute(Qt::WA_DeleteOnClose);
        about_->load(StartUp::Role::AboutBox, {});
    }
    about_->enlargeForAbout();
    about_->show();
    about_->raise();
    about_->activateWindow();
}

}  // namespace curv
