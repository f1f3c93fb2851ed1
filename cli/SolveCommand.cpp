// curvimetry-cli solve: the solver page from a terminal.
//
//   curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] [--eqn-acc TEXT]
//                        [--show-work] [--sweep NAME=FROM,TO,STEP] [--sensitivity]
//   curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME --all FROM,TO [--radian]
//                        [--show-work]
//   curvimetry-cli solve EQUATION --and EQUATION... [NAME=VALUE]... --for NAME,NAME...
//                        [--radian]
//
// The variable list is built from EQUATION as Enter on the equation line builds it, each
// NAME=VALUE is typed into its line, NAME of --for is selected ("eqn" for the value of a formula
// without "=", "EQN" for the equation's own x) and "solve" runs. The list is printed afterwards,
// one line each, the status text goes to standard error, and with --show-work the working lines of
// every evaluation come first on standard output.
//
// With --all every root of NAME between FROM and TO is printed instead, one "NAME=VALUE" line
// each, ascending. With --and the equations form a system in the unknowns of --for (as many as
// there are equations); a NAME=VALUE of an unknown is its start value, of any other name the value
// it is held at, and one "NAME=VALUE" line per unknown is printed. Finding nothing is exit 1.
//
// --sweep and --sensitivity are described in cli/SweepCommand.h.

#include <algorithm>
#include <atomic>
#include <iostream>
#include <iterator>
#include <map>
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
#include "solver/EquationSystem.h"
#include "solver/PageRoots.h"
#include "solver/VarList.h"

namespace curv::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] "
    "[--eqn-acc TEXT] [--show-work] [--sweep NAME=FROM,TO,STEP] [--sensitivity]\n"
    "       curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME --all FROM,TO [--radian] "
    "[--show-work]\n"
    "       curvimetry-cli solve EQUATION --and EQUATION... [NAME=VALUE]... --for NAME,NAME... "
    "[--radian]\n";

int usageError(std::string_view problem) {
    std::cerr << "curvimetry-cli solve: " << visibleText(problem) << "\n" << kUsage;
    return 2;
}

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

// The two limits of --all: numbers or expressions ("-2π"), as typed on the calculator line.
std::optional<std::pair<double, double>> parseLimits(const std::string& text,
                                                     const ModeSettings& settings) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    double limits[2];
    const std::string parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const Prepared prepared = PrepareEquation(parts[i]);
        if (prepared.error != CalcError::None || prepared.text.empty()) return std::nullopt;
        const Evaluation e = Evaluate(prepared.text, EvalContext{settings, nullptr});
        if (e.error != CalcError::None) return std::nullopt;
        limits[i] = e.value;
    }
    return std::pair{limits[0], limits[1]};
}

// solve --all: every root of the chosen variable, one "NAME=VALUE" line each.
int runAllRoots(const SolveArgs& args, const std::string& equation, const std::string& limitText,
                const std::atomic<bool>& interrupt) {
    const auto limits = parseLimits(limitText, args.settings);
    if (!limits) return usageError("--all needs FROM,TO: two numbers");

    LineList list;
    if (ListVariables(equation, list) == CalcError::Unbalanced) {
        std::cerr << "curvimetry-cli solve: the equation has more \")\" than \"(\"\n";
        return 2;
    }
    for (const auto& [name, value] : args.sets) {
        const int line = lineOf(list, name);
        if (line < 1) return usageError("no variable named \"" + cp437::toUtf8(name) + "\"");
        list.setCurrent(line);
        EnterSolverLine(value, list);
    }
    const int line = lineOf(list, args.target);
    if (line < 0) return usageError("no variable named \"" + cp437::toUtf8(args.target) + "\"");
    list.setCurrent(line);
    if (solverTarget(list) < 0) return usageError("the equation has nothing to solve for");
    // The equation line's unknown is its own x.
    const std::string name = line == 0 ? std::string("x") : args.target;

    PrintedWork trace;
    const EvalContext ctx{args.settings, args.settings.showWork ? &trace : nullptr};
    QuietHost host(interrupt);
    const PageRoots found = FindRootsOfSelected(list, limits->first, limits->second, ctx, host);
    for (const FoundRoot& root : found.search.roots)
        printLine(std::cout, name + "=" + numberText(root.x));
    printLine(std::cerr, host.status());
    if (interrupt.load()) return kInterruptedStatus;
    return found.search.roots.empty() ? 1 : 0;
}

std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        items.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return items;
}

// solve --and: the equations as one system in the unknowns of --for.
int runSystem(const SolveArgs& args, const std::vector<std::string>& equations,
              const std::atomic<bool>& interrupt) {
    const std::vector<std::string> unknowns = commaList(args.target);
    for (const std::string& u : unknowns) {
        if (!isVariableName(u) || findNames(u).size() != 1 || findNames(u)[0].length != u.size())
            return usageError("\"" + cp437::toUtf8(u) + "\" is no name to solve for");
    }
    for (auto u = unknowns.begin(); u != unknowns.end(); ++u) {
        if (std::find(std::next(u), unknowns.end(), *u) != unknowns.end())
            return usageError("\"" + cp437::toUtf8(*u) + "\" is named twice in --for");
        const bool named = std::any_of(equations.begin(), equations.end(), [&](const auto& eq) {
            const std::vector<NameSpan> names = findNames(eq);
            return std::any_of(names.begin(), names.end(), [&](const NameSpan& n) {
                return std::string_view(eq).substr(n.pos, n.length) == *u;
            });
        });
        if (!named) return usageError("no variable named \"" + cp437::toUtf8(*u) + "\"");
    }
    if (unknowns.size() != equations.size()) {
        return usageError(std::to_string(equations.size()) + " equations need as many unknowns, " +
                          "not " + std::to_string(unknowns.size()));
    }
    std::vector<double> start(unknowns.size(), 0.0);
    std::map<std::string, double, std::less<>> held;
    for (const auto& [name, value] : args.sets) {
        const auto u = std::find(unknowns.begin(), unknowns.end(), name);
        if (u != unknowns.end()) {
            start[static_cast<std::size_t>(u - unknowns.begin())] = leadingNumber(value);
        } else {
            held[name] = leadingNumber(value);
        }
    }

    QuietHost host(interrupt);
    const SystemResult r =
        solveSystem(equations, unknowns, start, held, EvalContext{args.settings, nullptr},
                    static_cast<SolverHost&>(host));
    if (interrupt.load()) return kInterruptedStatus;
    if (r.outcome == SystemOutcome::CountMismatch) return usageError(systemOutcomeText(r.outcome));
    if (r.outcome != SystemOutcome::Solved) {
        printLine(std::cerr, systemOutcomeText(r.outcome));
        return 1;
    }
    for (std::size_t i = 0; i < unknowns.size(); ++i)
        printLine(std::cout, unknowns[i] + "=" + numberText(r.values[i]));
    printLine(std::cerr,
              r.residual != 0 ? "Warning: Left-Right=" + numberText(r.residual) : "Done");
    return 0;
}

// --all and --and run searches of their own; none: the plain "solve" runs.
std::optional<int> runBeyondSolve(SolveArgs& args, const std::string& equation,
                                  const std::string& target,
                                  const std::optional<std::string>& allLimits,
                                  const std::vector<std::string>& alsoEquations,
                                  const std::atomic<bool>& interrupt) {
    args.target = target;
    if (!alsoEquations.empty() || target.find(',') != std::string::npos) {
        if (allLimits) return usageError("--all finds the roots of one equation, not of a system");
        std::vector<std::string> equations{equation};
        equations.insert(equations.end(), alsoEquations.begin(), alsoEquations.end());
        return runSystem(args, equations, interrupt);
    }
    if (allLimits) return runAllRoots(args, equation, *allLimits, interrupt);
    return std::nullopt;
}

}  // namespace

int runSolve(std::span<const std::string_view> args, const std::atomic<bool>& interrupt) {
    SolveArgs parsed;
    std::optional<std::string> equation;
    std::optional<std::string> target;
    std::optional<std::string> allLimits;
    std::vector<std::string> alsoEquations;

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
        .value("--all", [&](std::string_view value) { return typed(value, allLimits.emplace()); })
        .value("--and",
               [&](std::string_view value) { return typed(value, alsoEquations.emplace_back()); })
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
    if (parameters.any() && (allLimits || !alsoEquations.empty())) {
        return usageError("--sweep and --sensitivity go with one equation solved once, not with " +
                          std::string(allLimits ? "--all" : "--and"));
    }
    if (const auto status =
            runBeyondSolve(parsed, *equation, *target, allLimits, alsoEquations, interrupt))
        return *status;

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

    PrintedWork trace;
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
