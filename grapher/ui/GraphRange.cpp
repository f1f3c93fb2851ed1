/*
 * Builds a modeless dialog of nine line edits and keeps them in step with a range model held by
 * reference. Typing flows from a box through textChanged into the model; showTexts() carries the
 * model's texts the other way after the model has been refilled or reset. OK is the one path that
 * applies the texts, first on a copy and then on the model itself. The visibility of the problem
 * label doubles as state: while it is shown, activating the window refills nothing.
 */
#include "grapher/ui/GraphRange.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Limits.h"
#include "engine/ui/Cp437Text.h"

namespace curv::ui {

// The model must outlive the dialog. The three createFrame() calls fill boxes_, so they have to
// run before showTexts(), which reads every box.
GraphRange::GraphRange(GraphRangeModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("GraphRange"));
    setWindowTitle(QStringLiteral("Graphing Range"));
    setModal(false);

    auto* frames = new QVBoxLayout;
    frames->addWidget(createFrame(RangeBox::xMin));
    frames->addWidget(createFrame(RangeBox::yMin));
    frames->addWidget(createFrame(RangeBox::tMin));

    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("Ok"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("Cancel"));
    standard_ = new QPushButton(QStringLiteral("&Standard"));
    standard_->setObjectName(QStringLiteral("ZmStd"));
    ok_->setAccessibleDescription(QStringLiteral("Apply the range and close"));
    cancel_->setAccessibleDescription(QStringLiteral("Close without applying"));
    // The button text carries an ampersand for its Alt+S mnemonic, so the spoken name is given
    // separately without it.
    standard_->setAccessibleName(QStringLiteral("Standard"));
    standard_->setAccessibleDescription(
        QStringLiteral("Put the standard range into every box; OK applies it"));
    // Enter anywhere in the dialog acts as OK.
    ok_->setDefault(true);
    // In a dialog, a focused auto-default button takes over the default role from OK, and Enter
    // would then press it.
    cancel_->setAutoDefault(false);
    standard_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addSpacing(12);
    buttons->addWidget(standard_);
    buttons->addStretch(1);

    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("RangeProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00000;"));
    problem_->setAccessibleName(QStringLiteral("Range problem"));
    problem_->setAccessibleDescription(QStringLiteral("Why the last OK applied nothing"));
    // event() reads this hidden state as "nothing is refused", so the label has to start out
    // hidden.
    problem_->hide();
    frames->addWidget(problem_);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(frames, 1);
    layout->addLayout(buttons);
    // The dialog follows its size hint, so it grows when the problem label appears and shrinks
    // when it goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &GraphRange::clickOk);
    connect(cancel_, &QPushButton::clicked, this, &GraphRange::clickCancel);
    connect(standard_, &QPushButton::clicked, this, &GraphRange::clickStandard);
    showTexts();
}

// Builds the box for first and the two that follow it, so RangeBox must run in the order of the
// tables below: yMin gives i = 3, 4, 5, hence yMinBox, yMaxBox and ySclBox.
QWidget* GraphRange::createFrame(RangeBox first) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* form = new QFormLayout(frame);
    form->setLabelAlignment(Qt::AlignRight);
    for (int i = static_cast<int>(first); i < static_cast<int>(first) + 3; ++i) {
        const auto which = static_cast<RangeBox>(i);
        auto* edit = new QLineEdit;
        static const char* const names[kRangeBoxCount] = {"xMinBox",  "xMaxBox",  "xSclBox",
                                                          "yMinBox",  "yMaxBox",  "ySclBox",
                                                          "tMinimum", "tMaximum", "tStep"};
        edit->setObjectName(QString::fromLatin1(names[i]));
        static const char* const spoken[kRangeBoxCount] = {
            "x minimum", "x maximum",     "x scale",       "y minimum", "y maximum",
            "y scale",   "Theta minimum", "Theta maximum", "Theta step"};
        static const char* const described[kRangeBoxCount] = {
            "Left edge of the graph",
            "Right edge of the graph",
            "Spacing of the ticks on the x axis",
            "Bottom edge of the graph",
            "Top edge of the graph",
            "Spacing of the ticks on the y axis",
            "First angle of a polar graph, in degrees",
            "Last angle of a polar graph, in degrees",
            "Angle step of a polar graph, in degrees"};
        edit->setAccessibleName(QString::fromLatin1(spoken[i]));
        edit->setAccessibleDescription(QString::fromLatin1(described[i]));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(static_cast<int>(kMaxTextLength));
        edit->setValidator(newCp437Validator(edit));
        boxes_[boxIndex(which)] = edit;
        connect(edit, &QLineEdit::textChanged, this, [this, which](const QString& text) {
            // Text that has no code page form reaches the model as an empty string.
            model_.setText(which, toCp437(text).value_or(std::string()));
        });
        // One label width in all three frames, so the boxes line up.
        auto* label = new QLabel(fromCp437(GraphRangeModel::label(which)));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("yMinimum:")));
        label->setBuddy(edit);
        form->addRow(label, edit);
    }
    return frame;
}

void GraphRange::showTexts() {
    for (int i = 0; i < kRangeBoxCount; ++i) {
        const auto which = static_cast<RangeBox>(i);
        const QString text = fromCp437(model_.text(which));
        // Setting an equal text would still move the cursor and drop the selection and undo
        // history, so unchanged boxes are left alone.
        if (box(which)->text() != text) box(which)->setText(text);
    }
}

bool GraphRange::event(QEvent* event) {
    // While a refusal is shown the typed texts stay, so the user can mend them.
    if (event->type() == QEvent::WindowActivate && problem_->isHidden()) {
        model_.activate();
        showTexts();
    }
    return QDialog::event(event);
}

// Needs a reason that is not empty, and its first letter picks the axis. With a minimum of 1e39,
// beyond a single's range of about 3.4e38, the minimum box is returned; with both ends at 5 it is
// the maximum box.
RangeBox GraphRange::boxToFix(const std::string& reason) const {
    const bool x = reason.front() == 'x';
    const auto min = x ? RangeBox::xMin : RangeBox::yMin;
    const auto max = x ? RangeBox::xMax : RangeBox::yMax;
    // Too large: the end that a single cannot hold; equal ends: the maximum, to widen the range.
    const double minValue = leadingNumber(model_.text(min));
    if (!std::isfinite(static_cast<float>(minValue))) return min;
    return max;
}

// An empty reason hides the label, which also lets event() refill the boxes again.
void GraphRange::showProblem(const QString& reason) {
    problem_->setText(reason);
    problem_->setVisible(!reason.isEmpty());
}

void GraphRange::clickOk() {
    // Tried on a copy first, so a refused OK changes nothing at all.
    GraphRangeModel trial = model_;
    const std::string reason = trial.applyOk();
    if (!reason.empty()) {
        showProblem(fromCp437(reason));
        QLineEdit* fix = box(boxToFix(reason));
        fix->setFocus();
        fix->selectAll();
        emit rangeRefused(fromCp437(reason));
        return;
    }
    // The copy has just accepted the same texts, so the result is not looked at a second time.
    model_.applyOk();
    showProblem(QString());
    hide();
    emit rangeApplied();
}

// Edits are already in the model and are not undone here; what Cancel leaves out is applyOk().
void GraphRange::clickCancel() {
    showProblem(QString());
    hide();
}

// A shown refusal concerned texts that are about to be replaced, so it is cleared first.
void GraphRange::clickStandard() {
    showProblem(QString());
    model_.standard();
    showTexts();
}

// QDialog sends Escape and the close button here. The base version is not called, so the dialog's
// own rejected and finished signals stay silent.
void GraphRange::reject() {
    clickCancel();
}

}  // namespace curv::ui
