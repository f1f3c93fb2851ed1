#include "calculator/ui/KeyPad.h"

namespace curv::keypad {

namespace {

using namespace std::string_view_literals;

const std::array<Key, Count> kKeys = {{
    {"Clear", ""sv},
    {"Entry", ""sv},
    {"x-var", "x"sv},
    {"\u221A", "\xFB"sv},   // √
    {"x\u00B2", "\xFD"sv},  // x², inserts ²
    {"^", "^"sv},
    {"e^", "e^"sv},
    {"exp", "E"sv},  // the exponent mark of a number
    {"Del", ""sv},
    {"ln", "ln "sv},
    {"log", "log "sv},
    {"\u03C0", "\xE3"sv},  // π
    {"sin", "sin "sv},
    {"cos", "cos "sv},
    {"tan", "tan "sv},
    {"abs", "abs "sv},
    {"atan", "arctan "sv},
    {"acos", "arccos "sv},
    {"asin", "arcsin "sv},
    {"\u00B1", "\xF1"sv},      // ±
    {"\u2264", "\xF3"sv},      // ≤
    {"\u2265", "\xF2"sv},      // ≥
    {"\u0398-var", "\xE9"sv},  // Θ
    {"t-var", "t"sv},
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

const Key& key(int index) {
    return kKeys.at(static_cast<std::size_t>(index));
}

int indexAt(int row, int column) {
    return kGrid.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

}  // namespace curv::keypad
