/*
 * Asks for the two ends of an interval in a small modal-style form with OK and Cancel. The text
 * fields are the only store of the bounds: setBounds() writes numbers into them as text, and
 * from() and to() parse whatever they hold when called.
 */
#include "grapher/ui/AreaDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/Engine.h"
#include "engine/ui/Cp437Text.h"

namespace curv::ui {

AreaDialog::AreaDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AreaDialog"));
    setWindowTitle(QStringLiteral("Area"));
    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("AreaFrom"));
    from_->setAlignment(Qt::AlignRight);
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("AreaTo"));
    to_->setAlignment(Qt::AlignRight);
    fromLabel_ = new QLabel(this);
    toLabel_ = new QLabel(this);
    fromLabel_->setBuddy(from_);
    toLabel_->setBuddy(to_);
    auto* form = new QFormLayout;
    form->addRow(fromLabel_, from_);
    form->addRow(toLabel_, to_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Gives the labels and fields usable contents, the interval 0 to 1 in x, until the caller sets
    // its own.
    setBounds(QStringLiteral("x"), 0.0, 1.0);
}

void AreaDialog::setBounds(const QString& letter, double from, double to) {
    fromLabel_->setText(QStringLiteral("From %1:").arg(letter));
    toLabel_->setText(QStringLiteral("To %1:").arg(letter));
    from_->setText(fromCp437(displayText(from)));
    to_->setText(fromCp437(displayText(to)));
    // The lower bound is selected and focused, so typing replaces it at once.
    from_->selectAll();
    from_->setFocus();
}

double AreaDialog::from() const {
    // Parsed anew on each call, so an untouched bound comes back as displayText() wrote it, not as
    // the double given to setBounds().
    return typedNumber(from_->text());
}

double AreaDialog::to() const {
    return typedNumber(to_->text());
}

}  // namespace curv::ui
