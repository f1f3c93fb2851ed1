#include "grapher/ui/GraphRange.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Cp437.h"

namespace curv::ui {

namespace {

QString fromCp437(std::string_view text) {
    return QString::fromStdString(cp437::toUtf8(text));
}

std::string toCp437(const QString& text) {
    // A character the code page cannot hold reads as a blank: the box is read by its leading
    // number, which such a character could never be part of.
    std::string out;
    for (const QChar c : text) {
        const auto byte = cp437::fromUnicode(c.unicode());
        out += byte ? static_cast<char>(*byte) : ' ';
    }
    return out;
}

}  // namespace

GraphRange::GraphRange(GraphRangeModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("GraphRange"));
    setWindowTitle(QStringLiteral("Graphing Range"));
    setModal(false);

    auto* frames = new QVBoxLayout;
    frames->addWidget(createFrame(GraphRangeModel::xMinBox));
    frames->addWidget(createFrame(GraphRangeModel::yMinBox));
    frames->addWidget(createFrame(GraphRangeModel::tMinimum));

    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("Ok"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("Cancel"));
    standard_ = new QPushButton(QStringLiteral("&Standard"));
    standard_->setObjectName(QStringLiteral("ZmStd"));
    // Enter anywhere in the dialog acts as OK.
    ok_->setDefault(true);
    cancel_->setAutoDefault(false);
    standard_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addSpacing(12);
    buttons->addWidget(standard_);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(frames, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &GraphRange::clickOk);
    connect(cancel_, &QPushButton::clicked, this, &GraphRange::clickCancel);
    connect(standard_, &QPushButton::clicked, this, &GraphRange::clickStandard);
    showTexts();
}

QWidget* GraphRange::createFrame(GraphRangeModel::Box first) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* form = new QFormLayout(frame);
    form->setLabelAlignment(Qt::AlignRight);
    for (int i = first; i < first + 3; ++i) {
        const auto which = static_cast<GraphRangeModel::Box>(i);
        auto* edit = new QLineEdit;
        static const char* const names[GraphRangeModel::kBoxCount] = {
            "xMinBox", "xMaxBox",  "xSclBox",  "yMinBox", "yMaxBox",
            "ySclBox", "tMinimum", "tMaximum", "tStep"};
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(32767);
        boxes_[which] = edit;
        connect(edit, &QLineEdit::textChanged, this,
                [this, which](const QString& text) { model_.setText(which, toCp437(text)); });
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
    for (int i = 0; i < GraphRangeModel::kBoxCount; ++i) {
        const auto which = static_cast<GraphRangeModel::Box>(i);
        const QString text = fromCp437(model_.text(which));
        if (boxes_[which]->text() != text) boxes_[which]->setText(text);
    }
}

bool GraphRange::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        model_.activate();
        showTexts();
    }
    return QDialog::event(event);
}

void GraphRange::clickOk() {
    const std::string reason = model_.applyOk();
    hide();
    if (reason.empty()) {
        emit rangeApplied();
    } else {
        emit rangeRefused(fromCp437(reason));
    }
}

void GraphRange::clickCancel() {
    hide();
}

void GraphRange::clickStandard() {
    model_.standard();
    showTexts();
}

void GraphRange::reject() {
    clickCancel();
}

}  // namespace curv::ui
