/*
 * Splits an "x=...; y=..." line into its two halves, classifies an entry by whether that split
 * succeeds, and turns t into Θ in a half's prepared text.
 */
#include "grapher/Parametric.h"

#include "engine/Engine.h"

namespace curv {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<ParametricParts> SplitParametric(std::string_view equation) {
    if (!equation.starts_with("x=")) return std::nullopt;
    const std::size_t semicolon = equation.find(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    const std::string_view second = trimmed(equation.substr(semicolon + 1));
    if (!second.starts_with("y=")) return std::nullopt;
    // The prefix "x=" holds no semicolon, so semicolon is at least 2 and the length cannot wrap.
    // For "x=t; y=2t" it is 3, giving "t" and "2t"; an empty half is accepted.
    return ParametricParts{std::string(trimmed(equation.substr(2, semicolon - 2))),
                           std::string(trimmed(second.substr(2)))};
}

EntryKind KindOf(std::string_view equation, bool parametricCurves) {
    if (parametricCurves && SplitParametric(equation)) return EntryKind::Parametric;
    return KindOf(equation);
}

std::string ParametricBody(std::string_view half) {
    // Prepared first, so a name is read as the evaluator reads it (blanks gone).
    std::string text = PrepareEquation(half).text;
    // One char replaces another, so the indices stay valid; compare stops at the text's end, so a
    // final t is still replaced.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "tan" and "arctan" keep their t.
        if (text[i] == 't' && text.compare(i, 3, "tan") != 0) text[i] = glyph::Theta;
    }
    return text;
}

}  // namespace curv
