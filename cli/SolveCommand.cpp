#include <iostream>

#include "cli/Commands.h"

namespace curv::cli {

int runSolve(std::span<const std::string_view>) {
    std::cerr << "curvimetry-cli: this command is not available yet\n";
    return 2;
}

}  // namespace curv::cli
