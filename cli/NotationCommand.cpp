// curvimetry-cli notation: the notation reference of the window's F1 key, with every example
// worked out now by the same cores; --roff gives it as manual page text.

#include <iostream>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "shell/NotationReference.h"

namespace curv::cli {

namespace {

constexpr std::string_view kUsage =
    "Usage: curvimetry-cli notation [--roff]\n"
    "\n"
    "Prints the notation reference: the operators in their order and the rules of the notation,\n"
    "each with examples and the results this program gives for them.\n"
    "\n"
    "  --roff   the same as the body of a manual page section\n"
    "  --help   show this text\n";

}  // namespace

int runNotation(std::span<const std::string_view> args) {
    bool roff = false;
    for (std::string_view arg : args) {
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg != "--roff") {
            std::cerr << "curvimetry-cli notation: unknown argument " << visibleText(arg) << "\n"
                      << kUsage;
            return 2;
        }
        roff = true;
    }
    std::cout << (roff ? notation::referenceRoff() : notation::referenceText());
    return 0;
}

}  // namespace curv::cli
