/*
 * Turns the page's commands into changes of the history and the input lines, both reached through
 * the host. A command that changes the history first reads the old selection and whatever else the
 * undo needs, then makes the change, and reports it last, since recordHistoryChange expects a
 * change already made. Entering a line and listing roots run inside asOneStep, so the new history
 * lines and the emptied calculator line undo together.
 */
#include "calculator/CalculatorPageController.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calculator/CalculatorPageHost.h"
#include "calculator/CommandLine.h"
#include "calculator/RootsLine.h"

namespace curv {

void deleteSelectedLine(History& history) {
    const int k = history.current();
    if (history.count() == 0 || k < 0) return;
    // With three lines and k = 2, two remain and 1 is selected; removing the only line gives -1,
    // nothing selected.
    history.remove(k);
    // The history keeps the index of a removed selected line; past the end it selects the last.
    history.setCurrent(k >= history.count() ? k - 1 : k);
}

// Enter and the roots of a line only append: the step holds the new lines, not a copy of the
// whole history, and the calculator line is emptied.
void CalculatorPageController::finishAppend(const History& history, int count, int current) {
    const auto& lines = history.lines();
    host_.recordHistoryChange(
        count, {},
        std::vector<std::string>(lines.begin() + std::min(count, history.count()), lines.end()),
        current);
    host_.setCalculatorLineText("");
}

void CalculatorPageController::enterLine() {
    host_.asOneStep("Enter", [this] {
        History& history = host_.history();
        const std::string text = host_.calculatorLineText();
        // Both are read before the line is entered, which moves the selection and lengthens the
        // history.
        const int count = history.count();
        const int current = history.current();
        EnterCalculatorLine(text, history, host_.settings(), host_.workHost());
        finishAppend(history, count, current);
    });
}

void CalculatorPageController::clear() {
    if (!host_.shownLineEmpty()) {
        host_.setShownLineText("");
        return;
    }
    History& history = host_.history();
    if (history.count() == 0) return;
    const int current = history.current();
    // Copied before clear() empties the list, as the undo step takes over the removed lines.
    std::vector<std::string> lines = history.lines();
    history.clear();
    host_.recordHistoryChange(0, std::move(lines), {}, current);
}

void CalculatorPageController::entry() {
    host_.insertInShownLine(host_.history().selectedValue());
}

void CalculatorPageController::deleteLine() {
    History& history = host_.history();
    const int k = history.current();
    if (history.count() == 0 || k < 0) return;
    // The text must be taken while k still names this line; after the removal the next one has
    // that index.
    std::string line = history.line(k);
    deleteSelectedLine(history);
    host_.recordHistoryChange(k, {std::move(line)}, {}, k);
}

std::vector<double> CalculatorPageController::listRoots(double From, double To) {
    std::vector<double> roots;
    if (host_.busy()) return roots;
    host_.asOneStep("Roots", [this, From, To, &roots] {
        History& history = host_.history();
        const int count = history.count();
        const int current = history.current();
        RootSearch search;
        // On false nothing is recorded, the calculator line keeps its text and the caller gets an
        // empty list.
        if (!ListRootsOfLine(host_.calculatorLineText(), From, To, history, host_.settings(),
                             host_.workHost(), &search))
            return;
        for (const FoundRoot& root : search.roots)
            roots.push_back(root.x);
        finishAppend(history, count, current);
    });
    return roots;
}

void CalculatorPageController::clickPad(int index) {
    if (index == ModeButton) host_.showModeDialog();
}

}  // namespace curv
