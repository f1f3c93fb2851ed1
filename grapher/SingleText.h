#pragma once

// Number forms of single-precision values: the graph's window, tick spacings and sample values
// are singles, and their texts carry at most seven significant digits ("0.1", not
// "0.100000001490116").

#include <string>

namespace curv {

// The double as a single; values beyond the single range become the largest single of their
// sign (a point that far is outside any window either way), NaN stays NaN.
float toSingle(double value);

// The value rounded to seven significant digits, as a double.
double singleDigits(float value);

std::string singleNumberText(float value);   // number text form: "-.75", "1E+20"
std::string singleDisplayText(float value);  // display form: "-0.75"

}  // namespace curv
