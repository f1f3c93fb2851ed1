// curvimetry-cli in calculator mode: each line is entered as on the calculator page, on one
// history that lives for the run. The history lines a line adds go to standard output, the status
// line as it reads afterwards goes to standard error.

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
#include "engine/LineList.h"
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

// Writes every line that goes into the history to standard output as it goes in: Enter appends
// its lines in order, and a comment is the one line it inserts.
class PrintAdded : public LineList::Listener {
public:
    explicit PrintAdded(const LineList& lines) : lines_(lines) {}
    void linesInserted(int first, int count) override {
        for (int at = first; at < first + count; ++at)
            printLine(std::cout, lines_.line(at));
    }
    void linesRemoved(int, int) override {}
    void linesReset() override {}
    void currentChanged(int) override {}

private:
    const LineList& lines_;
};

// One history for the run. The working lines of "Show all work" are written out as they come and
// never kept, and after each line the history keeps only its selected line and what follows it:
// all that the next line can reach (a comment goes in after the selected line), so a batch of
// any length, with or without the work shown, runs in the same memory.
class Session {
public:
    Session(const ModeSettings& settings, const std::atomic<bool>& interrupt)
        : settings_(settings), host_(interrupt) {
        history_.setListener(&printed_);
    }

    // Enters one typed line; number counts the lines from 1 for messages.
    void enter(std::string_view utf8, std::size_t number) {
        const LineText line = toExpressionText(utf8);
        if (!line.text) {
            skip(number, line.problem);
            return;
        }
        EnterCalculatorLine(*line.text, history_, settings_, host_, work_);
        keepWhatTheNextLineReaches();
        std::cout.flush();
        printLine(std::cerr, host_.status());
    }

    // A line that cannot be entered: why, on standard error.
    void skip(std::size_t number, std::string_view problem) {
        std::cout.flush();
        std::cerr << "curvimetry-cli: line " << number << ": " << problem << "; skipped\n";
    }

private:
    void keepWhatTheNextLineReaches() {
        const int drop = history_.current() < 0 ? history_.count() : history_.current();
        for (int k = 0; k < drop; ++k)
            history_.remove(0);
    }

    const ModeSettings& settings_;
    History history_;
    PrintAdded printed_{history_};
    PrintedWork work_;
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
