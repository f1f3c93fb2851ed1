// Any bytes read as a memory image: no read outside the buffer, no crash. What was read is then
// written as a new image and read back, which must give the same pages and settings again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "shell/MemoryImage.h"

namespace {

[[noreturn]] void fail() {
    std::abort();
}

// Doubles are compared by their bits, so a NaN from the file must come back as the same NaN.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameIndex(const std::optional<std::int16_t>& loaded, std::size_t count, int reread) {
    const int want = loaded ? *loaded : -1;
    // An index the list does not hold may come back as it was or as "nothing selected".
    if (want < -1 || want >= static_cast<int>(count)) return reread == want || reread == -1;
    return reread == want;
}

// Fills the saved state from what a load found, with the start values for the missing parts.
curv::MemoryImage imageOf(const curv::LoadedMemoryImage& in) {
    curv::MemoryImage out;
    out.eqnList = in.eqnList.value_or("");
    out.calcInput = in.calcInput.value_or("");
    out.history = in.history;
    out.historyIndex = in.textWindowIndex.value_or(-1);
    out.solverInput = in.solverInput.value_or("");
    out.varList = in.varList;
    out.varListIndex = in.varListIndex.value_or(-1);
    // Any stored value other than 0 ends with Degree selected.
    out.degree = in.trigMode.value_or(1) != 0;
    out.showWork = in.showWork.value_or(false);
    out.eqnAcc = in.eqnAcc.value_or(75);
    out.graphAcc = in.graphAcc.value_or(55);
    out.showCoord = in.showCoord.value_or(true);
    auto& r = out.range;
    r.xMin = in.xMin.value_or(r.xMin);
    r.xMax = in.xMax.value_or(r.xMax);
    r.xScl = in.xScl.value_or(r.xScl);
    r.yMin = in.yMin.value_or(r.yMin);
    r.yMax = in.yMax.value_or(r.yMax);
    r.yScl = in.yScl.value_or(r.yScl);
    r.tMin = in.tMin.value_or(r.tMin);
    r.tMax = in.tMax.value_or(r.tMax);
    r.tStep = in.tStep.value_or(r.tStep);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const curv::LoadedMemoryImage loaded = curv::readMemoryImage(bytes);

    // Blocks are 16-bit long at most, and a piece of a split block never holds its separator.
    if (loaded.eqnList && loaded.eqnList->size() > curv::kMemoryBlockLimit) fail();
    if (loaded.calcInput && loaded.calcInput->find('\r') != std::string::npos) fail();
    for (const auto& line : loaded.history)
        if (line.find('\r') != std::string::npos) fail();
    if (!loaded.calcRead && (loaded.calcInput || !loaded.history.empty())) fail();
    if (!loaded.solverRead && (loaded.solverInput || !loaded.varList.empty())) fail();

    const curv::MemoryImage image = imageOf(loaded);
    const curv::MemoryWriteResult written = curv::writeMemoryImage(image);
    // Everything that came out of one image fits into another.
    if (written.error != curv::MemoryWriteError::None || written.droppedHistoryLines != 0) fail();
    if (written.bytes.size() < curv::kMemoryHeaderSize) fail();

    const curv::LoadedMemoryImage again = curv::readMemoryImage(written.bytes);
    if (again.version != curv::kMemoryVersion) fail();
    if (again.eqnList != image.eqnList) fail();
    if (again.calcInput != image.calcInput || again.history != image.history) fail();
    if (again.solverInput != image.solverInput || again.varList != image.varList) fail();
    if (again.trigMode != (image.degree ? 1 : 0)) fail();
    if (again.showWork != image.showWork || again.showCoord != image.showCoord) fail();
    if (again.eqnAcc != image.eqnAcc || again.graphAcc != image.graphAcc) fail();
    const auto& r = image.range;
    if (!same(*again.xMin, r.xMin) || !same(*again.xMax, r.xMax) || !same(*again.xScl, r.xScl) ||
        !same(*again.yMin, r.yMin) || !same(*again.yMax, r.yMax) || !same(*again.yScl, r.yScl) ||
        !same(*again.tMin, r.tMin) || !same(*again.tMax, r.tMax) || !same(*again.tStep, r.tStep))
        fail();
    if (!sameIndex(loaded.textWindowIndex, image.history.size(), *again.textWindowIndex)) fail();
    if (!sameIndex(loaded.varListIndex, image.varList.size(), *again.varListIndex)) fail();
    return 0;
}
