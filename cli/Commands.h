#pragma once

#include <span>
#include <string_view>

namespace curv::cli {

// Each command takes the arguments after its name and returns the exit status
// (0 after a run, 2 for a usage error).
int runCalc(std::span<const std::string_view> args);
int runSolve(std::span<const std::string_view> args);
int runPlot(std::span<const std::string_view> args);

}  // namespace curv::cli
