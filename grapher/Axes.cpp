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

// Where a label goes so the picture's edge does not cut it: a label that would stick out of the
// device's area moves inside it, just far enough. A label wholly outside (its axis is off the
// picture) and the label of a tick outside the area keep their designed place, as does every
// label where the device cannot measure its text.
void fitLabel(const Surface& device, std::string_view label, float tickX, float tickY, float& x,
              float& y) {
    const std::optional<TextSize> size = device.textSize(label);
    if (!size) return;
    const UserScale s = device.scale();
    const float left = std::min(s.left, s.left + s.width);
    const float right = std::max(s.left, s.left + s.width);
    const float top = std::min(s.top, s.top + s.height);
    const float bottom = std::max(s.top, s.top + s.height);
    if (tickX < left || tickX > right || tickY < top || tickY > bottom) return;
    if (x + size->width <= left || x >= right || y + size->height <= top || y >= bottom) return;
    // Only the coordinate that leaves the picture moves.
    const float mx = size->marginX;
    const float my = size->marginY;
    if (x < left + mx || x + size->width > right - mx) {
        x = std::max(left + mx, std::min(x, right - mx - size->width));
    }
    if (y < top + my || y + size->height > bottom - my) {
        y = std::max(top + my, std::min(y, bottom - my - size->height));
    }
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
    for (float c : TickPositions(window.xMin, window.xMax, XScale)) {
        device.line(c, -500.0f / h, c, 500.0f / h, kAxisGrey);
        if (device.failed()) return;
        if (c != 0.0f && labels) {
            const std::string label = singleNumberText(c);
            const float chars = static_cast<float>(label.size());
            float x = c - chars * 1000.0f / w;
            float y = 1000.0f / h;
            fitLabel(device, label, c, 0.0f, x, y);
            device.moveTo(x, y);
            device.print(label);
            if (device.failed()) return;
        }
    }
    // The y ticks run in device coordinates from the top edge (-yMax) down; a label starts
    // 1000 / W right of the axis and 2200 / H above its tick.
    for (float c : TickPositions(-window.yMax, -window.yMin, YScale)) {
        device.line(-500.0f / w, c, 500.0f / w, c, kAxisGrey);
        if (device.failed()) return;
        if (c != 0.0f && labels) {
            const std::string label = singleNumberText(-c);
            float x = 1000.0f / w;
            float y = c - 2200.0f / h;
            fitLabel(device, label, 0.0f, c, x, y);
            device.moveTo(x, y);
            device.print(label);
            if (device.failed()) return;
        }
    }
}

}  // namespace curv
