/*
 * Cuts the value out of a history line, for reuse in an input line.
 */
#include "calculator/History.h"

namespace curv {

std::string History::valueOf(std::string_view line) {
    const auto colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? line : line.substr(colon + 1);
    const auto first = value.find_first_not_of(' ');
    // Nothing but spaces after the colon gives an empty string.
    if (first == std::string_view::npos) return {};
    const auto last = value.find_last_not_of(' ');
    return std::string(value.substr(first, last - first + 1));
}

}  // namespace curv
