#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace curv {

class Calc;

// Keeps the calculator history safe from the memory image's limit of 32767 characters a block:
// the status line warns the first time the history outgrows what an image can hold (again after
// it shrank back and grew once more), and the history's context menu offers "Save history as…"
// at any time. The save at the end keeps the whole history beside the image itself
// (WindowMemory::saveAtEnd).
class HistoryKeeper : public QObject {
    Q_OBJECT
public:
    // Gives the chosen file's full name, or the empty text when the dialog was cancelled.
    using FileNameProvider = std::function<QString()>;
    using StatusSink = std::function<void(const QString& text)>;

    // Attaches to the window's history list; the window owns this object. imageFileName is the
    // image saved at the end, named in the warning.
    HistoryKeeper(Calc& calc, const QString& imageFileName, StatusSink status);

    void setFileNameProvider(FileNameProvider provider) { fileNames_ = std::move(provider); }
    QAction* saveAction() const { return saveAction_; }

    // "Save history as…": asks for a name and writes the history there as UTF-8 text.
    void saveHistoryAs();
    // Whether the history is over the limit and the user was told.
    bool warned() const { return warned_; }

private:
    QString askFileName();
    void scheduleCheck();
    void checkSize();

    Calc& calc_;
    QString imageFileName_;
    StatusSink status_;
    FileNameProvider fileNames_;
    QAction* saveAction_ = nullptr;
    bool checkPending_ = false;
    bool warned_ = false;
};

}  // namespace curv
