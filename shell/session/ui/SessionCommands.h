#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "shell/session/ui/WindowMemory.h"
#include "shell/ui/StartUp.h"

class QFileDialog;

namespace curv {

class Calc;
class GraphRangeModel;
class HistoryKeeper;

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

    // Attaches to the window's signals; the window owns this object.
    SessionCommands(Calc& calc, GraphRangeModel& range, const QString& startFolder);

    // Replace the file dialog and the message box, e.g. for tests.
    void setFileNameProvider(FileNameProvider provider) { fileNames_ = std::move(provider); }
    void setWarningSink(WarningSink sink) { warn_ = std::move(sink); }
    // Runs after every load that read its file, e.g. to refresh a dialog that shows loaded values.
    void setAfterLoad(std::function<void()> hook) { afterLoad_ = std::move(hook); }

    QString defaultMemoryFile() const;
    WindowMemory& memory() { return memory_; }
    HistoryKeeper& historyKeeper() { return *history_; }

    // Start-up: reads CURVIM.MEM (an empty one is created when there is none). The status line
    // tells of a file that could not be loaded and of a history file the last session left.
    void loadAtStart();
    // Loads a named image and says so in the status line, as Open does after its dialog.
    void openFile(const QString& fileName);
    void openMemory();
    void saveMemory();
    // Saves CURVIM.MEM once, before the program ends, the whole history beside it when the
    // image cannot hold all of it.
    void saveOnExit();
    // The start-up window, taller, as a modeless About box; made afresh after its OK.
    void showAbout();
    StartUp* aboutBox() const { return about_; }

private:
    QString askFileName(FileDialogMode mode);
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
    std::function<void()> afterLoad_;
    QFileDialog* openFile_ = nullptr;  // OpenFile, made on first use
    QPointer<StartUp> about_;
    HistoryKeeper* history_ = nullptr;  // owned by the window
};

}  // namespace curv
