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

}  // namespace

SessionCommands::SessionCommands(Calc& calc, GraphRangeModel& range, const QString& startFolder)
    : QObject(&calc), calc_(calc), range_(range), memory_(calc, range), startFolder_(startFolder) {
    fileNames_ = [this](FileDialogMode mode) { return askFileName(mode); };
    warn_ = [this](const QString& text) {
        QMessageBox::warning(&calc_, QStringLiteral("Curvimetry"), text);
    };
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

void SessionCommands::loadAtStart() {
    MemoryFileLoad loaded;
    // The session starts here: nothing before it to undo.
    calc_.undo().withoutSteps([&] { loaded = load(defaultMemoryFile()); });
    const QString text = joined(loaded.ok ? QString() : loadFailure(defaultMemoryFile(), loaded),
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

void SessionCommands::saveMemory() {
    const QString name = fileNames_(FileDialogMode::Save);
    if (name.isEmpty()) return;
    const MemoryFileSave saved = memory_.SaveMemory(name);
    if (!saved.ok) {
        setStatus(couldNotSave(name, saved.reason));
        return;
    }
    QString text = QStringLiteral("Saved memory image to: ") + shown(name);
    if (saved.droppedHistoryLines > 0)
        text += QStringLiteral(
                    " (the %1 oldest history lines were left out to fit; "
                    "right-click the history to save all of it)")
                    .arg(saved.droppedHistoryLines);
    if (!saved.keptAs.isEmpty())
        text += QStringLiteral("; the file that was there is now ") + shown(saved.keptAs);
    setStatus(joined(text, partsNotice(saved)));
}

void SessionCommands::saveOnExit() {
    const MemoryFileSave saved = memory_.saveAtEnd(defaultMemoryFile());
    // The status line is no longer seen: only what went wrong is told, in a message box.
    QString text;
    if (!saved.historyNotKept.isEmpty())
        text = QStringLiteral("Could not keep the whole history beside the memory image (%1)")
                   .arg(saved.historyNotKept);
    if (!saved.ok) text = joined(couldNotSave(defaultMemoryFile(), saved.reason), text);
    QString parts = partsNotice(saved);
    if (text.isEmpty() && !parts.isEmpty()) parts[0] = parts[0].toUpper();
    text = joined(text, parts);
    if (!text.isEmpty()) warn_(text);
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
