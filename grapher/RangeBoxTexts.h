#pragma once

// The standard texts of the nine range boxes, defined once: what a new window starts with, what
// "&Standard" puts into the boxes, and what a memory image without a range reads as.

#include <array>
#include <string>
#include <string_view>

namespace curv {

// The nine boxes of the Graphing Range dialog, in the dialog's order, which is also the order
// of their texts here and in the memory image.
enum class RangeBox : int { xMin, xMax, xScl, yMin, yMax, yScl, tMin, tMax, tStep };
inline constexpr int kRangeBoxCount = 9;

// Where a box's text is kept in an array of the nine.
constexpr std::size_t boxIndex(RangeBox box) {
    return static_cast<std::size_t>(box);
}

// In box order: xMinimum, xMaximum, xScale, yMinimum, yMaximum, yScale, ΘMin, ΘMax, ΘStep.
inline constexpr std::array<std::string_view, kRangeBoxCount> kStandardRangeTexts = {
    "-10", "10", "1", "-10", "10", "1", "0", "360", "1"};

inline std::array<std::string, kRangeBoxCount> standardRangeTexts() {
    std::array<std::string, kRangeBoxCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = std::string(kStandardRangeTexts[i]);
    return texts;
}

}  // namespace curv
