// curvimetry-cli in calculator mode: each line is entered as on the calculator page, on one
// history that lives for the run. The history lines a line adds go to standard output, the status
// line as it reads afterwards goes to standard error.

#include <algorithm>
#include <atomic>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "calculator/CommandLine.h"
#include "calculator/History.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "engine/Cp437.h"
#include "grapher/QuietHost.h"

namespace curv::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: curvimetry-cli [--radian] [--show-work] [--eqn-acc TEXT] [-e LINE]...\n"
    "\n"
    "Enters each LINE as on the calculator page (or, without -e, each line of standard input)\n"
    "and prints the history lines it adds; the status line follows on standard error.\n"
    "\n"
    "  --radian         trigonometric functions work in radians (default: degrees)\n"
    "  --show-work      log every step of each evaluation (\"Show all work\")\n"
    "  --eqn-acc TEXT   equation accuracy, the solver's iteration setting (default 75)\n"
    "  -e LINE          a line to enter; may be given many times\n"
    "  --help           show this text\n"
    "\n"
    "Other commands: curvimetry-cli solve --help, curvimetry-cli plot --help,\n"
    "curvimetry-cli notation (the notation reference)\n";

// Remembers where the lines added since the last reset stand, as the history shifts under them.
class AddedLines : public History::Listener {
public:
    void reset() {
        added_.clear();
        last_ = -1;
    }
    std::vector<int> positions() const {
        std::vector<int> sorted = added_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    void linesInserted(int first, int count) override {
        // Lines are nearly always appended after everything added so far: nothing to shift then.
        if (first <= last_) {
            for (int& at : added_) {
                if (at >= first) at += count;
            }
        }
        for (int k = 0; k < count; ++k) {
            added_.push_back(first + k);
        }
        last_ = std::max(last_ + (first <= last_ ? count : 0), first + count - 1);
    }
    void linesRemoved(int first, int count) override {
        std::erase_if(added_, [&](int at) { return at >= first && at < first + count; });
        for (int& at : added_) {
            if (at >= first + count) at -= count;
        }
        last_ = added_.empty() ? -1 : *std::max_element(added_.begin(), added_.end());
    }
    void linesReset() override { reset(); }
    void currentChanged(int) override {}

private:
    std::vector<int> added_;
    int last_ = -1;  // the highest position in added_, -1 when none
};

class Session {
public:
    Session(const ModeSettings& settings, const std::atomic<bool>& interrupt)
        : settings_(settings), host_(interrupt) {
        history_.setListener(&added_);
    }

    // Enters one typed line; number counts the lines from 1 for messages.
    void enter(std::string_view utf8, std::size_t number) {
        const LineText line = toExpressionText(utf8);
        if (!line.text) {
            skip(number, line.problem);
            return;
        }
        added_.reset();
        EnterCalculatorLine(*line.text, history_, settings_, host_);
        for (int at : added_.positions())
            printLine(std::cout, history_.line(at));
        std::cout.flush();
        printLine(std::cerr, host_.status());
    }

    // A line that cannot be entered: why, on standard error.
    void skip(std::size_t number, std::string_view problem) {
        std::cout.flush();
        std::cerr << "curvimetry-cli: line " << number << ": " << problem << "; skipped\n";
    }

private:
    const ModeSettings& settings_;
    History history_;
    AddedLines added_;
    QuietHost host_;
};

int usageError(std::string_view problem) {
    std::cerr << "curvimetry-cli: " << visibleText(problem) << "\n" << kUsage;
    return 2;
}

}  // namespace

std::string tooLongProblem() {
    return "longer than " + std::to_string(kMaxLineLength) + " characters";
}

int runCalc(std::span<const std::string_view> args, const std::atomic<bool>& interrupt) {
    ModeSettings settings;
    std::vector<std::string_view> lines;
    bool fromArgs = false;

    OptionParser parser;
    parser.flag("--radian", [&] { settings.radian = true; })
        .flag("--show-work", [&] { settings.showWork = true; })
        .value("--eqn-acc",
               [&](std::string_view value) -> Problem {
                   const auto text = cp437::fromUtf8(value);
                   if (!text) return "--eqn-acc: the value cannot be read";
                   settings.eqnAcc = *text;
                   return std::nullopt;
               })
        .value(
            "-e",
            [&](std::string_view value) -> Problem {
                lines.push_back(value);
                fromArgs = true;
                return std::nullopt;
            },
            "-e needs a line")
        .unknown([](std::string_view name, std::string_view) {
            return "unknown argument '" + std::string(name) + "'";
        });
    if (const auto status = parseOrExit(parser, args, kUsage, usageError)) return *status;

    // After each line: Ctrl-C ends the run (the line it broke into has ended as after Stop), and
    // output that could not be written ends it too.
    Session session(settings, interrupt);
    const auto goOn = [&]() -> std::optional<int> {
        if (!outputWritten("curvimetry-cli")) return 1;
        if (interrupt.load()) return kInterruptedStatus;
        return std::nullopt;
    };
    if (fromArgs) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            session.enter(lines[i], i + 1);
            if (const auto status = goOn()) return *status;
        }
        return 0;
    }
    // Standard input is read with the line limit, so a huge line costs no memory.
    LineReader reader(0, kMaxLineBytes, interrupt);
    std::string line;
    for (std::size_t number = 1;; ++number) {
        switch (reader.next(line)) {
            case LineReader::Result::Line:
                session.enter(withoutTrailingCr(line), number);
                break;
            case LineReader::Result::TooLong:
                session.skip(number, tooLongProblem());
                break;
            case LineReader::Result::End:
                return 0;
            case LineReader::Result::Interrupted:
                return kInterruptedStatus;
            case LineReader::Result::Failed:
                std::cerr << "curvimetry-cli: could not read standard input\n";
                return 1;
        }
        if (const auto status = goOn()) return *status;
    }
}

}  // namespace curv::cli
