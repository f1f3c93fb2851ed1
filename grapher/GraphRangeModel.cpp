#include "grapher/GraphRangeModel.h"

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

bool isThetaBox(GraphRangeModel::Box box) {
    return box == GraphRangeModel::tMinimum || box == GraphRangeModel::tMaximum ||
           box == GraphRangeModel::tStep;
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
    readTheta();
}

GraphRangeModel::GraphRangeModel(const GraphRangeModel& other)
    : texts_(other.texts_), plot_(other.plot_) {}

GraphRangeModel& GraphRangeModel::operator=(const GraphRangeModel& other) {
    texts_ = other.texts_;
    plot_ = other.plot_;
    return *this;
}

void GraphRangeModel::setText(Box box, std::string text) {
    if (texts_[box] == text) return;
    texts_[box] = std::move(text);
    if (isThetaBox(box)) readTheta();
    if (changed_) changed_();
}

void GraphRangeModel::readTheta() {
    plot_.setThetaRange(leadingNumber(texts_[tMinimum]), leadingNumber(texts_[tMaximum]),
                        leadingNumber(texts_[tStep]));
}

void GraphRangeModel::activate() {
    const GraphBounds w = plot_.GetGraphRange();
    setText(yMinBox, singleDisplayText(w.yMin));
    setText(yMaxBox, singleDisplayText(w.yMax));
    setText(xMinBox, singleDisplayText(w.xMin));
    setText(xMaxBox, singleDisplayText(w.xMax));
    setText(xSclBox, singleDisplayText(plot_.XScale()));
    setText(ySclBox, singleDisplayText(plot_.YScale()));
}

std::string GraphRangeModel::applyOk() {
    RangeCheck check =
        plot_.SetGraphRange(leadingNumber(texts_[xMinBox]), leadingNumber(texts_[xMaxBox]),
                            leadingNumber(texts_[yMinBox]), leadingNumber(texts_[yMaxBox]));
    plot_.setXScale(static_cast<float>(leadingNumber(texts_[xSclBox])));
    plot_.setYScale(static_cast<float>(leadingNumber(texts_[ySclBox])));
    return check.message;
}

void GraphRangeModel::standard() {
    for (int i = 0; i < kBoxCount; ++i)
        setText(static_cast<Box>(i), std::string(kStandard[i]));
}

}  // namespace curv
