#pragma once

// Number forms of single-precision values: the graph's window, tick spacings and sample values
// are singles, and their texts carry at most seven significant digits ("0.1", not
// "0.100000001490116").

#include <string>

namespace curv {

// The value rounded to seven significant digits, as a double.
double singleDigits(float value);

std::string singleNumberText(float value);   // number text form: "-.75", "1E+20"
std::string singleDisplayText(float value);  // display form: "-0.75"

}  // namespace curv
