#pragma once

// The standard texts of the nine range boxes, defined once: what a new window starts with, what
// "&Standard" puts into the boxes, and what a memory image without a range reads as.

#include <array>
#include <string>
#include <string_view>

namespace curv {

// In box order: xMinimum, xMaximum, xScale, yMinimum, yMaximum, yScale, ΘMin, ΘMax, ΘStep.
inline constexpr std::array<std::string_view, 9> kStandardRangeTexts = {
    "-10", "10", "1", "-10", "10", "1", "0", "360", "1"};

inline std::array<std::string, 9> standardRangeTexts() {
    std::array<std::string, 9> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = std::string(kStandardRangeTexts[i]);
    return texts;
}

}  // namespace curv
