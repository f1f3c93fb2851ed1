// The keys and clicks of the main window: the key preview (Escape), the shared key handling of
// the three input lines, the key pad and the page command buttons.

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "calculator/CalculatorPageController.h"
#include "calculator/ui/InputLine.h"
#include "calculator/ui/KeyPad.h"
#include "shell/ui/Calc.h"
#include "shell/ui/PageWidgets.h"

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
        // Only the line of the page on view; the equation list takes Enter as a line break.
        PageWidget& shown = shownPage();
        return line == shown.line().widget() && shown.enterLine();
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
        shownPage().stepSelection(key == Qt::Key_Down ? 1 : -1);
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

void Calc::focusCurrentInputLine() {
    QWidget* line = inputLineWidget(currentPage());
    if (line->isVisibleTo(this)) line->setFocus();
}

void Calc::clickKeyPad(int index) {
    switch (index) {
        case keypad::Clear:
            calculator_->clear();
            break;
        case keypad::Entry:
            calculator_->entry();
            break;
        case keypad::Del:
            calculator_->deleteLine();
            break;
        default:
            AddInputLine(keypad::key(index).text);
            break;
    }
    focusCurrentInputLine();
}

}  // namespace curv
