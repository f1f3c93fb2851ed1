#pragma once

#include <atomic>
#include <span>
#include <string_view>

namespace curv::cli {

// The exit status after Ctrl-C, as shells report a program ended by SIGINT.
inline constexpr int kInterruptedStatus = 130;

// Each command takes the arguments after its name and returns the exit status: 0 after a run, 1
// when output could not be written (or a plot could not be made), 2 for a usage error,
// kInterruptedStatus when `interrupt` was set (Ctrl-C). A set flag acts as the window's Stop
// button on the running search or plot, and nothing after it is run.
int runCalc(std::span<const std::string_view> args, const std::atomic<bool>& interrupt);
int runSolve(std::span<const std::string_view> args, const std::atomic<bool>& interrupt);
int runPlot(std::span<const std::string_view> args, const std::atomic<bool>& interrupt);
// Prints the notation reference; its examples are quick, so there is nothing to interrupt.
int runNotation(std::span<const std::string_view> args);

}  // namespace curv::cli
