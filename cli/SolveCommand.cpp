// curvimetry-cli solve: the solver page from a terminal.
//
//   curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] [--eqn-acc TEXT]
//                        [--show-work]
//
// The variable list is built from EQUATION as Enter on the equation line builds it, each
// NAME=VALUE is typed into its line, NAME of --for is selected ("eqn" for the value of a formula
// without "=", "EQN" for the equation's own x) and "solve" runs. The list is printed afterwards,
// one line each, the status text goes to standard error, and with --show-work the working lines of
// every evaluation come first on standard output.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/History.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "engine/Cp437.h"
#include "solver/VarList.h"

namespace curv::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: curvimetry-cli solve EQUATION [NAME=VALUE]... --for NAME [--radian] "
    "[--eqn-acc TEXT] [--show-work]\n";

int usageError(std::string_view problem) {
    std::cerr << "curvimetry-cli solve: " << problem << "\n" << kUsage;
    return 2;
}

// Writes every working line to standard output as it comes.
class PrintTrace : public TraceSink {
public:
    void traceLine(std::string_view line) override { printLine(std::cout, line); }
};

// The variable line called name (the equation line for "EQN" when no variable has that name).
int lineOf(const History& list, std::string_view name) {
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

int runSolve(std::span<const std::string_view> args) {
    SolveArgs parsed;
    std::optional<std::string> equation;
    std::optional<std::string> target;

    for (std::size_t next = 0; next < args.size();) {
        const std::string_view whole = args[next++];
        // "--opt VALUE" or "--opt=VALUE"
        const std::size_t eq = whole.starts_with("--") ? whole.find('=') : std::string_view::npos;
        const std::string_view arg = whole.substr(0, eq);
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--radian" || arg == "--show-work") {
            if (eq != std::string_view::npos) {
                return usageError(std::string(arg) + " takes no value");
            }
            (arg == "--radian" ? parsed.settings.radian : parsed.settings.showWork) = true;
            continue;
        }
        if (arg == "--for" || arg == "--eqn-acc") {
            std::string_view value;
            if (eq != std::string_view::npos) {
                value = whole.substr(eq + 1);
            } else if (next < args.size()) {
                value = args[next++];
            } else {
                return usageError(std::string(arg) + " needs a value");
            }
            const LineText text = toExpressionText(value);
            if (!text.text) return usageError(text.problem);
            if (arg == "--for") {
                target = *text.text;
            } else {
                parsed.settings.eqnAcc = *text.text;
            }
            continue;
        }
        if (arg.starts_with("--")) return usageError("unknown option " + std::string(arg));

        // A positional argument: the equation first, then NAME=VALUE settings. Only the known
        // options above are options, so an equation such as ‹-x=3› is taken as typed.
        const LineText line = toExpressionText(whole);
        if (!line.text) return usageError(line.problem);
        const std::string& text = *line.text;
        if (!equation) {
            equation = text;
            continue;
        }
        const std::size_t sep = text.find('=');
        if (sep == std::string::npos) {
            return usageError("expected NAME=VALUE, got \"" + std::string(whole) + "\"");
        }
        parsed.sets.emplace_back(text.substr(0, sep), text.substr(sep + 1));
    }
    if (!equation) return usageError("no equation given");
    if (!target) return usageError("--for NAME is required");

    History list;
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

    PrintTrace trace;
    const EvalContext ctx{parsed.settings, parsed.settings.showWork ? &trace : nullptr};
    PlainHost host;
    SolveSelected(list, ctx, host);

    for (const std::string& text : list.lines())
        printLine(std::cout, text);
    printLine(std::cerr, host.status());
    return 0;
}

}  // namespace curv::cli
