/*
 * Carries the sweep and sensitivity options from the command line to their output. Parsing only
 * stores the raw text or a flag; check() then tests it against the finished list and turns the
 * sweep text into numbers, and the print methods work from that result. So the order is
 * addOptions, parsing, check, printing, and the list's selected line must be the unknown from
 * check onwards.
 */
#include "cli/SweepCommand.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "engine/Cp437.h"
#include "solver/Sensitivity.h"
#include "solver/Solver.h"
#include "solver/Sweep.h"
#include "solver/VarList.h"

namespace curv::cli {

namespace {

// A whole argument as a number ("100", "-2.5", ".5", "1E-3"); nothing for anything else, so a
// mistyped sweep is refused rather than read by the leading-number rule.
std::optional<double> wholeNumber(std::string_view text) {
    const std::string copy(text);
    // strtod skips leading blanks by itself, so " 5" would pass the test on the end pointer.
    if (copy.empty() || copy.find_first_of(" \t") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The number must use up the whole text: "10x" stops at the x and is refused.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

std::string nameOf(const LineList& list, int line) {
    return std::string(splitVarLine(list.line(line)).name);
}

}  // namespace

void ParameterOutput::addOptions(OptionParser& parser) {
    parser
        .value("--sweep",
               [this](std::string_view value) -> Problem {
                   LineText text = toExpressionText(value);
                   if (!text.text) return std::move(text.problem);
                   sweepText_ = std::move(*text.text);
                   return std::nullopt;
               })
        .flag("--sensitivity", [this] { sensitivity_ = true; });
}

Problem ParameterOutput::check(const LineList& list) {
    if (!sweepText_ && !sensitivity_) return std::nullopt;
    if (sweepText_ && sensitivity_) return "--sweep and --sensitivity are used one at a time";
    const int unknown = list.current();
    if (unknown < 1) {
        return std::string(sweepText_ ? "--sweep" : "--sensitivity") +
               " needs a variable to solve for, not EQN";
    }
    if (!sweepText_) return std::nullopt;

    const std::string_view text = *sweepText_;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return "--sweep needs NAME=FROM,TO,STEP";
    Sweep sweep;
    sweep.name = std::string(text.substr(0, equals));
    const int held = varLineNamed(list, sweep.name);
    if (held < 0) return "no variable named \"" + cp437::toUtf8(sweep.name) + "\" to sweep";
    if (held == unknown) return "--sweep cannot change the variable solved for";

    std::vector<double> numbers;
    std::string_view rest = text.substr(equals + 1);
    // Splits at commas: "1,5,2" gives 1, 5 and 2, and the part after the last comma ends the loop.
    // An empty part, as in "1,5,", is refused by wholeNumber, so a trailing comma is an error and
    // not a missing step.
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::optional<double> n = wholeNumber(rest.substr(0, comma));
        if (!n) return "--sweep needs three numbers FROM,TO,STEP";
        numbers.push_back(*n);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    if (numbers.size() != 3) return "--sweep needs three numbers FROM,TO,STEP";
    sweep.from = numbers[0];
    sweep.to = numbers[1];
    sweep.step = numbers[2];
    // Planned here only to find a bad range before anything is printed; printSweep plans again
    // from the same three numbers.
    const SweepPlan plan = planSweep({sweep.from, sweep.to, sweep.step});
    if (plan.problem != SweepProblem::None) {
        return "--sweep: " + std::string(sweepProblemText(plan.problem));
    }
    // Set last, so that sweeps() does not turn true for a request refused above.
    sweep_ = std::move(sweep);
    return std::nullopt;
}

void ParameterOutput::printSweep(const LineList& list, const EvalContext& ctx,
                                 SolverHost& host) const {
    if (!sweep_) return;
    const int unknown = list.current();
    // Not tested again: check() found this name, which holds as long as the same list is passed.
    const int held = varLineNamed(list, sweep_->name);
    printLine(std::cout, sweep_->name + "," + nameOf(list, unknown));
    const SweepPlan plan = planSweep({sweep_->from, sweep_->to, sweep_->step});
    // The row is written before the stop flag is read, so a stop keeps the row just solved.
    // Returning false asks for no more rows.
    runSweep(list, unknown, held, plan, ctx, host, [&host](const SweepRow& row) {
        // Numbers with a zero before the point, as a spreadsheet reads them.
        std::cout << displayText(row.value) << ',' << (row.root ? displayText(*row.root) : "")
                  << '\n';
        return !host.stopFlag();
    });
}

void ParameterOutput::printSensitivities(const LineList& list, const EvalContext& ctx) const {
    if (!sensitivity_) return;
    const int unknown = list.current();
    const std::string prefix = "d" + nameOf(list, unknown) + "/d";
    // A failed solve leaves no solution to differentiate at.
    const bool solved = varLineNumber(list.line(unknown)).has_value();
    // A variable without a value still gets its line, ending at the equals sign: for unknown x and
    // held a, "dx/da=".
    for (const Sensitivity& s : sensitivities(list, unknown, ctx)) {
        const std::string value =
            solved && s.value ? displayText(shownSensitivity(*s.value)) : std::string();
        printLine(std::cout, prefix + s.name + "=" + value);
    }
}

}  // namespace curv::cli
