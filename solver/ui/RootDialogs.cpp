/*
 * Builds two dialogs around a root search: one takes the ends of an interval as text, the other
 * shows the result and lets a row be picked. Numbers go out through numberString and come back
 * through typedNumber, both by way of code page 437 text. The list dialog copies what it needs
 * from the RootSearch in its constructor and keeps no reference to it. A list row, its entry in
 * values_ and its root in the search share one index, and the caller of chosen() relies on that.
 */
#include "solver/ui/RootDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Cp437Text.h"

namespace curv {

namespace {

QString numberString(double value) {
    return fromCp437(numberText(value));
}

// When toCp437 yields no text, an empty string is parsed in its place, so the optional is never
// read while empty.
double typedNumber(const QLineEdit* box) {
    return leadingNumber(toCp437(box->text()).value_or(std::string()));
}

}  // namespace

RootIntervalDialog::RootIntervalDialog(double From, double To, QWidget* parent)
    : QDialog(parent),
      from_(new QLineEdit(numberString(From))),
      to_(new QLineEdit(numberString(To))) {
    setWindowTitle(tr("Every root"));
    from_->setObjectName("RootsFrom");
    to_->setObjectName("RootsTo");
    from_->setValidator(newCp437Validator(from_));
    to_->setValidator(newCp437Validator(to_));
    auto* form = new QFormLayout;
    form->addRow(tr("From:"), from_);
    form->addRow(tr("To:"), to_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The boxes, labels and buttons were made without a parent; adding them to the dialog's own
    // layout makes the dialog their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Look for every root between:")));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Parsed afresh on each call and passed on unchecked: the order of the limits and an infinite
// value are left to the caller.
double RootIntervalDialog::from() const {
    return typedNumber(from_);
}
double RootIntervalDialog::to() const {
    return typedNumber(to_);
}

RootListDialog::RootListDialog(std::string_view name, const RootSearch& search, QWidget* parent)
    : QDialog(parent), list_(new QListWidget), use_(new QPushButton(tr("Use"))) {
    const QString unknown = fromCp437(name);
    setWindowTitle(tr("Every root of %1").arg(unknown));
    list_->setObjectName("RootList");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // values_ and the list grow together, so sorting or filtering only one would copy or choose
    // the wrong root.
    for (const FoundRoot& root : search.roots) {
        const QString value = unknown + QLatin1Char('=') + numberString(root.x);
        values_.push_back(value);
        QString row = value + QStringLiteral("    Left-Right: ") + numberString(root.residual);
        if (root.touching) row += tr("  (touches 0)");
        list_->addItem(row);
    }
    // This also selects the first row, so an immediate "Copy" takes that row alone, not the whole
    // list.
    if (list_->count() > 0) list_->setCurrentRow(0);

    const int count = static_cast<int>(search.roots.size());
    QString summary = count == 0   ? tr("No roots found.")
                      : count == 1 ? tr("1 root found.")
                                   : tr("%1 roots found.").arg(count);
    // The reason for an early end follows the count: three roots and Stopped give "3 roots found.
    // The search was stopped."
    if (search.end == RootSearchEnd::TooManyRoots)
        summary += tr(" The search stopped at %1 roots.").arg(kMaxRoots);
    else if (search.end == RootSearchEnd::Stopped)
        summary += tr(" The search was stopped.");
    else if (search.end == RootSearchEnd::OutOfEvaluations)
        summary += tr(" The search ran out of evaluations.");
    auto* label = new QLabel(summary);
    label->setObjectName("RootSummary");

    auto* copyAction = new QAction(tr("Copy"), list_);
    copyAction->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the list has the focus, and only because the action is added
    // to the list below.
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction, &QAction::triggered, this, &RootListDialog::copy);
    list_->addAction(copyAction);

    auto* buttons = new QDialogButtonBox;
    use_->setObjectName("RootUse");
    use_->setToolTip(tr("Writes the selected root into the variable's line (Enter)"));
    use_->setEnabled(list_->count() > 0);
    use_->setDefault(true);
    auto* copyButton = new QPushButton(tr("Copy"));
    copyButton->setObjectName("RootCopy");
    copyButton->setToolTip(
        tr("Copies the selected roots, or all of them, as NAME=VALUE lines "
           "(Ctrl+C in the list)"));
    buttons->addButton(use_, QDialogButtonBox::AcceptRole);
    buttons->addButton(copyButton, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    // Connected to the click instead of the box's accepted signal, so that the row is stored
    // before the dialog closes.
    connect(use_, &QPushButton::clicked, this, &RootListDialog::useSelected);
    connect(copyButton, &QPushButton::clicked, this, &RootListDialog::copy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &RootListDialog::useSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(420, 360);
}

// Lines follow list order, not the order of selection: with rows 0 and 2 selected, entry 0 comes
// first, then entry 2, each ending in a newline.
QString RootListDialog::copiedText() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->isSelected()) lines << values_[static_cast<std::size_t>(i)];
    }
    if (lines.isEmpty()) {
        for (const QString& value : values_)
            lines << value;
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void RootListDialog::copy() {
    QApplication::clipboard()->setText(copiedText());
}

void RootListDialog::useSelected() {
    // The current row decides, even when several are selected; without one the dialog stays open.
    const int row = list_->currentRow();
    if (row < 0) return;
    chosen_ = row;
    accept();
}

}  // namespace curv
