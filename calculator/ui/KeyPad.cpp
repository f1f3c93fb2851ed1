/*
 * Holds the calculator's button pad as two constant tables: one describes each button by index,
 * the other says which index stands at each place of the grid. A window laying out the pad goes
 * from a row and column through indexAt to an index, and from there through key to the caption,
 * the inserted text and the spoken names. Nothing here changes at run time, so calls may come in
 * any order.
 */
#include "calculator/ui/KeyPad.h"

namespace curv::keypad {

namespace {

using namespace std::string_view_literals;

const std::array<Key, Count> kKeys = {{
    {"Clear", ""sv,
     "Clear: empties the input line; on an empty line, clears the calculator history", "Clear",
     "Empty the input line; on an empty line, clear the history", ""},
    {"Entry", ""sv,
     "Entry: puts in the value of the selected history line.\n"
     "Also: double-click the line; on an empty line, * + / = ^ and Shift+2 put it in first",
     "Entry", "Insert the value of the selected history line", ""},
    {"x-var", "x"sv, "Puts in x, the unknown of equations and the variable of y= graphs\nKey: x",
     "x variable", "Insert x", ""},
    {"\u221A", "\xFB"sv,  // √
     "Puts in \u221A, the square root of the number after it: \u221A16 is 4\nKey: Ctrl+2",
     "Square root", "Insert the root sign", ""},
    {"x\u00B2", "\xFD"sv,  // x², inserts ²
     "Puts in \u00B2, the square of the number before it: 3\u00B2 is 9\nKey: Shift+2", "Square",
     "Insert the square sign", ""},
    {"^", "^"sv, "Puts in ^, a power. Powers group from the left: 2^3^2 is 64\nKey: ^", "Power",
     "Insert ^", ""},
    {"e^", "e^"sv, "Puts in e^, a power of Euler's number e\nKeys: e ^", "e to the power",
     "Insert e^", ""},
    {"exp", "E"sv,  // the exponent mark of a number
     "Puts in E, the exponent mark of a number: 1E-5 is 0.00001\nKey: Shift+E", "Exponent",
     "Insert E, the exponent mark of a number", ""},
    {"Del", ""sv, "Del: removes the selected history line", "Delete line",
     "Delete the selected history line", ""},
    {"ln", "ln "sv, "Puts in ln, the natural logarithm\nKeys: l n", "Natural logarithm",
     "Insert ln", ""},
    {"log", "log "sv, "Puts in log, the logarithm to base 10\nKeys: l o g", "Common logarithm",
     "Insert log", ""},
    {"\u03C0", "\xE3"sv,  // π
     "Puts in \u03C0, the number pi\nKeyboard: type or paste \u03C0", "Pi", "Insert pi", ""},
    {"sin", "sin "sv,
     "Puts in sin, the sine; angles in degrees or radians as set under mode\nKeys: s i n", "Sine",
     "Insert sin", ""},
    {"cos", "cos "sv,
     "Puts in cos, the cosine; angles in degrees or radians as set under mode\nKeys: c o s",
     "Cosine", "Insert cos", ""},
    {"tan", "tan "sv,
     "Puts in tan, the tangent; angles in degrees or radians as set under mode\nKeys: t a n",
     "Tangent", "Insert tan", ""},
    {"abs", "abs "sv, "Puts in abs, the absolute value: abs-3 is 3\nKeys: a b s", "Absolute value",
     "Insert abs", ""},
    {"atan", "arctan "sv, "Puts in arctan, the inverse tangent\nKeys: a r c t a n", "Arc tangent",
     "Insert arctan", ""},
    {"acos", "arccos "sv, "Puts in arccos, the inverse cosine\nKeys: a r c c o s", "Arc cosine",
     "Insert arccos", ""},
    {"asin", "arcsin "sv, "Puts in arcsin, the inverse sine\nKeys: a r c s i n", "Arc sine",
     "Insert arcsin", ""},
    {"\u00B1", "\xF1"sv,  // ±
     "Puts in \u00B1: on the graphing page a line with \u00B1 draws two curves, one with + and "
     "one with -\nKeyboard: type or paste \u00B1",
     "Plus or minus", "Insert the plus-or-minus sign", ""},
    {"\u2264", "\xF3"sv,  // ≤
     "Puts in \u2264 for a restriction on the graphing page: y=x^2, x\u22643\n"
     "Keyboard: type or paste \u2264",
     "Less than or equal", "Insert the less-or-equal sign", ""},
    {"\u2265", "\xF2"sv,  // ≥
     "Puts in \u2265 for a restriction on the graphing page: y=x^2, x\u22650\n"
     "Keyboard: type or paste \u2265",
     "Greater than or equal", "Insert the greater-or-equal sign", ""},
    {"\u0398-var", "\xE9"sv,  // Θ
     "Puts in \u0398, the angle of polar equations r=\u2026, in degrees\n"
     "Keyboard: type or paste \u0398",
     "Theta variable", "Insert theta, the angle of a polar equation", ""},
    {"t-var", "t"sv, "Puts in t\nKey: t", "t variable", "Insert t", ""},
}};

// The pad as it stands on the window, row by row.
constexpr std::array<std::array<int, Columns>, Rows> kGrid = {{
    {0, 8, 1},
    {2, 22, 23},
    {3, 4, 5},
    {6, 7, 19},
    {9, 10, 11},
    {12, 13, 14},
    {18, 17, 16},
    {15, 20, 21},
}};

}  // namespace

// The reference is to the static table, so it stays valid and callers need not copy the entry.
const Key& key(int index) {
    // A negative index turns into a huge unsigned number in the cast, so at() throws
    // std::out_of_range for it just as for 24 and above.
    return kKeys.at(static_cast<std::size_t>(index));
}

// Cell (1, 1) gives 22, the theta key, and (6, 0) gives 18, asin. The grid holds each index from 0
// to 23 once, so no button is missing or doubled; moving a button means swapping numbers here, not
// entries in the key table.
int indexAt(int row, int column) {
    // Both at() calls check their bounds, so a row or column outside the grid throws.
    return kGrid.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

}  // namespace curv::keypad
