#include "grapher/Legend.h"

#include <algorithm>
#include <string>

namespace curv {

namespace {

// In twips: the legend's distance from the device's edges, the stroke before each equation and
// the gap after it; a line of 8.25-point text and the width of a character where the device
// cannot measure its text (a recording).
constexpr float kMargin = 120.0f;
constexpr float kStroke = 300.0f;
constexpr float kGap = 80.0f;
constexpr float kLineHeight = 210.0f;
constexpr float kCharWidth = 95.0f;
// A second stroke a pixel (15 twips) below the first makes the colour easier to see.
constexpr float kStrokeThickness = 15.0f;

std::string shortened(const std::string& text) {
    if (text.size() <= kLegendChars) return text;
    return text.substr(0, kLegendChars - 3) + "...";
}

}  // namespace

void DrawLegend(Surface& device, const std::vector<LegendLine>& lines) {
    if (lines.empty()) return;
    const UserScale s = device.scale();
    // User units per twip, across and down.
    const float ux = s.width / static_cast<float>(device.widthTwips());
    const float uy = s.height / static_cast<float>(device.heightTwips());
    const std::size_t count = std::min(lines.size(), kLegendLines);

    std::vector<std::string> texts;
    float textWidth = 0.0f;  // user units
    float lineHeight = kLineHeight * uy;
    for (std::size_t i = 0; i < count; ++i) {
        texts.push_back(shortened(lines[i].text));
        const std::optional<TextSize> size = device.textSize(texts.back());
        const float width = size ? size->width : kCharWidth * ux * texts.back().size();
        textWidth = std::max(textWidth, width);
        if (size) lineHeight = std::max(lineHeight, size->height);
    }
    const float right = s.left + s.width - kMargin * ux;
    const float textLeft = right - textWidth;
    const float strokeRight = textLeft - kGap * ux;
    const float strokeLeft = strokeRight - kStroke * ux;
    float top = s.top + kMargin * uy;
    for (std::size_t i = 0; i < count; ++i) {
        const float middle = top + lineHeight / 2.0f;
        device.line(strokeLeft, middle, strokeRight, middle, lines[i].colour);
        device.line(strokeLeft, middle + kStrokeThickness * uy, strokeRight,
                    middle + kStrokeThickness * uy, lines[i].colour);
        device.moveTo(textLeft, top);
        device.print(texts[i]);
        if (device.failed()) return;
        top += lineHeight;
    }
}

}  // namespace curv
