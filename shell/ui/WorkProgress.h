#pragma once

#include <QElapsedTimer>
#include <QProgressBar>
#include <cstdint>

namespace curv {

// Beside the status line: how far a long plot or search has got. It shows once the work has run
// for about a third of a second (short work never flickers it) and goes when the work ends or is
// stopped. Its space stays reserved while it is hidden, so the fixed-size window never moves.
class WorkProgress : public QProgressBar {
    Q_OBJECT
public:
    explicit WorkProgress(QWidget* parent = nullptr);

    // Milliseconds of work before the bar shows.
    void setDelay(int milliseconds) { delayMs_ = milliseconds; }

    void start();                                                  // the busy state was entered
    void finish();                                                 // the busy state was left
    void plotProgress(double fraction);                            // 0 to 1
    void searchProgress(std::uint64_t done, std::uint64_t total);  // iterations

private:
    bool due();

    QElapsedTimer clock_;
    int delayMs_ = 333;
};

}  // namespace curv
