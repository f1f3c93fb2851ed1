#pragma once

// The one option reader of curvimetry-cli's commands. A command lists its options (flags and
// options with a value, written "--opt VALUE" or "--opt=VALUE"), what to do with arguments that are
// not options, and how it words an unknown one; the reader walks the arguments in order and calls
// each option's action as it meets it, so an error or --help ends the walk where it stands.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace curv::cli {

// What an action found wrong with its value ("--range needs four numbers: ..."); none: accepted.
using Problem = std::optional<std::string>;

class OptionParser {
public:
    enum class Result { Run, Help, UsageError };

    // An option without a value; "--flag=VALUE" is refused with "--flag takes no value".
    OptionParser& flag(std::string_view name, std::function<void()> action);
    // An option with a value, given as the next argument or, for a "--" option, after "=".
    // `missing` is the problem when no value follows (default "<name> needs a value").
    OptionParser& value(std::string_view name, std::function<Problem(std::string_view)> action,
                        std::string missing = {});
    // Arguments that are not options, in order. Without this every argument is an option.
    // With `dashedArePositional`, an argument with one leading "-" (an equation such as -x=3)
    // counts as positional; only "--" ones are then looked up as options.
    OptionParser& positional(std::function<Problem(std::string_view)> action,
                             bool dashedArePositional = false);
    // The problem for an argument that names no option; it receives the argument's name (without
    // any "=VALUE") and the whole argument.
    OptionParser& unknown(std::function<std::string(std::string_view name, std::string_view arg)>);

    // Walks the arguments. "--help" and "-h" stop it with Result::Help; the first problem stops
    // it with Result::UsageError and problem() set.
    Result parse(std::span<const std::string_view> args);
    const std::string& problem() const { return problem_; }

private:
    struct Option {
        std::string name;
        bool takesValue = false;
        std::function<void()> onFlag;
        std::function<Problem(std::string_view)> onValue;
        std::string missing;
    };
    const Option* find(std::string_view name) const;
    Result fail(std::string problem);

    std::vector<Option> options_;
    std::function<Problem(std::string_view)> positional_;
    bool dashedArePositional_ = false;
    std::function<std::string(std::string_view, std::string_view)> unknown_;
    std::string problem_;
};

// Walks the arguments for a command. An exit status when the command ends there: 0 once `help`
// is printed on standard output, or what `usageError` returns for the problem found. None: the
// arguments are good and the command runs.
std::optional<int> parseOrExit(OptionParser& parser, std::span<const std::string_view> args,
                               std::string_view help, int (*usageError)(std::string_view));

}  // namespace curv::cli
