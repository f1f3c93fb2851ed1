#pragma once

// The notation evaluated over intervals. The text is reduced pass by pass exactly as the
// evaluator reduces it, with each partial result written into the text as a placeholder that
// stands for an interval of numbers: the passes look only at the kinds of the characters (a
// digit, a sign, an operator), and every number the evaluator writes has digits only, with a
// "-" in front when it is negative. So the text of an interval reads like the text of any of its
// numbers, except for that sign; where an interval holds numbers of both signs and a pass would
// read the text differently for the two, the evaluation is run once for each sign and the two
// are joined.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grapher/faithful/Interval.h"

namespace curv::faithful {

struct IntervalResult {
    Interval value{0.0, 0.0};  // every value of a point that computes (none: meaningless)
    bool someDefined = true;   // false: surely no point of the box computes
    bool allDefined = false;   // every point of the box computes
    bool continuous = false;   // the values have no jump: every point computes, in one way
    // No point's value lies strictly between these two (a pole inside the box), when
    // gapLow < gapHigh.
    double gapLow = 0.0;
    double gapHigh = 0.0;
    // False when the evaluation could not follow the text (too many sign cases, or a number
    // run together with another): nothing is known about the box.
    bool known = true;
};

class IntervalExpression {
public:
    // `prepared`: expression text as PrepareEquation gives it; `letters`: the variables, one
    // character each, in the order of the values given to evaluate(). No value when the text
    // holds what this evaluator does not follow: "dif", "fnInt", a comma, a "(" that never
    // closes, more than 1000 characters or parentheses nested more than 64 deep.
    static std::optional<IntervalExpression> compile(std::string_view prepared,
                                                     std::string_view letters);

    // The values of the text for every point of the box (one interval a letter).
    IntervalResult evaluate(std::span<const Interval> box, bool radian) const;

    struct Token {
        enum Kind : unsigned char { Char, Letter, Number, Sign };
        Kind kind = Char;
        unsigned char c = 0;  // Char: the character
        int index = 0;        // Letter: which variable; Number, Sign: which placeholder
    };

private:
    std::vector<Token> tokens_;
};

}  // namespace curv::faithful
