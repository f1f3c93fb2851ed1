#include <string_view>
#include <vector>

#include "cli/Commands.h"

// curvimetry-cli [calc options]     the calculator line, from -e or standard input
// curvimetry-cli solve ...          the solver page
// curvimetry-cli plot ...           the grapher
int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "solve") {
        return curv::cli::runSolve(std::span(args).subspan(1));
    }
    if (!args.empty() && args.front() == "plot") {
        return curv::cli::runPlot(std::span(args).subspan(1));
    }
    return curv::cli::runCalc(args);
}
