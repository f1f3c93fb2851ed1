/*
 * Watches the calculator history's size against what a memory image block can hold, and writes the
 * history to a text file on request. Row changes in the history model lead to one deferred check,
 * which measures the input line and history together and warns through the status sink. Saving
 * runs separately from the menu action: a name provider gives the path, and the outcome goes to
 * the same sink.
 */
#include "shell/session/ui/HistoryKeeper.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QTimer>

#include "calculator/ui/LineListView.h"
#include "shell/session/MemoryFilePolicy.h"
#include "shell/session/MemoryImage.h"
#include "shell/session/ui/MemoryFile.h"
#include "shell/ui/Calc.h"

namespace curv {

HistoryKeeper::HistoryKeeper(Calc& calc, const QString& imageFileName, StatusSink status)
    : QObject(&calc), calc_(calc), imageFileName_(imageFileName), status_(std::move(status)) {
    // The file dialog is the default provider; setFileNameProvider can replace it, so
    // saveHistoryAs never calls the dialog directly.
    fileNames_ = [this] { return askFileName(); };

    saveAction_ = new QAction(QString::fromUtf8("Save history as\u2026"), this);
    saveAction_->setObjectName("SaveHistoryAs");
    connect(saveAction_, &QAction::triggered, this, &HistoryKeeper::saveHistoryAs);
    if (auto* view = qobject_cast<LineListView*>(calc.textWindow()))
        view->addContextAction(saveAction_);

    // Looked at once the event that added lines is over, not for every line of a long trace.
    QAbstractItemModel* model = calc.textWindow()->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &HistoryKeeper::scheduleCheck);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &HistoryKeeper::scheduleCheck);
    connect(model, &QAbstractItemModel::modelReset, this, &HistoryKeeper::scheduleCheck);
}

void HistoryKeeper::scheduleCheck() {
    // A trace that adds 500 lines in one event gets here 500 times but starts one timer; the flag
    // drops the other 499.
    if (checkPending_) return;
    checkPending_ = true;
    QTimer::singleShot(0, this, &HistoryKeeper::checkSize);
}

void HistoryKeeper::checkSize() {
    // Cleared before the early returns, or a check that ended while busy would block all later
    // ones.
    checkPending_ = false;
    // A running solve or plot writes its own status; the lines it adds at its end bring the
    // check back once it is over.
    if (calc_.busy()) return;
    const std::size_t size =
        calculatorBlockSize(calc_.inputText(Calc::CalculatorPage), calc_.history().lines());
    if (size <= kMemoryBlockLimit) {
        // Fitting again rearms the warning, so the next growth past the limit is reported once
        // more. A size equal to the limit still fits.
        warned_ = false;
        return;
    }
    if (warned_) return;
    warned_ = true;
    status_(QStringLiteral("History too long for the memory image: Exit keeps all of it in a "
                           "text file beside %1; right-click the history to save it")
                .arg(QFileInfo(imageFileName_).fileName()));
}

QString HistoryKeeper::askFileName() {
    const QString start =
        QDir(QFileInfo(imageFileName_).absolutePath()).filePath(QStringLiteral("history.txt"));
    return QFileDialog::getSaveFileName(&calc_, QStringLiteral("Save History"), start,
                                        QStringLiteral("Text files (*.txt);;All File Types (*)"));
}

void HistoryKeeper::saveHistoryAs() {
    const QString name = fileNames_();
    if (name.isEmpty()) return;
    // Fetched after the dialog has closed, because its event loop may let the history change while
    // it is open.
    const std::vector<std::string>& lines = calc_.history().lines();
    const QString shown = QDir::toNativeSeparators(name);
    const QString failure = writeTextFile(name, historyText(lines));
    if (!failure.isEmpty()) {
        status_(QStringLiteral("Could not save the history: %1 (%2)").arg(shown, failure));
        return;
    }
    // The count is filled in before the path, so a "%1" inside a file name is not taken for a
    // placeholder.
    status_(QStringLiteral("Saved the history (%1 lines) to: %2")
                .arg(static_cast<qsizetype>(lines.size()))
                .arg(shown));
}

}  // namespace curv
