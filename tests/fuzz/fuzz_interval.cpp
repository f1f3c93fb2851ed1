// Any text on any box through the interval evaluator of the faithful plot: no crash, no
// sanitizer report, and every value the point evaluator gives at a point of the box lies inside
// the box's interval and outside its gap, or the box is not said to compute everywhere where the
// point evaluator fails. The first 16 bytes choose the box, the rest is the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/ValueText.h"
#include "grapher/faithful/IntervalText.h"

namespace {

namespace bi = boost::numeric;
using curv::faithful::Interval;

// A coordinate from two bytes: -50 to 50 in steps of a few thousandths, with a scale byte for
// boxes from a millionth to tens of units wide.
double coordinate(const std::uint8_t* b) {
    return (static_cast<int>(b[0]) * 256 + b[1]) / 655.36 - 50.0;
}
double width(std::uint8_t b) {
    return std::pow(10.0, b / 40.0 - 6.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16 || size > 16 + 200) return 0;
    const double x0 = coordinate(data), y0 = coordinate(data + 2);
    const Interval x(x0, x0 + width(data[4])), y(y0, y0 + width(data[5]));
    const bool radian = data[6] & 1;
    const std::string text =
        curv::PrepareEquation(std::string_view(reinterpret_cast<const char*>(data + 16), size - 16))
            .text;
    const auto e = curv::faithful::IntervalExpression::compile(text, "xy");
    if (!e) return 0;
    const Interval box[2] = {x, y};
    const curv::faithful::IntervalResult r = e->evaluate(box, radian);
    if (!r.known) return 0;
    curv::ModeSettings settings;
    settings.radian = radian;
    const curv::EvalContext ctx{settings};
    for (int k = 0; k <= 4; ++k) {
        const double px = bi::lower(x) + bi::width(x) * k / 4;
        const double py = bi::lower(y) + bi::width(y) * data[7 + k] / 255.0;
        const std::string withY = curv::SubstituteValue(text, 'y', curv::numberText(py));
        const curv::Evaluation v = curv::EvaluateSubstituted(withY, 'x', px, ctx);
        if (v.error != curv::CalcError::None) {
            if (r.allDefined) std::abort();
            continue;
        }
        if (!r.someDefined || !bi::in(v.value, r.value)) std::abort();
        if (r.gapLow < r.gapHigh && v.value > r.gapLow && v.value < r.gapHigh) std::abort();
    }
    return 0;
}
