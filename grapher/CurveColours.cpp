#include "grapher/CurveColours.h"

#include "engine/Engine.h"
#include "grapher/GraphText.h"

namespace curv {

namespace {

constexpr char kCR = '\r';

// Calls `each` with every line of the text and the entries it gives, up to the "end" entry;
// lines that give no entry (empty, or only a comment) are left out. Lines end at CR and the next
// begins after the LF that follows, as the equation list reads them.
template <typename Each>
void forEachEquationLine(std::string_view text, Each each) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t cr = text.find(kCR, begin);
        const std::size_t end = cr == std::string_view::npos ? text.size() : cr;
        const std::string_view line = text.substr(begin, end - begin);
        std::vector<std::string> entries = SplitGraphText(line);
        if (!entries.empty()) {
            if (IsEndEntry(entries.front())) return;
            each(entries);
        }
        if (cr == std::string_view::npos) return;
        begin = cr + 2;
    }
}

}  // namespace

Color CurveColour(std::size_t line) {
    return kCurvePalette[line % kCurvePalette.size()];
}

std::string_view CurveColourName(std::size_t line) {
    return kCurvePaletteNames[line % kCurvePaletteNames.size()];
}

std::vector<Color> EntryColours(std::string_view GraphEqn) {
    std::vector<Color> colours;
    std::size_t line = 0;
    forEachEquationLine(GraphEqn, [&](const std::vector<std::string>& entries) {
        colours.insert(colours.end(), entries.size(), CurveColour(line));
        ++line;
    });
    return colours;
}

std::vector<LegendLine> LegendLines(std::string_view GraphEqn) {
    std::vector<LegendLine> lines;
    forEachEquationLine(GraphEqn, [&](const std::vector<std::string>& entries) {
        LegendLine legend;
        legend.colour = CurveColour(lines.size());
        legend.text = entries.front();
        // A "±" line shows as typed: its first "±" was read as "+" for the first entry.
        if (entries.size() == 2) {
            for (std::size_t i = 0; i < legend.text.size() && i < entries[1].size(); ++i) {
                if (legend.text[i] != entries[1][i]) {
                    legend.text[i] = glyph::PlusMinus;
                    break;
                }
            }
        }
        lines.push_back(std::move(legend));
    });
    return lines;
}

}  // namespace curv
