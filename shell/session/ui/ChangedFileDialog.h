#pragma once

#include <QDialog>
#include <QString>
#include <map>

#include "shell/session/ChangedFilePolicy.h"

class QAbstractButton;
class QLabel;

namespace curv {

// A save about to go over a file that changed since this window read or wrote it.
struct ChangedFileQuestion {
    QString fileName;  // as the user knows it
    DiskChange change = DiskChange::Changed;
    QString besideName;  // where "Keep Both" puts this session
    SaveMoment moment = SaveMoment::Command;
};

// The question's text: what happened to the file and what each answer does.
QString changedFileText(const ChangedFileQuestion& question);

// Asks the question with the buttons "Overwrite", "Save As...", "Keep Both" and, during the
// session, "Cancel". At the window's end there is no Cancel: closing the question keeps both, so
// the session is never lost. "Keep Both", which loses nothing, is the default button.
class ChangedFileDialog : public QDialog {
    Q_OBJECT
public:
    ChangedFileDialog(const ChangedFileQuestion& question, QWidget* parent = nullptr);

    // The answer given; before one is given, or when the dialog was closed, what closing means.
    ChangedFileAnswer answer() const { return answer_; }
    // The button for an answer; null for Cancel at the end.
    QAbstractButton* button(ChangedFileAnswer answer) const;
    QLabel* textLabel() const { return text_; }

private:
    std::map<ChangedFileAnswer, QAbstractButton*> buttons_;
    ChangedFileAnswer answer_;
    QLabel* text_ = nullptr;
};

// Shows the dialog, modal, and gives its answer.
ChangedFileAnswer askAboutChangedFile(const ChangedFileQuestion& question, QWidget* parent);

}  // namespace curv
