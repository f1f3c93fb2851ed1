#include "calculator/HistoryTrace.h"

#include <utility>

namespace curv {

std::string HistoryTrace::leftOutText(long long count) {
    return "... " + std::to_string(count) + (count == 1 ? " more work line" : " more work lines") +
           " left out";
}

bool HistoryTrace::stillOurs() const {
    return lastCount_ >= 0 && lines_.count() == lastCount_ && lines_.line(lastCount_ - 1) == last_;
}

void HistoryTrace::beginRun() {
    kept_ = 0;
    leftOut_ = 0;
    told_ = 0;
    // The run goes on for as long as the list ends as it does now, or with what the run wrote.
    lastCount_ = lines_.count();
    last_ = lines_.line(lastCount_ - 1);
}

void HistoryTrace::write(std::string text) {
    last_ = text;
    lines_.append(std::move(text));
    lastCount_ = lines_.count();
}

void HistoryTrace::traceLine(std::string_view line) {
    if (!stillOurs()) beginRun();
    // Once one line is left out the rest of the run is too, so what is kept has no gaps.
    if (leftOut_ == 0 && kept_ + line.size() + 1 <= limit_) {
        kept_ += line.size() + 1;
        write(std::string(line));
        return;
    }
    ++leftOut_;
}

void HistoryTrace::evaluationEnded() {
    if (leftOut_ == told_ || !stillOurs()) return;
    // The count of the run is its last line: an earlier count is replaced.
    if (told_ > 0) lines_.remove(lines_.count() - 1);
    told_ = leftOut_;
    write(leftOutText(told_));
}

}  // namespace curv
