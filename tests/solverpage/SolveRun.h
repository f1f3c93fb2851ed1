#pragma once

// curvimetry-cli solve run in the test's own process, its standard output and error caught.

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "tests/RowNames.h"

namespace curv::cli {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// As if `curvimetry-cli solve ARGS...` ran; `interrupted` as if Ctrl-C came before it started.
inline CliRun runSolveCommand(const std::vector<std::string_view>& args, bool interrupted = false) {
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    CliRun run;
    const std::atomic<bool> interrupt{interrupted};
    run.status = runSolve(args, interrupt);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A run of `solve` that is a usage error: exit status 2, nothing on standard output, and a message
// on standard error that mentions `mentions`. One test runs every table of these.
struct UsageCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string mentions;
};

class SolveUsage : public testing::TestWithParam<UsageCase> {};
using curv::test::PrintTo;

}  // namespace curv::cli
