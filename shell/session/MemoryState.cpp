#include "shell/session/MemoryState.h"

#include <cmath>
#include <limits>

#include "engine/Engine.h"

namespace curv {

namespace {

double boxValue(const MemoryState& state, RangeBox box) {
    return leadingNumber(state.rangeBoxes[static_cast<std::size_t>(box)]);
}

// The selection a stored index gives a list of count entries: the entry itself, or none.
int selectionFor(std::int16_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
}

}  // namespace

MemoryImage imageFromState(const MemoryState& state) {
    MemoryImage image;
    image.eqnList = state.eqnList;
    image.calcInput = state.calcInput;
    image.history = state.history;
    image.historyIndex = state.historyIndex;
    image.solverInput = state.solverInput;
    image.varList = state.varList;
    image.varListIndex = state.varListIndex;
    image.degree = !state.radian;
    image.showWork = state.showWork;
    image.eqnAcc = storedAccuracy(leadingNumber(state.eqnAcc));
    image.graphAcc = storedAccuracy(leadingNumber(state.graphAcc));
    image.showCoord = state.showCoord;
    image.range.xMin = boxValue(state, RangeBox::xMin);
    image.range.xMax = boxValue(state, RangeBox::xMax);
    image.range.xScl = boxValue(state, RangeBox::xScl);
    image.range.yMin = boxValue(state, RangeBox::yMin);
    image.range.yMax = boxValue(state, RangeBox::yMax);
    image.range.yScl = boxValue(state, RangeBox::yScl);
    image.range.tMin = boxValue(state, RangeBox::tMin);
    image.range.tMax = boxValue(state, RangeBox::tMax);
    image.range.tStep = boxValue(state, RangeBox::tStep);
    return image;
}

void applyMemoryImage(const LoadedMemoryImage& image, MemoryTarget& target) {
    if (image.foreign) return;
    if (image.eqnList) target.setEquationList(*image.eqnList);
    if (image.calcRead) {
        // A block without any carriage return leaves the input line as it was.
        if (image.calcInput) target.setCalcInput(*image.calcInput);
        target.setHistory(image.history);
    }

    // 1 selects Degree, 0 Radian; any other value ends with Degree.
    if (image.trigMode) target.setRadian(*image.trigMode == 0);
    if (image.showWork) target.setShowWork(*image.showWork);
    // The stored accuracy comes back in signed text form: 75 becomes " 75".
    if (image.eqnAcc) target.setEqnAccText(signedText(*image.eqnAcc));
    // A value that is not a finite number (a damaged header) is not put into its box: the box
    // keeps what it had, and so does the graph window or the pair of tick spacings it belongs to.
    const auto finite = [](const std::optional<double>& v) { return v && std::isfinite(*v); };
    if (finite(image.tMin)) target.setRangeBox(RangeBox::tMin, signedText(*image.tMin));
    if (finite(image.tMax)) target.setRangeBox(RangeBox::tMax, signedText(*image.tMax));
    if (finite(image.tStep)) target.setRangeBox(RangeBox::tStep, signedText(*image.tStep));
    if (finite(image.xMin) && finite(image.xMax) && finite(image.yMin) && finite(image.yMax))
        target.setGraphRange(*image.xMin, *image.xMax, *image.yMin, *image.yMax);
    if (finite(image.yMin)) target.setRangeBox(RangeBox::yMin, signedText(*image.yMin));
    if (finite(image.yMax)) target.setRangeBox(RangeBox::yMax, signedText(*image.yMax));
    if (finite(image.xMin)) target.setRangeBox(RangeBox::xMin, signedText(*image.xMin));
    if (finite(image.xMax)) target.setRangeBox(RangeBox::xMax, signedText(*image.xMax));
    // The tick spacings are single precision: a double beyond its range would become infinite.
    const auto finiteSingle = [&](const std::optional<double>& v) {
        return finite(v) && std::fabs(*v) <= std::numeric_limits<float>::max();
    };
    if (finiteSingle(image.xScl) && finiteSingle(image.yScl)) {
        target.setAxisSpacing(static_cast<float>(*image.xScl), static_cast<float>(*image.yScl));
        // The boxes get the stored spacings too, so a save before the range dialog is next
        // opened does not write the dialog's old texts over them.
        target.setRangeBox(RangeBox::xScl, signedText(*image.xScl));
        target.setRangeBox(RangeBox::yScl, signedText(*image.yScl));
    }
    // Graphing accuracy comes back without a leading blank: 55 becomes "55".
    if (image.graphAcc) target.setGraphAccText(numberText(*image.graphAcc));
    if (image.showCoord) target.setShowCoord(*image.showCoord);

    if (!image.version || *image.version <= 0) return;
    if (image.solverRead) {
        if (image.solverInput) target.setSolverInput(*image.solverInput);
        target.setVarList(image.varList);
    }
    if (image.textWindowIndex && *image.textWindowIndex != 0)
        target.selectHistory(selectionFor(*image.textWindowIndex, image.history.size()));
    if (image.varListIndex && *image.varListIndex != 0)
        target.selectVariable(selectionFor(*image.varListIndex, image.varList.size()));
}

}  // namespace curv
