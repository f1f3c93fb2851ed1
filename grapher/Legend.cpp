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
// The box under the legend reaches this far beyond it, and lets a little of the picture show.
constexpr float kPad = 45.0f;
constexpr double kBoxOpacity = 0.85;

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

    std::vector<std::string> texts;
    float textWidth = 0.0f;  // user units
    float lineHeight = kLineHeight * uy;
    for (std::size_t i = 0; i < lines.size() && i < kLegendLines; ++i) {
        texts.push_back(shortened(lines[i].text));
        const std::optional<TextSize> size = device.textSize(texts.back());
        const float width = size ? size->width : kCharWidth * ux * texts.back().size();
        textWidth = std::max(textWidth, width);
        if (size) lineHeight = std::max(lineHeight, size->height);
    }
    // No more lines than the picture has room for, inside its margins.
    const float room = s.height - 2.0f * kMargin * uy;
    const std::size_t fit = room > 0.0f ? static_cast<std::size_t>(room / lineHeight) : 0;
    texts.resize(std::min(texts.size(), fit));
    if (texts.empty()) return;

    const float right = s.left + s.width - kMargin * ux;
    const float textLeft = right - textWidth;
    const float strokeRight = textLeft - kGap * ux;
    const float strokeLeft = strokeRight - kStroke * ux;
    const float top = s.top + kMargin * uy;
    // A light box under the legend keeps it readable over curves and grid.
    const float pad = kPad * ux;
    device.fillBox(strokeLeft - pad, top - kPad * uy, right - strokeLeft + 2.0f * pad,
                   lineHeight * static_cast<float>(texts.size()) + 2.0f * kPad * uy, kWhite,
                   kBoxOpacity);
    float at = top;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const float middle = at + lineHeight / 2.0f;
        device.line(strokeLeft, middle, strokeRight, middle, lines[i].colour);
        device.line(strokeLeft, middle + kStrokeThickness * uy, strokeRight,
                    middle + kStrokeThickness * uy, lines[i].colour);
        device.moveTo(textLeft, at);
        device.print(texts[i]);
        if (device.failed()) return;
        at += lineHeight;
    }
}

}  // namespace curv
