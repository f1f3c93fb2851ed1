#pragma once

#include <QDialog>
#include <array>

#include "engine/ModeSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace curv {

// The Mode Settings dialog. Its controls are the settings: every change is written at once into
// the ModeSettings it was given, so the next reader sees it with no apply step. OK and the
// close button only hide it; it lives, with its values, until the program ends.
class CalcMode : public QDialog {
    Q_OBJECT
public:
    explicit CalcMode(ModeSettings& settings, QWidget* parent = nullptr);

    // Sets every control from the settings (after something other than the dialog wrote them).
    void showSettings();

    QCheckBox* showWork() { return showWork_; }
    QRadioButton* trigMode(int i) { return trigMode_.at(i); }  // 1 "Degree", 0 "Radian"
    QLineEdit* eqnAcc() { return eqnAcc_; }
    QRadioButton* notation(int i) { return notation_.at(i); }
    QCheckBox* axesFlag() { return axesFlag_; }
    QCheckBox* axesLabel() { return axesLabel_; }
    QCheckBox* showCoord() { return showCoord_; }
    QRadioButton* graphLine(int i) { return graphLine_.at(i); }  // 0 lines, 1 dots
    QRadioButton* simulGraph(int i) { return simulGraph_.at(i); }
    QLineEdit* graphAcc() { return graphAcc_; }
    QPushButton* okButton() { return ok_; }
    QPushButton* aboutButton() { return about_; }

signals:
    void aboutClicked();
    // A setting the graph picture depends on changed (trigonometry, equation accuracy, axes,
    // axes labels, lines or dots, graphing accuracy): the picture no longer matches it.
    void graphSettingsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createCalculatorFrame();
    QWidget* createGraphingFrame();
    void createConnections();

    ModeSettings& settings_;
    QCheckBox* showWork_ = nullptr;
    std::array<QRadioButton*, 2> trigMode_{};
    QLineEdit* eqnAcc_ = nullptr;
    std::array<QRadioButton*, 5> notation_{};
    QCheckBox* axesFlag_ = nullptr;
    QCheckBox* axesLabel_ = nullptr;
    QCheckBox* showCoord_ = nullptr;
    std::array<QRadioButton*, 2> graphLine_{};
    std::array<QRadioButton*, 2> simulGraph_{};
    QLineEdit* graphAcc_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* about_ = nullptr;
};

}  // namespace curv
