/*
 * Gives the tool tip of a pad button from its index alone, through a constant table of UTF-8
 * strings. The table runs in the same order as the key table, and its strings repeat the toolTip
 * texts there, so a reworded tip or a moved key has to be changed in both places to keep them
 * equal. Line breaks inside a tip part what the button does from the keys that do the same.
 */
#include "calculator/ui/KeyPadTips.h"

#include <array>

#include "calculator/ui/KeyPad.h"

namespace curv::keypad {

namespace {

// By button index, as the key table.
constexpr std::array<const char*, Count> kTips = {{
    "Clear: empties the input line; on an empty line, clears the calculator history",
    "Entry: puts in the value of the selected history line.\n"
    "Also: double-click the line; on an empty line, * + / = ^ and Shift+2 put it in first",
    "Puts in x, the unknown of equations and the variable of y= graphs\nKey: x",
    "Puts in \u221A, the square root of the number after it: \u221A16 is 4\nKey: Ctrl+2",
    "Puts in \u00B2, the square of the number before it: 3\u00B2 is 9\nKey: Shift+2",
    "Puts in ^, a power. Powers group from the left: 2^3^2 is 64\nKey: ^",
    "Puts in e^, a power of Euler's number e\nKeys: e ^",
    "Puts in E, the exponent mark of a number: 1E-5 is 0.00001\nKey: Shift+E",
    "Del: removes the selected history line",
    "Puts in ln, the natural logarithm\nKeys: l n",
    "Puts in log, the logarithm to base 10\nKeys: l o g",
    "Puts in \u03C0, the number pi\nKeyboard: type or paste \u03C0",
    "Puts in sin, the sine; angles in degrees or radians as set under mode\nKeys: s i n",
    "Puts in cos, the cosine; angles in degrees or radians as set under mode\nKeys: c o s",
    "Puts in tan, the tangent; angles in degrees or radians as set under mode\nKeys: t a n",
    "Puts in abs, the absolute value: abs-3 is 3\nKeys: a b s",
    "Puts in arctan, the inverse tangent\nKeys: a r c t a n",
    "Puts in arccos, the inverse cosine\nKeys: a r c c o s",
    "Puts in arcsin, the inverse sine\nKeys: a r c s i n",
    "Puts in \u00B1: on the graphing page a line with \u00B1 draws two curves, one with + and "
    "one with -\nKeyboard: type or paste \u00B1",
    "Puts in \u2264 for a restriction on the graphing page: y=x^2, x\u22643\n"
    "Keyboard: type or paste \u2264",
    "Puts in \u2265 for a restriction on the graphing page: y=x^2, x\u22650\n"
    "Keyboard: type or paste \u2265",
    "Puts in \u0398, the angle of polar equations r=\u2026, in degrees\n"
    "Keyboard: type or paste \u0398",
    "Puts in t\nKey: t",
}};

}  // namespace

// The pointer is to a string literal: it lasts as long as the program, and the caller must not
// free it. Index 8, for example, gives the tip of Del.
const char* toolTip(int index) {
    // Count sizes the array, but a tip left out would still compile and leave a null pointer at
    // the end; at() only refuses an index outside 0 to 23.
    return kTips.at(static_cast<std::size_t>(index));
}

}  // namespace curv::keypad
