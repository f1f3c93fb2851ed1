/*
 * Plays one slider of the parameter panel by moving it from a timer, so a played step takes the
 * same path as a hand-moved one: the slider's change makes the panel solve and redraw, and the
 * panel's updated signal then lets a frame be saved. The timer's active state is the only record
 * of a run. Starting opens a change on the panel and installs an application-wide key filter;
 * stopping undoes both, so each start must be matched by one effective stop.
 */
#include "solver/ui/ParameterAnimation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "solver/ui/ParameterPanel.h"
#include "solver/ui/ParameterPanelHost.h"

namespace curv {

namespace {

const QString kPlay = QStringLiteral("Play");
const QString kStop = QStringLiteral("Stop");

}  // namespace

ParameterAnimation::ParameterAnimation(ParameterPanel& panel, ParameterPanelHost& host)
    : QObject(&panel), panel_(panel), host_(host) {
    controls_ = new QWidget;
    variable_ = new QComboBox;
    variable_->setObjectName("AnimateVariable");
    variable_->setToolTip(QStringLiteral("The slider that plays"));
    mode_ = new QComboBox;
    mode_->setObjectName("AnimateMode");
    // Item order must match the values of Mode, since the index is cast to it and back.
    mode_->addItems(
        {QStringLiteral("Once"), QStringLiteral("Loop"), QStringLiteral("Back and forth")});
    speed_ = new QSpinBox;
    speed_->setObjectName("AnimateSpeed");
    // The lower bound of 1 also keeps the interval division below from dividing by zero.
    speed_->setRange(1, 100);
    speed_->setValue(10);
    speed_->setSuffix(QStringLiteral(" steps/s"));
    speed_->setToolTip(QStringLiteral("Slider positions a second"));
    play_ = new QPushButton(kPlay);
    play_->setObjectName("AnimatePlay");
    play_->setToolTip(
        QStringLiteral("Play: runs the chosen slider across its range\nKey: Esc stops it"));
    framesButton_ = new QPushButton(QStringLiteral("Frames\u2026"));
    framesButton_->setObjectName("AnimateFrames");
    framesButton_->setToolTip(
        QStringLiteral("Frames: a folder for the graph of every step as numbered PNG files"));
    framesLabel_ = new QLabel;

    auto* layout = new QHBoxLayout(controls_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(play_);
    layout->addWidget(variable_);
    layout->addWidget(mode_);
    layout->addWidget(speed_);
    layout->addWidget(framesButton_);
    layout->addWidget(framesLabel_, 1);

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ParameterAnimation::tick);
    connect(play_, &QPushButton::clicked, this, [this] { playing() ? stop() : start(); });
    // Whole milliseconds: 10 steps/s gives 100 ms, 30 gives 33 ms.
    connect(speed_, &QSpinBox::valueChanged, this,
            [this](int speed) { timer_->setInterval(1000 / speed); });
    connect(framesButton_, &QPushButton::clicked, this, &ParameterAnimation::chooseFramesFolder);
    connect(&panel_, &ParameterPanel::updated, this, [this] {
        // Moves made by hand during a run also end in this signal; ticking_ leaves them out of the
        // frames.
        if (playing() && ticking_) saveFrame();
    });
    timer_->setInterval(1000 / speed_->value());
}

ParameterAnimation::~ParameterAnimation() {
    // No stop() here: as the panel's child this normally goes while the panel is being torn down,
    // and stop() would call back into it.
    if (playing()) qApp->removeEventFilter(this);
}

void ParameterAnimation::setRow(int row) {
    variable_->setCurrentIndex(row);
}

void ParameterAnimation::setMode(Mode mode) {
    mode_->setCurrentIndex(static_cast<int>(mode));
}

void ParameterAnimation::setSpeed(int positionsPerSecond) {
    speed_->setValue(positionsPerSecond);
}

void ParameterAnimation::setFramesFolder(const QString& folder) {
    framesFolder_ = folder;
    framesLabel_->setText(folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder));
}

bool ParameterAnimation::playing() const {
    return timer_->isActive();
}

void ParameterAnimation::rowsChanged() {
    stop();
    // The choice is kept by name because a row's index may shift; if the name is gone, the first
    // row stays selected.
    const QString chosen = variable_->currentText();
    variable_->clear();
    for (int i = 0; i < panel_.rowCount(); ++i)
        variable_->addItem(panel_.rowName(i));
    const int again = variable_->findText(chosen);
    if (again >= 0) variable_->setCurrentIndex(again);
    play_->setEnabled(panel_.rowCount() > 0);
}

void ParameterAnimation::start() {
    const int row = variable_->currentIndex();
    if (playing() || row < 0 || row >= panel_.rowCount()) return;
    QSlider* slider = panel_.slider(row);
    direction_ = 1;
    frames_ = 0;
    // A run that starts at the right end starts over from the left.
    if (slider->value() >= slider->maximum()) {
        // Blocked so that the rewind alone does not set off a solve.
        const QSignalBlocker block(slider);
        slider->setValue(slider->minimum());
    }
    // With the change already open, the panel's updates open no undo steps of their own.
    panel_.beginChange();
    qApp->installEventFilter(this);
    play_->setText(kStop);
    timer_->start();
}

void ParameterAnimation::stop() {
    if (!playing()) return;
    timer_->stop();
    qApp->removeEventFilter(this);
    play_->setText(kPlay);
    panel_.endChange();
}

void ParameterAnimation::tick() {
    // Read anew each tick, so choosing another slider during a run carries on with that one.
    const int row = variable_->currentIndex();
    if (!playing() || row < 0 || row >= panel_.rowCount()) return stop();
    // The last position is still being solved or drawn: this tick is passed over.
    if (panel_.updating_ || host_.busy()) return;
    QSlider* slider = panel_.slider(row);
    int next = slider->value() + direction_;
    if (next > slider->maximum() || next < slider->minimum()) {
        switch (static_cast<Mode>(mode_->currentIndex())) {
            case Mode::Once:
                return stop();
            case Mode::Loop:
                next = slider->minimum();
                break;
            case Mode::BackAndForth:
                direction_ = -direction_;
                // Turning at an end does not repeat it: with a maximum of 10, position 10 is
                // followed by 9.
                next = slider->value() + direction_;
                break;
        }
    }
    // The slider signals within setValue, so the solve and the frame are done before the flag
    // falls.
    ticking_ = true;
    slider->setValue(next);
    ticking_ = false;
}

void ParameterAnimation::saveFrame() {
    if (framesFolder_.isEmpty() || !host_.solverGraphShown()) return;
    const QString name = QStringLiteral("frame-%1.png").arg(frames_ + 1, 5, 10, QLatin1Char('0'));
    // The count rises only after a successful save, so a failed one leaves no gap in the numbers.
    // As start() resets it, a new run into the same folder writes over the earlier frames.
    if (host_.graphImage().save(QDir(framesFolder_).filePath(name))) ++frames_;
}

void ParameterAnimation::chooseFramesFolder() {
    // Cancelling the dialog gives an empty name, which turns saving off.
    const QString folder = QFileDialog::getExistingDirectory(
        &panel_, QStringLiteral("Folder for the frames"), framesFolder_);
    setFramesFolder(folder);
}

bool ParameterAnimation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop();
        // Esc is consumed, so the focused widget does not act on it too.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace curv
