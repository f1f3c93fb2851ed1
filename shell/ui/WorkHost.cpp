/*
 * Passes what a running search or plot reports on to the busy state, the status line and the
 * progress bar, and lets waiting events, such as a click on Stop, run in between.
 */
#include "shell/ui/WorkHost.h"

#include <QCoreApplication>

#include "shell/ui/WorkProgress.h"

namespace curv {

WorkHost::WorkHost(BusyState& busy, WorkProgress& progress,
                   std::function<void(std::string_view)> status)
    : busy_(busy), progress_(progress), status_(std::move(status)) {}

void WorkHost::yieldToEvents() {
    QCoreApplication::processEvents();
}

void WorkHost::plotProgress(double fraction) {
    progress_.plotProgress(fraction);
}

void WorkHost::searchProgress(std::uint64_t done, std::uint64_t total) {
    progress_.searchProgress(done, total);
}

}  // namespace curv
