#pragma once

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace curv {

class ParameterPanel;
class ParameterPanelHost;

// Runs one of the parameter panel's sliders across its range, one position a tick: once, in a
// loop, or back and forth, at a chosen number of positions a second. Esc or the button stops it.
// A tick that comes while the last position is still being solved or drawn is passed over, so
// the animation slows down rather than queues. The frames can be saved as numbered PNG files
// (frame-00001.png, ...) of the graph on view. A whole run is one undo step.
class ParameterAnimation : public QObject {
    Q_OBJECT
public:
    enum class Mode { Once = 0, Loop = 1, BackAndForth = 2 };

    ParameterAnimation(ParameterPanel& panel, ParameterPanelHost& host);
    ~ParameterAnimation() override;

    QWidget* controls() { return controls_; }
    QPushButton* playButton() { return play_; }

    void setRow(int row);
    void setMode(Mode mode);
    void setSpeed(int positionsPerSecond);
    // Where frames go; empty: none are saved.
    void setFramesFolder(const QString& folder);
    int framesSaved() const { return frames_; }

    bool playing() const;
    void start();
    void stop();
    // One tick, as the timer gives it.
    void tick();
    // The panel's rows were built again: the choice of slider follows.
    void rowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveFrame();
    void chooseFramesFolder();

    ParameterPanel& panel_;
    ParameterPanelHost& host_;
    QWidget* controls_ = nullptr;
    QComboBox* variable_ = nullptr;
    QComboBox* mode_ = nullptr;
    QSpinBox* speed_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* framesButton_ = nullptr;
    QLabel* framesLabel_ = nullptr;
    QTimer* timer_ = nullptr;
    QString framesFolder_;
    int direction_ = 1;
    int frames_ = 0;
    bool ticking_ = false;
};

}  // namespace curv
