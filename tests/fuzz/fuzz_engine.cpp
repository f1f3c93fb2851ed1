// Any bytes, up to the longest line the program takes, through preparation, evaluation and
// substitution in both angle modes: no crash, no sanitizer report, and (checked by the fuzzer's
// -timeout) no evaluation that runs away.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Engine.h"

namespace {

class CountingSink : public curv::TraceSink {
public:
    void traceLine(std::string_view line) override { bytes_ += line.size(); }
    std::size_t bytes_ = 0;
};

void check(const curv::Evaluation& e) {
    // Every failure reports 0, and no infinity or NaN ever escapes as a value.
    if (e.error != curv::CalcError::None && e.value != 0.0) std::abort();
    if (!std::isfinite(e.value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32767) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    curv::ModeSettings settings;
    CountingSink sink;
    settings.showWork = size % 2 == 0;
    settings.radian = size % 3 == 0;
    const curv::EvalContext ctx{settings, &sink};

    const curv::Prepared prepared = curv::PrepareEquation(text);
    if (prepared.error == curv::CalcError::Unbalanced && !prepared.text.empty()) std::abort();
    check(curv::Evaluate(prepared.text, ctx));
    check(curv::Evaluate(text, ctx));
    check(curv::EvaluateAt(prepared.text, -2.5, ctx));
    check(curv::EvaluateAt(prepared.text, 1E-20, ctx));
    return 0;
}
