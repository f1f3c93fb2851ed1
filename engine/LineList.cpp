#include "engine/LineList.h"

#include <algorithm>
#include <utility>

namespace curv {

namespace {
const std::string kEmpty;
}

const std::string& LineList::line(int index) const {
    if (index < 0 || index >= count()) return kEmpty;
    return lines_[static_cast<std::size_t>(index)];
}

void LineList::setCurrent(int index) {
    if (index < 0 || index >= count()) index = -1;
    if (index == current_) return;
    current_ = index;
    if (listener_) listener_->currentChanged(current_);
}

void LineList::append(std::string text) {
    lines_.push_back(std::move(text));
    if (listener_) listener_->linesInserted(count() - 1, 1);
}

void LineList::insert(int index, std::string text) {
    index = std::clamp(index, 0, count());
    lines_.insert(lines_.begin() + index, std::move(text));
    if (listener_) listener_->linesInserted(index, 1);
    // The selected line stays selected when a line goes in before it.
    if (current_ >= index) {
        ++current_;
        if (listener_) listener_->currentChanged(current_);
    }
}

void LineList::remove(int index) {
    if (index < 0 || index >= count()) return;
    lines_.erase(lines_.begin() + index);
    if (listener_) listener_->linesRemoved(index, 1);
    // A line before the selection: the selected line moves up with its index. The selected line
    // itself: the line that followed it takes its place, or the new last line when it was last.
    // A view drops the selection of a removed row, so it is told the current line whenever the
    // selected line went or moved.
    const bool selectedGone = index == current_;
    if (current_ > index || current_ >= count()) --current_;
    if ((selectedGone || current_ >= index) && listener_) listener_->currentChanged(current_);
}

void LineList::clear() {
    assign({}, -1);
}

void LineList::assign(std::vector<std::string> lines, int current) {
    lines_ = std::move(lines);
    if (current < 0 || current >= count()) current = -1;
    current_ = current;
    // A view rebuilt from scratch has lost its selection, so it is told the current line anew.
    if (listener_) {
        listener_->linesReset();
        listener_->currentChanged(current_);
    }
}

}  // namespace curv
