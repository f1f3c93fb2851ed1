#pragma once

// The evaluator written the plain way, as a yardstick for the engine's own: every operator is
// spliced into one string in place, every parenthesised part is a recursive call and every
// operand is read from its text. Slow (a splice moves the whole tail) but obviously the rule;
// the engine's linear passes and its compiled replay must give exactly its values, codes and
// "Show all work" lines.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace curv::reference {

struct Outcome {
    Evaluation result;
    std::vector<std::string> lines;  // "Show all work" lines, written whatever the setting
};

// Evaluate with the angle mode of settings.
Outcome evaluate(std::string_view text, const ModeSettings& settings);

// EvaluateAt: every "x" becomes "(", the signed text of the value and ")".
Outcome evaluateAt(std::string_view text, double value, const ModeSettings& settings);

// EvaluateSubstituted: every letter becomes "(", the number text of the value and ")", with "1"
// before it after a "-".
Outcome evaluateSubstituted(std::string_view text, char letter, double value,
                            const ModeSettings& settings);

}  // namespace curv::reference
