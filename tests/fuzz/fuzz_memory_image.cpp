// Any bytes read as a memory image: no read outside the buffer, no crash. What was read is then
// written as a new image and read back, which must give the same pages and settings again. The
// same bytes are also handed to a window stand-in in the load order and saved from its state, as
// the program's Open followed by Save does.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/session/MemoryImage.h"
#include "shell/session/MemoryState.h"

namespace {

// Says which promise broke before the fuzzer records the input.
[[noreturn]] void failAt(int line) {
    std::fprintf(stderr, "fuzz_memory_image.cpp:%d: check failed\n", line);
    std::abort();
}
#define fail() failAt(__LINE__)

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

// The controls of a window, as far as a load reaches them. Selections must name an entry that
// is there.
class WindowStandIn : public curv::MemoryTarget {
public:
    curv::MemoryState state;

    void setEquationList(const std::string& text) override { state.eqnList = text; }
    void setCalcInput(const std::string& text) override { state.calcInput = text; }
    void setHistory(const std::vector<std::string>& lines) override {
        state.history = lines;
        state.historyIndex = -1;
    }
    void setRadian(bool radian) override { state.radian = radian; }
    void setShowWork(bool on) override { state.showWork = on; }
    void setEqnAccText(const std::string& text) override { state.eqnAcc = text; }
    void setRangeBox(curv::RangeBox box, const std::string& text) override {
        state.rangeBoxes[static_cast<std::size_t>(box)] = text;
    }
    void setGraphRange(double, double, double, double) override {}
    void setAxisSpacing(float, float) override {}
    void setGraphAccText(const std::string& text) override { state.graphAcc = text; }
    void setShowCoord(bool on) override { state.showCoord = on; }
    void setSolverInput(const std::string& text) override { state.solverInput = text; }
    void setVarList(const std::vector<std::string>& lines) override {
        state.varList = lines;
        state.varListIndex = -1;
    }
    void selectHistory(int index) override {
        if (index < -1 || index >= static_cast<int>(state.history.size())) fail();
        state.historyIndex = index;
    }
    void selectVariable(int index) override {
        if (index < -1 || index >= static_cast<int>(state.varList.size())) fail();
        state.varListIndex = index;
    }
};

// A box holds the signed text form of the value it was loaded with: 15 significant digits.
bool closeEnough(double loaded, double saved) {
    if (!std::isfinite(loaded)) return true;
    // The largest doubles round up to a 15-digit text beyond the range, read back as infinite.
    if (std::fabs(loaded) > 1.797693134862315e308) return std::isinf(saved);
    return std::fabs(loaded - saved) <= 1e-14 * std::fabs(loaded) || std::fabs(loaded) < 1e-300;
}

// Open followed by Save: the texts, lists, settings and selections come back as loaded, the
// numbers as the boxes show them.
void openThenSave(const curv::LoadedMemoryImage& loaded) {
    WindowStandIn window;
    curv::applyMemoryImage(loaded, window);
    const curv::MemoryWriteResult written =
        curv::writeMemoryImage(curv::imageFromState(window.state));
    if (written.error != curv::MemoryWriteError::None || written.droppedHistoryLines != 0) fail();
    const curv::LoadedMemoryImage again = curv::readMemoryImage(written.bytes);
    const curv::MemoryState& s = window.state;
    if (again.eqnList != s.eqnList || again.calcInput != s.calcInput || again.history != s.history)
        fail();
    if (again.solverInput != s.solverInput || again.varList != s.varList) fail();
    if (*again.textWindowIndex != s.historyIndex || *again.varListIndex != s.varListIndex) fail();
    if (loaded.eqnAcc && *again.eqnAcc != *loaded.eqnAcc) fail();
    if (loaded.graphAcc && *again.graphAcc != *loaded.graphAcc) fail();
    if (loaded.tMin && !closeEnough(*loaded.tMin, *again.tMin)) fail();
    if (loaded.tMax && !closeEnough(*loaded.tMax, *again.tMax)) fail();
    if (loaded.tStep && !closeEnough(*loaded.tStep, *again.tStep)) fail();
    if (loaded.xMin && !closeEnough(*loaded.xMin, *again.xMin)) fail();
    if (loaded.yMax && !closeEnough(*loaded.yMax, *again.yMax)) fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const curv::LoadedMemoryImage loaded = curv::readMemoryImage(bytes);

    // Only a file that begins with the signature is read, and a foreign one gives nothing.
    const std::string_view head(reinterpret_cast<const char*>(data),
                                std::min(size, curv::kMemorySignature.size()));
    if (loaded.foreign != (curv::kMemorySignature.substr(0, head.size()) != head)) fail();
    if (loaded.foreign && (loaded.version || loaded.calcRead || loaded.eqnAcc || loaded.xMin ||
                           loaded.graphAcc || loaded.solverRead))
        fail();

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

    openThenSave(loaded);
    return 0;
}
