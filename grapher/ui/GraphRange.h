#pragma once

#include <QDialog>
#include <array>

#include "grapher/GraphRangeModel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace curv::ui {

// "Graphing Range": the nine range boxes of the model in three frames (x, y, Θ), OK, Cancel and
// "&Standard". Shown modeless; OK, Cancel, Escape and the close button only hide it, so the boxes
// keep their texts. Whenever it becomes the active window the window and spacing boxes are
// refilled with what is in force. Every edit of a box goes into the model at once.
// An OK whose window no scale can hold (a minimum equal to its maximum, a value too large)
// applies nothing: the dialog stays open with the typed texts, says why under the boxes and puts
// the focus on the box to fix; they are not refilled until an OK applies or Cancel hides it.
class GraphRange : public QDialog {
    Q_OBJECT
public:
    explicit GraphRange(GraphRangeModel& model, QWidget* parent = nullptr);

    QLineEdit* box(RangeBox box) { return boxes_.at(boxIndex(box)); }
    QPushButton* okButton() { return ok_; }
    QPushButton* cancelButton() { return cancel_; }
    QPushButton* standardButton() { return standard_; }
    // Why the last OK was refused; hidden and empty when nothing is refused.
    QLabel* problemLabel() { return problem_; }

    // The boxes show the model's texts (after something other than the dialog wrote them).
    void showTexts();

public slots:
    void clickOk();
    void clickCancel();
    void clickStandard();

signals:
    // OK applied nothing (a minimum equals its maximum, a value is too large); the text says why.
    void rangeRefused(const QString& reason);
    void rangeApplied();

protected:
    bool event(QEvent* event) override;
    void reject() override;

private:
    QWidget* createFrame(RangeBox first);
    RangeBox boxToFix(const std::string& reason) const;
    void showProblem(const QString& reason);

    GraphRangeModel& model_;
    std::array<QLineEdit*, kRangeBoxCount> boxes_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* standard_ = nullptr;
    QLabel* problem_ = nullptr;
};

}  // namespace curv::ui
