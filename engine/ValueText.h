#pragma once

// Values written into text by the engine's callers as the engine writes them: rounded to a number
// of significant digits, and put in place of a letter.

#include <string>
#include <string_view>

namespace curv {

// The double that value written with `digits` significant digits (1 to 17) reads back as, the
// way printf's %.*G rounds and a correctly rounded reader reads; infinities and NaN stay. The
// evaluator rounds every result it writes this way with 15 digits.
double roundSignificant(double value, int digits);

// The body with every `letter` replaced by the value's text in parentheses; after a "-" the
// replacement is "1(" value ")", so "-x^2" at 3 reads "-1(3)^2". EvaluateSubstituted evaluates
// this text.
std::string SubstituteValue(std::string_view body, char letter, std::string_view valueText);

}  // namespace curv
