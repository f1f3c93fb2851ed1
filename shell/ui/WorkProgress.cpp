/*
 * Gates progress reports on a clock that start() sets going and finish() invalidates, then scales
 * them to the bar's steps.
 */
#include "shell/ui/WorkProgress.h"

#include <algorithm>

namespace curv {

namespace {

constexpr int kSteps = 1000;  // of the bar; totals of iterations can be far beyond an int

}  // namespace

WorkProgress::WorkProgress(QWidget* parent) : QProgressBar(parent) {
    setObjectName("WorkProgress");
    setRange(0, kSteps);
    setFixedWidth(220);
    setTextVisible(true);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void WorkProgress::start() {
    clock_.start();
    hide();
}

void WorkProgress::finish() {
    clock_.invalidate();
    hide();
}

// No timer shows the bar: it appears with the first report after the delay, so work that reports
// seldom shows it later. Once it is visible the delay is not checked again.
bool WorkProgress::due() {
    if (!clock_.isValid()) return false;  // a report outside the busy state
    if (!isVisible() && clock_.elapsed() < delayMs_) return false;
    show();
    return true;
}

void WorkProgress::plotProgress(double fraction) {
    if (!due()) return;
    fraction = std::clamp(fraction, 0.0, 1.0);
    setValue(static_cast<int>(fraction * kSteps));
    setFormat(tr("Plotted %1%").arg(static_cast<int>(fraction * 100)));
}

void WorkProgress::searchProgress(std::uint64_t done, std::uint64_t total) {
    if (!due()) return;
    // A total of 0 gives an empty bar instead of a division by zero; 250 of 1000 gives 0.25, which
    // is 250 steps.
    const double fraction = total > 0 ? std::min(1.0, static_cast<double>(done) / total) : 0.0;
    setValue(static_cast<int>(fraction * kSteps));
    setFormat(tr("Iteration %1 of %2").arg(done).arg(total));
}

}  // namespace curv
