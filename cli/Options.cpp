/*
 * Turns a command's arguments into calls on the actions it registered. The registration methods
 * store callbacks and return the parser, so a command chains them before parse() walks the
 * arguments once from left to right. The first problem is kept in problem_ and ends the walk, but
 * actions already called keep their effect. parseOrExit() maps the outcome to an exit status, or
 * to none when the command should go on.
 */
#include "cli/Options.h"

#include <iostream>

namespace curv::cli {

OptionParser& OptionParser::flag(std::string_view name, std::function<void()> action) {
    options_.push_back({std::string(name), false, std::move(action), {}, {}});
    return *this;
}

OptionParser& OptionParser::value(std::string_view name,
                                  std::function<Problem(std::string_view)> action,
                                  std::string missing) {
    if (missing.empty()) missing = std::string(name) + " needs a value";
    options_.push_back({std::string(name), true, {}, std::move(action), std::move(missing)});
    return *this;
}

OptionParser& OptionParser::positional(std::function<Problem(std::string_view)> action,
                                       bool dashedArePositional) {
    positional_ = std::move(action);
    dashedArePositional_ = dashedArePositional;
    return *this;
}

OptionParser& OptionParser::unknown(
    std::function<std::string(std::string_view, std::string_view)> wording) {
    unknown_ = std::move(wording);
    return *this;
}

// Names match exactly, with no abbreviations, and the first one registered wins. The pointer leads
// into options_, so registering another option may invalidate it.
const OptionParser::Option* OptionParser::find(std::string_view name) const {
    for (const Option& option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

OptionParser::Result OptionParser::fail(std::string problem) {
    problem_ = std::move(problem);
    return Result::UsageError;
}

OptionParser::Result OptionParser::parse(std::span<const std::string_view> args) {
    for (std::size_t next = 0; next < args.size();) {
        const std::string_view arg = args[next++];
        // Only "--" options carry "=VALUE"; "-e=1" is an argument of its own.
        const bool dashDash = arg.starts_with("--");
        const std::size_t eq = dashDash ? arg.find('=') : std::string_view::npos;
        // Without "=", eq is npos and the name is the whole argument; "--size=800x600" gives
        // "--size" and leaves "800x600" for the value below.
        const std::string_view name = arg.substr(0, eq);

        if (name == "--help" || name == "-h") return Result::Help;
        const bool looksLikeOption = dashDash || (!dashedArePositional_ && arg.starts_with("-"));
        const Option* option = find(name);
        // The lookup comes first, so a registered single-dash name stays an option even where
        // dashed arguments are positional.
        if (!option && positional_ && !looksLikeOption) {
            if (Problem p = positional_(arg)) return fail(std::move(*p));
            continue;
        }
        if (!option) {
            return fail(unknown_ ? unknown_(name, arg)
                                 : "unknown option '" + std::string(arg) + "'");
        }
        if (!option->takesValue) {
            if (eq != std::string_view::npos) return fail(option->name + " takes no value");
            option->onFlag();
            continue;
        }
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (next < args.size()) {
            // The next argument is taken whatever it looks like, so "--range -10,10,-10,10" works
            // and "--out --help" names a file instead of asking for help.
            value = args[next++];
        } else {
            return fail(option->missing);
        }
        if (Problem p = option->onValue(value)) return fail(std::move(*p));
    }
    return Result::Run;
}

std::optional<int> parseOrExit(OptionParser& parser, std::span<const std::string_view> args,
                               std::string_view help, int (*usageError)(std::string_view)) {
    switch (parser.parse(args)) {
        case OptionParser::Result::Help:
            std::cout << help;
            return 0;
        case OptionParser::Result::UsageError:
            return usageError(parser.problem());
        case OptionParser::Result::Run:
            break;
    }
    return std::nullopt;
}

}  // namespace curv::cli
