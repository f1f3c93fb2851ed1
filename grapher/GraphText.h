#pragma once

// The graphing page's text as a list of equations, and the restriction that may follow an
// equation behind a comma ("y=x^2, -2<x<3"). Text is code page 437.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace curv {

// One comparison of a restriction. Codes are the operator's position in "=<≤>≥":
// 0 none, 1 "=", 2 "<", 3 "≤", 4 ">", 5 "≥".
struct RestrictionBound {
    int code = 0;
    double bound = 0.0;
};

// The four bounds in their order of testing: the end of x (codes 1-3), the start of x (codes
// 4-5), the end of y (codes 1-3), the start of y (codes 4-5).
struct Restriction {
    enum Which { XEnd = 0, XStart = 1, YEnd = 2, YStart = 3 };
    std::array<RestrictionBound, 4> bounds{};

    const RestrictionBound& xEnd() const { return bounds[XEnd]; }
    const RestrictionBound& xStart() const { return bounds[XStart]; }
    const RestrictionBound& yEnd() const { return bounds[YEnd]; }
    const RestrictionBound& yStart() const { return bounds[YStart]; }
};

struct ParsedEntry {
    std::string equation;  // the entry without its restriction
    Restriction restriction;
};

enum class EntryKind {
    YOfX,      // "y=" body in x
    XOfY,      // "x=" body in y
    Polar,     // "r=" body in Θ (degrees)
    Implicit,  // anything else: an equation in x and y solved for x
    // "x=F(t); y=G(t)" when parametric curves are chosen (grapher/Parametric.h): t over the Θ
    // range, in the angle unit of the mode settings
    Parametric,
};

// Lines end at CR and the next begins two characters later (CR LF). Each line is trimmed of
// blanks, loses everything from its first apostrophe (a comment), and gives no entry when empty;
// a line holding "±" gives two entries, its first "±" read as "+" and then as "-".
std::vector<std::string> SplitGraphText(std::string_view text);

// True for the entry that ends the list: "end" in any letter case.
bool IsEndEntry(std::string_view entry);

// The restriction starts at the first comma, even inside parentheses. Each of the letters x and
// y (first occurrence) is read on both sides: "x<3" and the mirrored "3>x" alike. The number
// before a letter is always read from the start of the restriction.
ParsedEntry ParseRestriction(std::string_view entry);

// Kind by the first two characters, case-exact: "Y=x" is an implicit equation.
EntryKind KindOf(std::string_view entry);

// Whether the point passes every bound; values are compared in single precision.
bool PointAllowed(const Restriction& restriction, double x, double y);

}  // namespace curv
