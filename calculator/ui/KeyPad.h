#pragma once

#include <QString>
#include <array>
#include <string_view>

#include "calculator/History.h"

namespace curv::keypad {

inline constexpr int Count = 24;
inline constexpr int Rows = 8;
inline constexpr int Columns = 3;

// Buttons with an action of their own; every other button inserts its text.
inline constexpr int Clear = 0;
inline constexpr int Entry = 1;
inline constexpr int Del = 8;

// One key of the pad: the table of its command, from which the window makes its action.
struct Key {
    const char* caption;         // UTF-8, as shown on the button
    std::string_view text;       // code page 437, put in at the caret (empty for the three above)
    const char* toolTip;         // UTF-8: what it does or puts in, and the key that does the same
    const char* accessibleName;  // spoken in place of the caption ("Square root")
    const char* description;     // what it does, for a screen reader
    const char* shortcut;        // a key sequence in portable text; "" for none
};

// ButtonPad(i). The function keys put in their name and a blank, and the three inverse
// functions their long names.
const Key& key(int index);

// ButtonPad index at a grid cell (row 0..7, column 0..2).
int indexAt(int row, int column);

}  // namespace curv::keypad
