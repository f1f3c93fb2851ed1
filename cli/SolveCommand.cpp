// curvimetry-cli solve: the solver page from a terminal.
//
//   curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] [--eqn-acc TEXT]
//                        [--show-work] [--sweep NAME=FROM,TO,STEP] [--sensitivity]
//
// The variable list is built from EQUATION as Enter on the equation line builds it, each
// NAME=VALUE is typed into its line, NAME of --for is selected ("eqn" for the value of a formula
// without "=", "EQN" for the equation's own x) and "solve" runs. The list is printed afterwards,
// one line each, the status text goes to standard error, and with --show-work the working lines of
// every evaluation come first on standard output. --sweep and --sensitivity are described in
// cli/SweepCommand.h.

#include <atomic>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "cli/SweepCommand.h"
#include "engine/Cp437.h"
#include "engine/LineList.h"
#include "grapher/QuietHost.h"
#include "solver/VarList.h"

namespace curv::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] "
    "[--eqn-acc TEXT] [--show-work] [--sweep NAME=FROM,TO,STEP] [--sensitivity]\n";

int usageError(std::string_view problem) {
    std::cerr << "curvimetry-cli solve: " << visibleText(problem) << "\n" << kUsage;
    return 2;
}

// Writes every working line to standard output as it comes.
class PrintTrace : public TraceSink {
public:
    void traceLine(std::string_view line) override { printLine(std::cout, line); }
};

// The variable line called name (the equation line for "EQN" when no variable has that name).
int lineOf(const LineList& list, std::string_view name) {
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        if (parts.hasSeparator && parts.name == name) return i;
    }
    return name == "EQN" ? 0 : -1;
}

struct SolveArgs {
    std::string equation;                                   // code page 437
    std::vector<std::pair<std::string, std::string>> sets;  // NAME, VALUE (code page 437)
    std::string target;
    ModeSettings settings;
};

}  // namespace

int runSolve(std::span<const std::string_view> args, const std::atomic<bool>& interrupt) {
    SolveArgs parsed;
    std::optional<std::string> equation;
    std::optional<std::string> target;

    // An option's value and a positional argument are typed text: UTF-8 into code page 437.
    const auto typed = [](std::string_view utf8, std::string& into) -> Problem {
        LineText text = toExpressionText(utf8);
        if (!text.text) return std::move(text.problem);
        into = std::move(*text.text);
        return std::nullopt;
    };
    OptionParser parser;
    parser.flag("--radian", [&] { parsed.settings.radian = true; })
        .flag("--show-work", [&] { parsed.settings.showWork = true; })
        .value("--for", [&](std::string_view value) { return typed(value, target.emplace()); })
        .value("--eqn-acc",
               [&](std::string_view value) { return typed(value, parsed.settings.eqnAcc); })
        // The equation first, then NAME=VALUE settings. Only the known options above are
        // options, so an equation such as ‹-x=3› is taken as typed.
        .positional(
            [&](std::string_view whole) -> Problem {
                std::string text;
                if (Problem p = typed(whole, text)) return p;
                if (!equation) {
                    equation = std::move(text);
                    return std::nullopt;
                }
                const std::size_t sep = text.find('=');
                if (sep == std::string::npos) {
                    return "expected NAME=VALUE, got \"" + std::string(whole) + "\"";
                }
                parsed.sets.emplace_back(text.substr(0, sep), text.substr(sep + 1));
                return std::nullopt;
            },
            true)
        .unknown([](std::string_view name, std::string_view) {
            return "unknown option " + std::string(name);
        });
    ParameterOutput parameters;
    parameters.addOptions(parser);
    if (const auto status = parseOrExit(parser, args, kUsage, usageError)) return *status;
    if (!equation) return usageError("no equation given");
    if (!target) return usageError("--for NAME is required");

    LineList list;
    if (ListVariables(*equation, list) == CalcError::Unbalanced) {
        std::cerr << "curvimetry-cli solve: the equation has more \")\" than \"(\"\n";
        return 2;
    }
    for (const auto& [name, value] : parsed.sets) {
        const int line = lineOf(list, name);
        if (line < 1) return usageError("no variable named \"" + cp437::toUtf8(name) + "\"");
        list.setCurrent(line);
        EnterSolverLine(value, list);
    }
    const int line = lineOf(list, *target);
    if (line < 0) return usageError("no variable named \"" + cp437::toUtf8(*target) + "\"");
    list.setCurrent(line);
    if (solverTarget(list) < 0) return usageError("the equation has nothing to solve for");
    if (Problem p = parameters.check(list)) return usageError(*p);

    PrintTrace trace;
    const EvalContext ctx{parsed.settings, parsed.settings.showWork ? &trace : nullptr};
    QuietHost host(interrupt);
    if (parameters.sweeps()) {
        parameters.printSweep(list, ctx, host);
        return interrupt.load() ? kInterruptedStatus : 0;
    }
    SolveSelected(list, ctx, host);

    for (const std::string& text : list.lines())
        printLine(std::cout, text);
    parameters.printSensitivities(list, ctx);
    printLine(std::cerr, host.status());
    return interrupt.load() ? kInterruptedStatus : 0;
}

}  // namespace curv::cli
