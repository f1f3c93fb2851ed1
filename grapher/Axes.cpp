#include "grapher/Axes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "grapher/SingleText.h"

namespace curv {

namespace {

// Integer division that drops the fraction (toward zero).
double divideTowardZero(double a, double b) {
    constexpr double kLimit = 9.0e18;
    if (std::fabs(a) < kLimit && std::fabs(b) < kLimit) {
        return static_cast<double>(static_cast<long long>(a) / static_cast<long long>(b));
    }
    return std::trunc(a / b);
}

// First tick: the minimum and the spacing are rounded to integers (a half to the even
// neighbour), divided as integers and the quotient scaled by the spacing, so xMin -10 with a
// spacing of 1.5 starts at -5 * 1.5 = -7.5. A spacing that rounds to 0 cannot divide; it starts
// at its first multiple at or after the minimum instead.
float firstTick(float min, float spacing) {
    const double roundedMin = std::nearbyint(static_cast<double>(min));
    const double roundedSpacing = std::nearbyint(static_cast<double>(spacing));
    double multiple;
    if (roundedSpacing != 0.0) {
        multiple = divideTowardZero(roundedMin, roundedSpacing);
    } else if (spacing > 0.0f) {
        multiple = std::ceil(static_cast<double>(min) / spacing);
    } else {
        multiple = std::floor(static_cast<double>(min) / spacing);
    }
    return static_cast<float>(multiple) * spacing;
}

// A tick's label: its text and the top-left corner it is printed at.
struct Label {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    float tickX = 0.0f;  // the tick it belongs to, in device coordinates
    float tickY = 0.0f;
    std::optional<TextSize> size;  // nothing where the device cannot measure its text
    bool moved = false;
    bool shown = true;
};

bool overlap(const Label& a, const Label& b) {
    if (!a.size || !b.size) return false;
    return a.x < b.x + b.size->width && b.x < a.x + a.size->width && a.y < b.y + b.size->height &&
           b.y < a.y + a.size->height;
}

// Where a label goes so the picture's edge does not cut it: a label that would stick out of the
// device's area moves inside it, just far enough. A label wholly outside (its axis is off the
// picture) and the label of a tick outside the area keep their designed place, as does every
// label where the device cannot measure its text.
void fitLabel(const Surface& device, Label& label) {
    if (!label.size) return;
    const TextSize& size = *label.size;
    const UserScale s = device.scale();
    const float left = std::min(s.left, s.left + s.width);
    const float right = std::max(s.left, s.left + s.width);
    const float top = std::min(s.top, s.top + s.height);
    const float bottom = std::max(s.top, s.top + s.height);
    if (label.tickX < left || label.tickX > right || label.tickY < top || label.tickY > bottom) {
        return;
    }
    float& x = label.x;
    float& y = label.y;
    if (x + size.width <= left || x >= right || y + size.height <= top || y >= bottom) return;
    // Only the coordinate that leaves the picture moves.
    const float mx = size.marginX;
    const float my = size.marginY;
    if (x < left + mx || x + size.width > right - mx) {
        x = std::max(left + mx, std::min(x, right - mx - size.width));
        label.moved = true;
    }
    if (y < top + my || y + size.height > bottom - my) {
        y = std::max(top + my, std::min(y, bottom - my - size.height));
        label.moved = true;
    }
}

// The labels of one axis, one for each tick but the one at 0, in their designed places. One that
// the edge would cut moves inside; when it would then run into its neighbour's label (two numbers
// run together read as another number) it goes to the other side of its axis, as `flip` places
// it, and is left out when it runs into one there too.
template <typename Design, typename Flip>
std::vector<std::optional<Label>> axisLabels(const Surface& device, const std::vector<float>& ticks,
                                             Design design, Flip flip) {
    std::vector<std::optional<Label>> labels;
    for (float c : ticks) {
        if (c == 0.0f) {
            labels.emplace_back();
            continue;
        }
        Label label = design(c);
        label.size = device.textSize(label.text);
        fitLabel(device, label);
        labels.push_back(std::move(label));
    }
    const auto crowded = [&labels](std::size_t i) {
        return (i > 0 && labels[i - 1] && overlap(*labels[i], *labels[i - 1])) ||
               (i + 1 < labels.size() && labels[i + 1] && overlap(*labels[i], *labels[i + 1]));
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i] || !labels[i]->moved || !crowded(i)) continue;
        Label flipped = design(ticks[i]);
        flipped.size = labels[i]->size;
        flip(flipped);
        fitLabel(device, flipped);
        flipped.moved = true;
        const Label kept = *labels[i];
        labels[i] = flipped;
        if (crowded(i)) {
            labels[i] = kept;
            labels[i]->shown = false;
        }
    }
    return labels;
}

}  // namespace

std::vector<float> TickPositions(float min, float end, float spacing) {
    std::vector<float> ticks;
    if (spacing == 0.0f || !std::isfinite(spacing) || !std::isfinite(min) || !std::isfinite(end)) {
        return ticks;
    }
    const bool up = spacing > 0.0f;
    for (float c = firstTick(min, spacing); up ? c <= end : c >= end; c += spacing) {
        if (static_cast<int>(ticks.size()) == kMaxTicks) return {};
        ticks.push_back(c);
    }
    return ticks;
}

void DrawAxes(Surface& device, const GraphBounds& window, float XScale, float YScale, bool labels) {
    const float h = static_cast<float>(device.heightTwips());
    const float w = static_cast<float>(device.widthTwips());

    device.line(0.0f, -window.yMax, 0.0f, -window.yMin, kAxisGrey);
    if (device.failed()) return;
    device.line(window.xMin, 0.0f, window.xMax, 0.0f, kAxisGrey);
    if (device.failed()) return;

    // Tick lengths and label offsets are fixed numbers divided by the device's size in twips and
    // used as user units, so they do not follow the window: a tick reaches 500 / H either side
    // of its axis; an x label starts 1000 / W per character left of its tick, 1000 / H below.
    const std::vector<float> xTicks = TickPositions(window.xMin, window.xMax, XScale);
    std::vector<std::optional<Label>> xLabels;
    if (labels) {
        xLabels = axisLabels(
            device, xTicks,
            [&](float c) {
                Label label;
                label.text = singleNumberText(c);
                label.x = c - static_cast<float>(label.text.size()) * 1000.0f / w;
                label.y = 1000.0f / h;
                label.tickX = c;
                return label;
            },
            [&](Label& label) {
                // Above the axis, as far from it as the designed place is below.
                label.y = -1000.0f / h - label.size->height;
            });
    }
    for (std::size_t i = 0; i < xTicks.size(); ++i) {
        const float c = xTicks[i];
        device.line(c, -500.0f / h, c, 500.0f / h, kAxisGrey);
        if (device.failed()) return;
        if (labels && xLabels[i] && xLabels[i]->shown) {
            device.moveTo(xLabels[i]->x, xLabels[i]->y);
            device.print(xLabels[i]->text);
            if (device.failed()) return;
        }
    }
    // The y ticks run in device coordinates from the top edge (-yMax) down; a label starts
    // 1000 / W right of the axis and 2200 / H above its tick.
    const std::vector<float> yTicks = TickPositions(-window.yMax, -window.yMin, YScale);
    std::vector<std::optional<Label>> yLabels;
    if (labels) {
        yLabels = axisLabels(
            device, yTicks,
            [&](float c) {
                Label label;
                label.text = singleNumberText(-c);
                label.x = 1000.0f / w;
                label.y = c - 2200.0f / h;
                label.tickY = c;
                return label;
            },
            [&](Label& label) {
                // Left of the axis, as far from it as the designed place is right.
                label.x = -1000.0f / w - label.size->width;
            });
    }
    for (std::size_t i = 0; i < yTicks.size(); ++i) {
        const float c = yTicks[i];
        device.line(-500.0f / w, c, 500.0f / w, c, kAxisGrey);
        if (device.failed()) return;
        if (labels && yLabels[i] && yLabels[i]->shown) {
            device.moveTo(yLabels[i]->x, yLabels[i]->y);
            device.print(yLabels[i]->text);
            if (device.failed()) return;
        }
    }
}

}  // namespace curv
