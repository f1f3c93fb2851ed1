/*
 * Turns a conflict between this session and a file on disk into a question and returns the user's
 * choice. The text is built first, from the kind of change and the save moment; the dialog then
 * shows it above its buttons. Each button stores its own answer before ending the modal loop, so
 * the caller reads the stored answer, not the dialog's result code. Nothing here touches the disk.
 */
#include "shell/session/ui/ChangedFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace curv {

QString changedFileText(const ChangedFileQuestion& q) {
    const QString name = QFileInfo(q.fileName).fileName();
    QString what;
    switch (q.change) {
        case DiskChange::Vanished:
            what = QStringLiteral(
                "%1 is gone since this window loaded or saved it: another "
                "window or program removed or renamed it.");
            break;
        case DiskChange::Appeared:
            what = QStringLiteral(
                "%1 has appeared since this window found no file there: "
                "another window or program wrote it.");
            break;
        default:
            what = QStringLiteral(
                "%1 has changed since this window loaded or saved it: another "
                "window or program wrote it.");
            break;
    }
    QString text = what.arg(name) + QStringLiteral("\n\n");
    // The second arg() applies to this literal alone, so a file name that itself contains "%1" is
    // left as it is.
    text += QStringLiteral(
                "Overwrite it with this session, save this session under another "
                "name, or keep both: this session goes to %1 beside it.")
                .arg(QFileInfo(q.besideName).fileName());
    if (q.moment == SaveMoment::Exit)
        text += QStringLiteral("\n\nClosing this question keeps both.");
    return text;
}

// The answer starts as what closing means, because Escape or the window's close button runs no
// button handler. The save policy decides it: if Cancel at this moment would write beside the
// file, the start value is KeepBoth, otherwise Cancel.
ChangedFileDialog::ChangedFileDialog(const ChangedFileQuestion& question, QWidget* parent)
    : QDialog(parent),
      answer_(saveActionFor(ChangedFileAnswer::Cancel, question.moment) == SaveAction::WriteBeside
                  ? ChangedFileAnswer::KeepBoth
                  : ChangedFileAnswer::Cancel) {
    setWindowTitle(QStringLiteral("Memory Image Changed"));
    setObjectName(QStringLiteral("ChangedFileDialog"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(changedFileText(question), this);
    // File names are shown as they are, never read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setMinimumWidth(420);
    layout->addWidget(text_);

    auto* box = new QDialogButtonBox(this);
    const auto add = [&](ChangedFileAnswer answer, const QString& caption,
                         QDialogButtonBox::ButtonRole role, const char* name) {
        QPushButton* b = box->addButton(caption, role);
        b->setObjectName(QString::fromLatin1(name));
        buttons_[answer] = b;
        // The answer is captured by value, since the handler runs after the constructor's locals
        // are gone.
        connect(b, &QPushButton::clicked, this, [this, answer] {
            answer_ = answer;
            answer == ChangedFileAnswer::Cancel ? reject() : accept();
        });
        return b;
    };
    add(ChangedFileAnswer::Overwrite, QStringLiteral("&Overwrite"),
        QDialogButtonBox::DestructiveRole, "overwrite");
    add(ChangedFileAnswer::SaveAs, QStringLiteral("Save &As..."), QDialogButtonBox::ActionRole,
        "saveAs");
    QPushButton* keep = add(ChangedFileAnswer::KeepBoth, QStringLiteral("&Keep Both"),
                            QDialogButtonBox::AcceptRole, "keepBoth");
    // Without this button the map has no Cancel entry, so button() gives null for it.
    if (question.moment == SaveMoment::Command)
        add(ChangedFileAnswer::Cancel, QStringLiteral("Cancel"), QDialogButtonBox::RejectRole,
            "cancel");
    // Focus matters as well as the default: a focused push button in a dialog takes Enter for
    // itself, so focus on Overwrite would make Enter overwrite.
    keep->setDefault(true);
    keep->setFocus();
    layout->addWidget(box);
}

QAbstractButton* ChangedFileDialog::button(ChangedFileAnswer answer) const {
    const auto it = buttons_.find(answer);
    return it == buttons_.end() ? nullptr : it->second;
}

ChangedFileAnswer askAboutChangedFile(const ChangedFileQuestion& question, QWidget* parent) {
    ChangedFileDialog dialog(question, parent);
    // The result of exec() is ignored because three different answers all end in accept().
    dialog.exec();
    return dialog.answer();
}

}  // namespace curv
