// The engine against the plain splice-by-splice evaluation, on any short text at values of every
// shape: the same value bit for bit and the same code, whether the text is read or a recorded
// program is replayed from the thread's programs or from the caller's own (RecordedText). Each
// text is evaluated at several values in turn, then at the first again; the values move between
// decades and shapes, so the rounding's expected decade is wrong as often as right. The first
// bytes choose the values, the rest is the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "tests/reference/SpliceReference.h"

namespace {

constexpr double kValues[] = {0.0,   1.0,   -1.0, 0.5,   -0.5, 2.0,  3.0,  -2.5,   1e-5,
                              -1e-5, 1e-20, 1e15, -1e15, 1e20, 1e-4, 45.0, 1e300,  -1e-300,
                              7.25,  100.0, 0.1,  1e14,  -3.0, 90.0, 1e-8, 1.0 / 3};

void same(const curv::Evaluation& got, const curv::reference::Outcome& want) {
    if (got.error != want.result.error) std::abort();
    if (std::memcmp(&got.value, &want.result.value, sizeof got.value) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The plain evaluation costs the square of the length.
    if (size < 3 || size > 300) return 0;
    constexpr std::size_t kCount = sizeof kValues / sizeof kValues[0];
    const double first = kValues[data[0] % kCount];
    const double values[] = {first, kValues[data[1] % kCount], first * (data[2] % 2 ? -1 : 1),
                             first * (1 + data[1] / 64.0), std::nextafter(first * 9.99, 0.0)};
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    curv::ModeSettings settings;
    settings.radian = data[2] & 2;
    const curv::EvalContext ctx{settings, nullptr};
    // The text itself, and the text with a value written in by hand, read afresh: outside a
    // trace and a recording the evaluator takes its short ways for common parts.
    same(curv::Evaluate(text, ctx), curv::reference::evaluate(text, settings));
    std::string written;
    for (const char c : text) {
        if (c == 'x') {
            written += "(" + curv::signedText(values[1]) + ")";
        } else {
            written += c;
        }
    }
    same(curv::Evaluate(written, ctx), curv::reference::evaluateAt(text, values[1], settings));
    for (const double v : values) {
        same(curv::EvaluateAt(text, v, ctx), curv::reference::evaluateAt(text, v, settings));
        same(curv::EvaluateSubstituted(text, 'y', v, ctx),
             curv::reference::evaluateSubstituted(text, 'y', v, settings));
    }
    for (const double v : values)
        same(curv::EvaluateAt(text, v, ctx), curv::reference::evaluateAt(text, v, settings));
    curv::RecordedText signedForm(text, 'x', curv::RecordedText::Form::Signed);
    curv::RecordedText substituted(text, 'y', curv::RecordedText::Form::Substituted);
    for (int round = 0; round < 2; ++round) {
        for (const double v : values) {
            same(signedForm.at(v, ctx), curv::reference::evaluateAt(text, v, settings));
            same(substituted.at(v, ctx),
                 curv::reference::evaluateSubstituted(text, 'y', v, settings));
        }
    }
    return 0;
}
