// The keys and clicks of the main window: the key preview (Escape), the shared key handling of
// the three input lines, the key pad and the page command buttons.

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "calculator/CommandLine.h"
#include "calculator/ui/InputLine.h"
#include "calculator/ui/KeyPad.h"
#include "shell/ui/Calc.h"
#include "shell/ui/undo/EditSteps.h"
#include "shell/ui/undo/SessionUndo.h"

namespace curv {

namespace {

// Keys after which the answer of the selected history line goes in first when the line is
// empty, so that "*" on an empty line continues from the last answer. Minus is not one: it
// starts a negative number.
bool isAnswerShortcut(const QString& text) {
    return text.size() == 1 && QStringLiteral("*+/=^").contains(text.at(0));
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The keys with which a tab widget changes pages by itself.
bool isPageSwitchKey(const QKeyEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return false;
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Calc::isInputLineWidget(QObject* object) const {
    return std::any_of(inputs_.begin(), inputs_.end(),
                       [object](InputLine* line) { return line->widget() == object; });
}

// Installed on the application, so it sees every key before the control that has the focus.
bool Calc::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (type == QEvent::KeyPress) {
        // Escape asks a running computation to stop and is then used up; when nothing runs
        // (the stop flag already set) it reaches the focused control as usual.
        if (key->key() == Qt::Key_Escape && !stopFlag()) {
            busyState_->requestStop();
            return true;
        }
        if (!tabs_->tabBar()->isEnabled() && isPageSwitchKey(key)) return true;
        if (isInputLineWidget(watched)) return handleInputKeyPress(watched, key);
        return false;
    }
    if (isInputLineWidget(watched)) return handleInputKeyRelease(key);
    return false;
}

bool Calc::handleInputKeyPress(QObject* line, QKeyEvent* event) {
    if (isEnter(event)) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (line == inputLineWidget(CalculatorPage) && currentPage() == CalculatorPage) {
            enterCalculatorLine();
            return true;
        }
        if (line == inputLineWidget(SolverPage) && currentPage() == SolverPage) {
            enterSolverLine();
            return true;
        }
        return false;  // the equation list takes Enter as a line break
    }
    const QString text = event->text();
    // The at-sign is never typed: on keyboards where it is Shift+2, the release of that
    // combination puts the square glyph in its place.
    if (text == QLatin1String("@")) return true;
    if (isAnswerShortcut(text) && inputLine(currentPage()).isEmpty()) {
        AddInputLine(history_.selectedValue());
    }
    return false;  // the key itself is typed as usual
}

bool Calc::handleInputKeyRelease(QKeyEvent* event) {
    if (event->isAutoRepeat()) return false;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const int key = event->key();

    if ((key == Qt::Key_Down || key == Qt::Key_Up) && held == Qt::NoModifier) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        if (currentPage() == CalculatorPage) stepSelection(history_, step);
        if (currentPage() == SolverPage) stepSelection(varList_, step);
        return false;
    }
    // The 2 key: with Shift it reports the at-sign on the usual layouts.
    if (key == Qt::Key_2 || key == Qt::Key_At) {
        if (held == Qt::ShiftModifier) {
            if (inputLine(currentPage()).isEmpty()) AddInputLine(history_.selectedValue());
            AddInputLine("\xFD");  // ²
        } else if (held == Qt::ControlModifier) {
            AddInputLine("\xFB");  // √
        }
    }
    return false;
}

void Calc::stepSelection(LineList& list, int step) {
    const int current = list.current();
    if (step > 0 && current >= 0 && current < list.count() - 1) list.setCurrent(current + 1);
    if (step < 0 && current > 0) list.setCurrent(current - 1);
}

void Calc::enterCalculatorLine() {
    const int page = currentPage();
    undo_->step(page, QStringLiteral("Enter"), [this, page] {
        const std::string text = inputText(page);
        const int count = history_.count();
        const int current = history_.current();
        EnterCalculatorLine(text, history_, settings_, *workHost_);
        const auto& lines = history_.lines();
        new ListEditStep(history_, page, count, {},
                         std::vector<std::string>(lines.begin() + std::min(count, history_.count()),
                                                  lines.end()),
                         current, history_.current(), undo_->openStep());
        setInputText(page, "");
    });
}

void Calc::enterSolverLine() {
    // A new equation rebuilds the list and a value replaces a line: one step with the line's
    // own changes.
    const std::vector<std::string> before = varList_.lines();
    const int current = varList_.current();
    undo_->step(SolverPage, QStringLiteral("Enter"), [&] {
        emit solverLineEntered();
        ListEditStep::between(varList_, SolverPage, before, current, undo_->openStep());
    });
}

void Calc::clearHistory() {
    if (history_.count() == 0) return;
    const int current = history_.current();
    std::vector<std::string> lines = history_.lines();
    history_.clear();
    undo_->addStep(new ListEditStep(history_, currentPage(), 0, std::move(lines), {}, current, -1));
}

void Calc::deleteHistoryLine() {
    const int k = history_.current();
    if (history_.count() == 0 || k < 0) return;
    std::string line = history_.line(k);
    keypad::deleteSelectedLine(history_);
    undo_->addStep(
        new ListEditStep(history_, currentPage(), k, {std::move(line)}, {}, k, history_.current()));
}

void Calc::insertSelectedHistoryValue() {
    AddInputLine(history_.selectedValue());
}

void Calc::focusCurrentInputLine() {
    QWidget* line = inputLineWidget(currentPage());
    if (line->isVisibleTo(this)) line->setFocus();
}

void Calc::clickKeyPad(int index) {
    switch (index) {
        case keypad::Clear:
            // A first "Clear" empties the line; on an empty line it clears the history.
            if (!inputLine(currentPage()).isEmpty()) {
                setInputText(currentPage(), "");
            } else {
                clearHistory();
            }
            break;
        case keypad::Entry:
            insertSelectedHistoryValue();
            break;
        case keypad::Del:
            deleteHistoryLine();
            break;
        default:
            AddInputLine(keypad::key(index).text);
            break;
    }
    focusCurrentInputLine();
}

void Calc::clickSolverPad(int index) {
    // With no line of the variable list selected no command of the page acts, "mode" included.
    if (varList_.current() < 0) return;
    if (index == 2) {
        showModeDialog();
        return;
    }
    if (index != 1) {
        emit solverPadClicked(index);
        return;
    }
    // "solve" writes its answer over the selected line's value: a step, with the line shown.
    const std::vector<std::string> before = varList_.lines();
    const int current = varList_.current();
    undo_->step(SolverPage, QStringLiteral("Solve"), [&] {
        emit solverPadClicked(index);
        ListEditStep::between(varList_, SolverPage, before, current, undo_->openStep());
    });
}

}  // namespace curv
