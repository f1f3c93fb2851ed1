#pragma once

// Parametric curves: a line "x=F(t); y=G(t)" read as the point (F(t), G(t)) for t over the Θ
// range. The line's designed reading is an x= curve whose body is everything after "x="; the
// parametric reading is an option, so a text means what it always meant unless it is chosen.

#include <optional>
#include <string>
#include <string_view>

#include "grapher/GraphText.h"

namespace curv {

// The two halves of "x=F; y=G" (blanks around each trimmed): F and G as typed. Nothing when the
// equation (without its restriction) is not of that form: it must begin with "x=" and its first
// ";" must be followed, after blanks, by "y=".
struct ParametricParts {
    std::string x;
    std::string y;
};
std::optional<ParametricParts> SplitParametric(std::string_view equation);

// The entry's kind: as KindOf, except that with parametric curves chosen a line of the form
// above is EntryKind::Parametric.
EntryKind KindOf(std::string_view equation, bool parametricCurves);

// A half of a parametric line prepared for sampling (PrepareEquation), and then every t that is
// not the t of "tan" (and so of "arctan") made Θ, so that the sampled letter can be put in place of
// t without touching the function's name. A Θ typed in the half means t as well.
std::string ParametricBody(std::string_view half);

}  // namespace curv
