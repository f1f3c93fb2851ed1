#pragma once

// A colour for each equation of a graphing text, from a palette that colour-blind readers can
// still tell apart (the Okabe-Ito colours without their yellow, which is too pale on white).
// Colours go by equation line: both curves of a "±" line share one. The same colours serve the
// picture, its print, its copy and its files, and the trace and the marks drawn over it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "grapher/Surface.h"

namespace curv {

inline constexpr std::array<Color, 7> kCurvePalette{
    0x0072B2,  // blue
    0xD55E00,  // vermilion
    0x009E73,  // bluish green
    0xCC79A7,  // reddish purple
    0xE69F00,  // orange
    0x56B4E9,  // sky blue
    0x000000,  // black
};

// What a reader calls each colour of the palette, in its order.
inline constexpr std::array<std::string_view, 7> kCurvePaletteNames{
    "blue", "vermilion", "bluish green", "reddish purple", "orange", "sky blue", "black",
};

// The colour of the equation line numbered `line` from 0, and its name; the palette repeats
// after its last.
Color CurveColour(std::size_t line);
std::string_view CurveColourName(std::size_t line);

// One colour for each entry the plot draws (in the order of SplitGraphText, up to an "end"), by
// the equation line it comes from.
std::vector<Color> EntryColours(std::string_view GraphEqn);

// A line of the legend: an equation line as typed (without its comment) and its colour.
struct LegendLine {
    std::string text;  // code page 437
    Color colour = kBlack;
};

// The legend of a graphing text: each equation line up to an "end", in order.
std::vector<LegendLine> LegendLines(std::string_view GraphEqn);

}  // namespace curv
