#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"

namespace {

// Ctrl-C is the window's Stop button: the first SIGINT sets this flag, which the running search
// or plot reads at its next poll; a second one ends the program at once. A signal handler can
// reach nothing but a static, so this is the program's one mutable global; a lock-free atomic is
// safe to touch from the handler.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int) {
    if (interrupted.exchange(true)) _exit(curv::cli::kInterruptedStatus);
}

void catchInterrupt() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns and sees the flag
    sigaction(SIGINT, &action, nullptr);
    // A closed pipe is an output that cannot be written, reported like any other.
    signal(SIGPIPE, SIG_IGN);
}

int run(const std::vector<std::string_view>& args) {
    if (!args.empty() && args.front() == "solve") {
        return curv::cli::runSolve(std::span(args).subspan(1), interrupted);
    }
    if (!args.empty() && args.front() == "plot") {
        return curv::cli::runPlot(std::span(args).subspan(1), interrupted);
    }
    if (!args.empty() && args.front() == "notation") {
        return curv::cli::runNotation(std::span(args).subspan(1));
    }
    return curv::cli::runCalc(args, interrupted);
}

}  // namespace

// curvimetry-cli [calc options]     the calculator line, from -e or standard input
// curvimetry-cli solve ...          the solver page
// curvimetry-cli plot ...           the grapher
// curvimetry-cli notation [--roff]   the notation reference with its examples worked out
int main(int argc, char** argv) {
    catchInterrupt();
    const curv::cli::StandardOutput output;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const int status = run(args);
    // Whatever the command said, output that did not reach its file is a failure (a command
    // that ends with 1 has said why already).
    if (status != 1 && !curv::cli::outputWritten("curvimetry-cli")) return 1;
    return status;
}
