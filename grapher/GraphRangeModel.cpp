#include "grapher/GraphRangeModel.h"

#include <cmath>

#include "engine/Engine.h"
#include "grapher/RangeBoxTexts.h"
#include "grapher/SingleText.h"

namespace curv {

namespace {

static_assert(kStandardRangeTexts.size() == GraphRangeModel::kBoxCount);
constexpr const auto& kStandard = kStandardRangeTexts;

constexpr std::array<std::string_view, GraphRangeModel::kBoxCount> kLabels = {
    "xMinimum:", "xMaximum:", "xScale:",  "yMinimum:", "yMaximum:",
    "yScale:",   "\xE9Min:",  "\xE9Max:", "\xE9Step:"};

// Checks one axis: both ends and their difference must be finite singles that differ.
// Gives the reason for refusing the axis, empty when it is fine.
std::string axisProblem(char axis, double min, double max, float& lo, float& span) {
    lo = static_cast<float>(min);
    const float hi = static_cast<float>(max);
    span = static_cast<float>(max - min);
    const std::string name(1, axis);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(span)) {
        return name + " range kept: " + name + "Minimum or " + name + "Maximum is too large";
    }
    if (span == 0.0f) {
        return name + " range kept: " + name + "Minimum equals " + name + "Maximum";
    }
    return {};
}

}  // namespace

std::string_view GraphRangeModel::standardText(Box box) {
    return kStandard[box];
}

std::string_view GraphRangeModel::label(Box box) {
    return kLabels[box];
}

GraphRangeModel::GraphRangeModel() {
    for (int i = 0; i < kBoxCount; ++i)
        texts_[i] = std::string(kStandard[i]);
    SetGraphRange(-10, 10, -10, 10);
}

GraphRangeModel::GraphRangeModel(const GraphRangeModel& other)
    : texts_(other.texts_), scale_(other.scale_), xScale_(other.xScale_), yScale_(other.yScale_) {}

GraphRangeModel& GraphRangeModel::operator=(const GraphRangeModel& other) {
    texts_ = other.texts_;
    scale_ = other.scale_;
    xScale_ = other.xScale_;
    yScale_ = other.yScale_;
    return *this;
}

void GraphRangeModel::setText(Box box, std::string text) {
    if (texts_[box] == text) return;
    texts_[box] = std::move(text);
    if (changed_) changed_();
}

RangeCheck GraphRangeModel::SetGraphRange(double xMin, double xMax, double yMin, double yMax) {
    RangeCheck check;
    float left = 0.0f;
    float width = 0.0f;
    float bottom = 0.0f;
    float height = 0.0f;
    std::string xProblem = axisProblem('x', xMin, xMax, left, width);
    std::string yProblem = axisProblem('y', yMin, yMax, bottom, height);
    if (yProblem.empty()) {
        scale_.top = static_cast<float>(-yMax);
        scale_.height = height;
    } else {
        check.yKept = true;
    }
    if (xProblem.empty()) {
        scale_.left = left;
        scale_.width = width;
    } else {
        check.xKept = true;
    }
    check.message = xProblem;
    if (!yProblem.empty()) {
        check.message += (check.message.empty() ? "" : "; ") + yProblem;
    }
    return check;
}

GraphBounds GraphRangeModel::GetGraphRange() const {
    GraphBounds w;
    w.xMin = scale_.left;
    w.xMax = scale_.left + scale_.width;
    w.yMax = -scale_.top;
    w.yMin = -(scale_.top + scale_.height);
    return w;
}

UserScale GraphRangeModel::printerScale() const {
    return UserScale{scale_.left - 2.0f, scale_.top - 2.0f, scale_.width + 4.0f,
                     scale_.height + 4.0f};
}

void GraphRangeModel::activate() {
    const GraphBounds w = GetGraphRange();
    setText(yMinBox, singleDisplayText(w.yMin));
    setText(yMaxBox, singleDisplayText(w.yMax));
    setText(xMinBox, singleDisplayText(w.xMin));
    setText(xMaxBox, singleDisplayText(w.xMax));
    setText(xSclBox, singleDisplayText(xScale_));
    setText(ySclBox, singleDisplayText(yScale_));
}

std::string GraphRangeModel::applyOk() {
    RangeCheck check =
        SetGraphRange(leadingNumber(texts_[xMinBox]), leadingNumber(texts_[xMaxBox]),
                      leadingNumber(texts_[yMinBox]), leadingNumber(texts_[yMaxBox]));
    xScale_ = static_cast<float>(leadingNumber(texts_[xSclBox]));
    yScale_ = static_cast<float>(leadingNumber(texts_[ySclBox]));
    return check.message;
}

void GraphRangeModel::standard() {
    for (int i = 0; i < kBoxCount; ++i)
        setText(static_cast<Box>(i), std::string(kStandard[i]));
}

double GraphRangeModel::thetaMin() const {
    return leadingNumber(texts_[tMinimum]);
}

double GraphRangeModel::thetaMax() const {
    return leadingNumber(texts_[tMaximum]);
}

double GraphRangeModel::thetaStep() const {
    return leadingNumber(texts_[tStep]);
}

bool GraphRangeModel::thetaRunEndless() const {
    return thetaStep() == 0.0 && thetaMin() <= thetaMax();
}

std::string PointerText(float x, float y, const ModeSettings& settings) {
    if (!settings.showCoord) return {};
    return "x=" + singleNumberText(x) + "  y=" + singleNumberText(-y);
}

}  // namespace curv
