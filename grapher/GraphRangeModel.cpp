/*
 * Keeps nine typed range texts in step with a PlotRange. Θ texts are read into it as they change,
 * while window and spacing texts wait for applyOk() and are refilled from the range by activate().
 * Single edits go through setText(), which tells the listener.
 */
#include "grapher/GraphRangeModel.h"

#include "engine/Engine.h"
#include "grapher/SingleText.h"

namespace curv {

namespace {

static_assert(kStandardRangeTexts.size() == kRangeBoxCount);
constexpr const auto& kStandard = kStandardRangeTexts;

// The order must follow boxIndex(). The escape \xE9 ends where it does because M and S are not hex
// digits; a label going on with A to F would be swallowed into it.
constexpr std::array<std::string_view, kRangeBoxCount> kLabels = {
    "xMinimum:", "xMaximum:", "xScale:",  "yMinimum:", "yMaximum:",
    "yScale:",   "\xE9Min:",  "\xE9Max:", "\xE9Step:"};

bool isThetaBox(RangeBox box) {
    return box == RangeBox::tMin || box == RangeBox::tMax || box == RangeBox::tStep;
}

}  // namespace

std::string_view GraphRangeModel::standardText(RangeBox box) {
    return kStandard[boxIndex(box)];
}

std::string_view GraphRangeModel::label(RangeBox box) {
    return kLabels[boxIndex(box)];
}

GraphRangeModel::GraphRangeModel() {
    texts_ = standardRangeTexts();
    readTheta();
}

GraphRangeModel::GraphRangeModel(const GraphRangeModel& other)
    : texts_(other.texts_), plot_(other.plot_) {}

// A field added to the class must be copied by hand here and in the copy constructor. The listener
// is not called, even when the texts change.
GraphRangeModel& GraphRangeModel::operator=(const GraphRangeModel& other) {
    texts_ = other.texts_;
    plot_ = other.plot_;
    return *this;
}

// An equal text returns early and notifies nobody. Θ is read before the listener runs, so the
// listener already sees the new Θ range.
void GraphRangeModel::setText(RangeBox box, std::string text) {
    std::string& kept = texts_[boxIndex(box)];
    if (kept == text) return;
    kept = std::move(text);
    if (isThetaBox(box)) readTheta();
    if (changed_) changed_();
}

void GraphRangeModel::readTheta() {
    plot_.setThetaRange(leadingNumber(text(RangeBox::tMin)), leadingNumber(text(RangeBox::tMax)),
                        leadingNumber(text(RangeBox::tStep)));
}

// Overwrites typed window and spacing texts that were not applied. Each box whose text differs
// notifies the listener separately.
void GraphRangeModel::activate() {
    const GraphBounds w = plot_.GetGraphRange();
    setText(RangeBox::yMin, singleDisplayText(w.yMin));
    setText(RangeBox::yMax, singleDisplayText(w.yMax));
    setText(RangeBox::xMin, singleDisplayText(w.xMin));
    setText(RangeBox::xMax, singleDisplayText(w.xMax));
    setText(RangeBox::xScl, singleDisplayText(plot_.XScale()));
    setText(RangeBox::yScl, singleDisplayText(plot_.YScale()));
}

// The spacings are set whatever the window check reports. The texts stay as typed.
std::string GraphRangeModel::applyOk() {
    RangeCheck check = plot_.SetGraphRange(
        leadingNumber(text(RangeBox::xMin)), leadingNumber(text(RangeBox::xMax)),
        leadingNumber(text(RangeBox::yMin)), leadingNumber(text(RangeBox::yMax)));
    plot_.setXScale(static_cast<float>(leadingNumber(text(RangeBox::xScl))));
    plot_.setYScale(static_cast<float>(leadingNumber(text(RangeBox::yScl))));
    return check.message;
}

// The cast relies on the boxes being numbered from 0 in the order of kStandard.
void GraphRangeModel::standard() {
    for (int i = 0; i < kRangeBoxCount; ++i)
        setText(static_cast<RangeBox>(i), std::string(kStandard[i]));
}

}  // namespace curv
