#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "shell/session/ui/ChangedFileDialog.h"
#include "shell/session/ui/WindowMemory.h"
#include "shell/ui/StartUp.h"

class QFileDialog;

namespace curv {

class Calc;
class GraphRangeModel;
class HistoryKeeper;
class SessionLock;

// The main window's Open, Save and Exit, the saving of CURVIM.MEM whenever the window closes,
// and the About box. CURVIM.MEM always lives in the folder the program started in, whatever
// folder the file dialog last showed.
class SessionCommands : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultFileName = "CURVIM.MEM";

    enum class FileDialogMode { Open, Save };
    // Gives the chosen file's full name, or the empty text when the dialog was cancelled.
    using FileNameProvider = std::function<QString(FileDialogMode)>;
    // Tells the user of a failed save at the very end, when the status line is no longer seen.
    using WarningSink = std::function<void(const QString& text)>;
    // Answers the question before a save over a file that changed since this window read or
    // wrote it.
    using ChangedFileChooser = std::function<ChangedFileAnswer(const ChangedFileQuestion&)>;

    // Attaches to the window's signals; the window owns this object.
    SessionCommands(Calc& calc, GraphRangeModel& range, const QString& startFolder);

    // Replace the file dialog and the message box, e.g. for tests.
    void setFileNameProvider(FileNameProvider provider) { fileNames_ = std::move(provider); }
    void setWarningSink(WarningSink sink) { warn_ = std::move(sink); }
    // Replace the question's dialog, e.g. for tests.
    void setChangedFileChooser(ChangedFileChooser chooser) { chooser_ = std::move(chooser); }
    // Runs after every load that read its file, e.g. to refresh a dialog that shows loaded values.
    void setAfterLoad(std::function<void()> hook) { afterLoad_ = std::move(hook); }

    QString defaultMemoryFile() const;
    WindowMemory& memory() { return memory_; }
    HistoryKeeper& historyKeeper() { return *history_; }
    // The lock on CURVIM.MEM, taken at start-up when no other window holds it and given up after
    // the save at the end.
    SessionLock& sessionLock() { return *lock_; }

    // Start-up: takes the lock on CURVIM.MEM and reads it (an empty one is created when there is
    // none). The status line tells of a file that could not be loaded, of another window that
    // has it in use and of a history file the last session left.
    void loadAtStart();
    // Loads a named image and says so in the status line, as Open does after its dialog.
    void openFile(const QString& fileName);
    void openMemory();
    void saveMemory();
    // Saves CURVIM.MEM once, before the program ends, the whole history beside it when the
    // image cannot hold all of it; then gives up the lock.
    //
    // Every save first compares the file with what this window last read or wrote of it; when
    // another window or program changed it since, the user chooses: overwrite it, save under
    // another name, or keep both (this session under a new dated name beside it). Cancel writes
    // nothing during the session and keeps both at the end, so a session is never lost.
    void saveOnExit();
    // The start-up window, taller, as a modeless About box; made afresh after its OK.
    void showAbout();
    StartUp* aboutBox() const { return about_; }

private:
    QString askFileName(FileDialogMode mode);
    // A save through the check for a changed file: what was written where, or nothing.
    struct GuardedSave {
        bool written = false;
        QString fileName;  // the name written
        MemoryFileSave saved;
        QString leftAsItIs;  // the changed file this save did not overwrite
        // At the end: the save under the name chosen after "Save As" failed (why), and this
        // one went beside the changed file instead.
        QString failedElsewhere;
    };
    GuardedSave saveGuarded(const QString& fileName, SaveMoment moment, int depth = 0);
    MemoryFileSave write(const QString& fileName, SaveMoment moment);
    // A free dated name beside fileName for "Keep Both".
    QString besideName(const QString& fileName) const;
    // Where the status line says another window has CURVIM.MEM in use; empty when none does.
    QString lockNotice();
    // Limits the input lines to what the image can hold; a cut is told on the status line.
    void limitInputLines();
    MemoryFileLoad load(const QString& fileName);
    void setStatus(const QString& text);

    Calc& calc_;
    GraphRangeModel& range_;
    WindowMemory memory_;
    QString startFolder_;
    FileNameProvider fileNames_;
    WarningSink warn_;
    ChangedFileChooser chooser_;
    std::function<void()> afterLoad_;
    QFileDialog* openFile_ = nullptr;  // OpenFile, made on first use
    QPointer<StartUp> about_;
    HistoryKeeper* history_ = nullptr;  // owned by the window
    SessionLock* lock_ = nullptr;       // owned by this object
};

}  // namespace curv
