#include "calculator/CommandLine.h"

#include <string>

namespace curv {

namespace {

// The status text after an evaluation on the calculator line.
std::string evaluationStatus(CalcError error) {
    switch (error) {
        case CalcError::None:
            return "Done";
        case CalcError::RootOrLog:
            return "Error: Root or Log of a negative number";
        case CalcError::DivisionByZero:
            return "Error: Division by zero";
        case CalcError::Unbalanced:
            return "Error: Unbalanced parentheses";
        case CalcError::OutOfRange:
            return "Error: Number out of range";
    }
    return "Error: Unknown";
}

// The history line that takes the place of "Ans: " when an evaluation fails. Codes 1 and 2 have
// their fixed text; any other code is shown as a number, e.g. "Error: 3".
std::string failureLine(CalcError error) {
    if (error == CalcError::RootOrLog || error == CalcError::DivisionByZero) {
        return "Ans: undefined";
    }
    return "Error:" + signedText(code(error));
}

// An equation in x: solved from the guess 0 over the whole range of numbers, then checked once
// more at the answer, whose own code decides what is shown.
void solveLine(const std::string& prepared, History& history, const EvalContext& ctx,
               SolverHost& host) {
    host.setStatus("Solving for unknown X...");
    const SolveResult result = solver(prepared, 0, -1E+99, 1E+99, ctx, host);
    if (!result.answer) {
        // Both walks passed their limits without a sign change. Checking the equation at 0 in
        // place of the missing answer would log "x =: 0" and "Done" for an equation that has no
        // root at all, so the search's own failure is reported instead.
        host.setStatus(solverErrorText(result.error));
        return;
    }
    const double answer = *result.answer;
    const Evaluation residual = EvaluateAt(prepared, answer, ctx);
    if (residual.error != CalcError::None) {
        host.setStatus(solverErrorText(residual.error));
        return;
    }
    if (residual.value != 0) history.append("Left-Right: " + numberText(residual.value));
    history.append("x =: " + numberText(answer));
    host.setStatus("Done");
}

void evaluateLine(const std::string& prepared, History& history, const EvalContext& ctx,
                  SolverHost& host) {
    host.setStatus("Evaluating...");
    const Evaluation result = Evaluate(prepared, ctx);
    if (result.error == CalcError::None) {
        history.append("Ans: " + displayText(result.value));
    } else {
        history.append(failureLine(result.error));
    }
    host.setStatus(evaluationStatus(result.error));
}

}  // namespace

void EnterCalculatorLine(std::string_view text, History& history, const ModeSettings& settings,
                         SolverHost& host) {
    EnterCalculatorLine(text, history, settings, host, history.trace());
}

void EnterCalculatorLine(std::string_view text, History& history, const ModeSettings& settings,
                         SolverHost& host, TraceSink& work) {
    if (!text.empty() && text.front() == '\'') {
        // After the selected line, or first when none is selected (current -1).
        const int at = history.current() + 1;
        history.insert(at, std::string(text.substr(1)));
        history.setCurrent(at);
        return;
    }

    history.append("Eqn: " + std::string(text));
    const Prepared prepared = PrepareEquation(text);
    const EvalContext ctx{settings, &work};
    if (prepared.error != CalcError::None) {
        // More ")" than "(": nothing is left to evaluate, so the line is reported, not answered.
        history.append(failureLine(prepared.error));
        host.setStatus(evaluationStatus(prepared.error));
    } else if (prepared.text.find('=') != std::string::npos &&
               prepared.text.find('x') != std::string::npos) {
        solveLine(prepared.text, history, ctx, host);
    } else {
        evaluateLine(prepared.text, history, ctx, host);
    }
    history.append("");
    history.setCurrent(history.count() - 2);
}

}  // namespace curv
