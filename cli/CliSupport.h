#pragma once

// What the commands of curvimetry-cli share: a solver host for a terminal, the conversion of
// typed UTF-8 lines into expression text, UTF-8 output, and a small option reader.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "solver/Solver.h"

namespace curv::cli {

// Expression text is at most this many characters long: positions in it are 16-bit.
inline constexpr std::size_t kMaxLineLength = 32767;

// A search run from a terminal: nothing to yield to and nobody to press Stop, so a search always
// runs to its end. The status line is kept so the command can print it.
class PlainHost : public SolverHost {
public:
    void yieldToEvents() override {}
    bool stopFlag() const override { return false; }
    void DisableSolver() override { status_ = "Solving (ESC to abort), please wait..."; }
    void EnableSolver() override {}
    void setStatus(std::string_view text) override { status_ = text; }

    const std::string& status() const { return status_; }  // code page 437

private:
    std::string status_;
};

// A typed line (UTF-8) as expression text (code page 437), or why it cannot be one.
struct LineText {
    std::optional<std::string> text;  // empty when refused
    std::string problem;  // e.g. "the character U+20AC (€) has no place in code page 437"
};
LineText toExpressionText(std::string_view utf8);

// Drops one carriage return at the end (a line of a file written with CR LF ends).
std::string_view withoutTrailingCr(std::string_view line);

// Writes code page 437 text as one UTF-8 line.
void printLine(std::ostream& out, std::string_view cp437Text);

// Walks the arguments of a command: flags, options with a value ("--opt VALUE" or "--opt=VALUE").
class ArgReader {
public:
    explicit ArgReader(std::span<const std::string_view> args) : args_(args) {}

    bool done() const { return next_ >= args_.size(); }
    // The argument now looked at, without any "=VALUE".
    std::string_view name() const;
    // Takes the current argument as a flag. False when it carried "=VALUE".
    bool takeFlag();
    // Takes the current argument and its value (after "=" or the next argument).
    std::optional<std::string_view> takeValue();

private:
    std::span<const std::string_view> args_;
    std::size_t next_ = 0;
};

}  // namespace curv::cli
