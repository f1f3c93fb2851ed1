/*
 * Keeps an edit as a position, what was taken out and what was put in, and replays it by swapping
 * one for the other; undo is the same swap the other way round. On a change signal LineRecorder
 * compares the line with its shadow copy, cuts the difference down to the part that changed, and
 * hands the step to the StepSink or hangs it under the open compound step. A swap needs the
 * content its step left, so it looks for that first and changes nothing if it is not there.
 */
#include "shell/ui/undo/EditSteps.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "calculator/ui/InputLine.h"
#include "engine/LineList.h"

namespace curv {

void DoneStep::redo() {
    // QUndoStack::push() calls redo() at once. A child gets that call through its parent's redo,
    // so the flag sits in the single step and not in the compound one.
    if (pushed_) {
        pushed_ = false;
        return;
    }
    applyRedo();
}

void DoneStep::undo() {
    applyUndo();
}

// ---- input lines ----

LineEditStep::LineEditStep(InputLine& line, int page, int position, std::string removed,
                           std::string inserted, int id, QUndoCommand* parent)
    : DoneStep(page, QString(), parent),
      line_(line),
      position_(position),
      removed_(std::move(removed)),
      inserted_(std::move(inserted)),
      id_(id) {}

// The stack offers the newer step to the one below it when their ids are equal and not -1. On true
// the stack deletes the newer step, so its text must have been taken over here.
bool LineEditStep::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const LineEditStep*>(other);
    if (!next || &next->line_ != &line_ || next->id_ != id_) return false;
    if (id_ == kTypingId) {
        // One word at a time: typed characters that continue the run, up to a blank.
        const bool continues = removed_.empty() && next->removed_.empty() &&
                               next->position_ == position_ + static_cast<int>(inserted_.size());
        // "sin" typed at 4 continues with a step at 7. A blank still joins the run, and the
        // character after it is refused, so "sin " is one step and the next word starts another.
        if (!continues || inserted_.empty() || inserted_.back() == ' ') return false;
        inserted_ += next->inserted_;
        return true;
    }
    // removed_ stays that of the first step, so one undo goes back to the text before the whole
    // run. The newer step must have started from the text this one ended with.
    if (id_ == kShowValueId) {
        // Whole-line replacements one after another: the first text to the last.
        if (position_ != 0 || next->position_ != 0 || next->removed_ != inserted_) return false;
        inserted_ = next->inserted_;
        return true;
    }
    return false;
}

void LineEditStep::replace(const std::string& from, const std::string& to) {
    std::string text = line_.text();
    const auto at = static_cast<std::size_t>(position_);
    // The size test comes first because compare() throws when the start lies past the end of the
    // text.
    if (at > text.size() || text.compare(at, from.size(), from) != 0) return;  // out of step
    text.replace(at, from.size(), to);
    line_.setText(text);
    line_.setSelection(position_ + static_cast<int>(to.size()), 0);
}

void LineEditStep::applyRedo() {
    replace(removed_, inserted_);
}

void LineEditStep::applyUndo() {
    replace(inserted_, removed_);
}

// ---- lists ----

ListEditStep::ListEditStep(LineList& list, int page, int position, std::vector<std::string> removed,
                           std::vector<std::string> inserted, int currentBefore, int currentAfter,
                           QUndoCommand* parent)
    : DoneStep(page, QString(), parent),
      list_(list),
      position_(position),
      removed_(std::move(removed)),
      inserted_(std::move(inserted)),
      currentBefore_(currentBefore),
      currentAfter_(currentAfter) {}

// Trims the lines both lists share at the start and the end, so the step holds just the middle:
// {a, b, c} to {a, c} gives position 1, removed {b}, inserted nothing. If only the selection
// moved, both parts are empty and a replay just sets the selection. Without a parent the caller
// owns the result.
ListEditStep* ListEditStep::between(LineList& list, int page,
                                    const std::vector<std::string>& before, int currentBefore,
                                    QUndoCommand* parent) {
    const std::vector<std::string>& after = list.lines();
    if (after == before && list.current() == currentBefore) return nullptr;
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    // The tail may not reach into the head, or equal lines would be counted twice: {a, a} to {a}
    // has head 1 and tail 0, so one line is removed.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return new ListEditStep(
        list, page, static_cast<int>(head),
        std::vector<std::string>(before.begin() + static_cast<std::ptrdiff_t>(head),
                                 before.end() - static_cast<std::ptrdiff_t>(tail)),
        std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(head),
                                 after.end() - static_cast<std::ptrdiff_t>(tail)),
        currentBefore, list.current(), parent);
}

void ListEditStep::replace(const std::vector<std::string>& from, const std::vector<std::string>& to,
                           int current) {
    const std::vector<std::string>& lines = list_.lines();
    const auto at = static_cast<std::size_t>(position_);
    if (at + from.size() > lines.size() ||
        !std::equal(from.begin(), from.end(), lines.begin() + static_cast<std::ptrdiff_t>(at))) {
        return;  // out of step
    }
    // Removing at the same position again and again works because the lines below move up;
    // insertions step forward to keep their order. The selection is set last, after the line
    // numbers have settled.
    if (from.size() + to.size() <= 16) {
        // A few lines in or out: no copy of a long history.
        for (std::size_t i = 0; i < from.size(); ++i)
            list_.remove(position_);
        for (std::size_t i = 0; i < to.size(); ++i)
            list_.insert(position_ + static_cast<int>(i), to[i]);
        list_.setCurrent(current);
        return;
    }
    std::vector<std::string> result;
    result.reserve(lines.size() - from.size() + to.size());
    result.insert(result.end(), lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
    result.insert(result.end(), to.begin(), to.end());
    result.insert(result.end(), lines.begin() + static_cast<std::ptrdiff_t>(at + from.size()),
                  lines.end());
    list_.assign(std::move(result), current);
}

void ListEditStep::applyRedo() {
    replace(removed_, inserted_, currentAfter_);
}

void ListEditStep::applyUndo() {
    replace(inserted_, removed_, currentBefore_);
}

// ---- recording an input line ----

LineRecorder::LineRecorder(InputLine& line, int page, StepSink& sink, QObject* parent)
    : QObject(parent), line_(line), page_(page), sink_(sink), shadow_(line.text()) {
    // The filter sees a key press before the widget handles it, so typing_ is already set when the
    // change signal arrives.
    QWidget* widget = line.widget();
    widget->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this, &LineRecorder::lineChanged);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(edit, &QPlainTextEdit::textChanged, this, &LineRecorder::lineChanged);
    }
}

void LineRecorder::resync() {
    shadow_ = line_.text();
}

bool LineRecorder::eventFilter(QObject*, QEvent* event) {
    // A change while the line handles a printable key is typing; anything else the program did.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With Ctrl or Alt held a key counts as a command, even if it carries printable text.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        typing_ = !command && !key->text().isEmpty() && key->text().at(0).isPrint();
    } else if (event->type() == QEvent::KeyRelease) {
        typing_ = false;
    }
    return false;
}

void LineRecorder::lineChanged() {
    std::string now = line_.text();
    if (now == shadow_) return;
    // The replayed text becomes the new shadow, or the next edit would be compared with the text
    // from before the undo.
    if (sink_.applyingStep()) {
        shadow_ = std::move(now);
        return;
    }
    int id = -1;
    std::size_t head = 0;
    std::size_t tail = 0;
    if (showValue_) {
        id = LineEditStep::kShowValueId;  // whole-line texts, so a run of them can merge
    } else {
        // "12+3" to "12*3" gives head 2 and tail 1, so "+" at 2 became "*". Among equal characters
        // the position may differ from the caret: a 1 typed in front of "11" is recorded at 2,
        // which replays to the same text.
        while (head < shadow_.size() && head < now.size() && shadow_[head] == now[head])
            ++head;
        while (tail < shadow_.size() - head && tail < now.size() - head &&
               shadow_[shadow_.size() - 1 - tail] == now[now.size() - 1 - tail])
            ++tail;
        if (typing_) id = LineEditStep::kTypingId;
        // One key press accounts for one change; a second change during the same press is taken as
        // the program's.
        typing_ = false;
    }
    std::string removed = shadow_.substr(head, shadow_.size() - head - tail);
    std::string inserted = now.substr(head, now.size() - head - tail);
    shadow_ = std::move(now);
    // A typed run merges only character by character.
    if (id == LineEditStep::kTypingId && (inserted.size() != 1 || !removed.empty())) id = -1;
    // Under an open step the parent owns the new step and it is not pushed by itself, so it needs
    // no merge id. A step without a parent goes to the sink and must not be used afterwards, since
    // a merge deletes it.
    QUndoCommand* parent = sink_.openStep();
    auto* step = new LineEditStep(line_, page_, static_cast<int>(head), std::move(removed),
                                  std::move(inserted), parent ? -1 : id, parent);
    if (!parent) sink_.addStep(step);
}

}  // namespace curv
