#pragma once

// The signed text form of a number worked out the plain way, to hold the engine's own against.

#include <charconv>
#include <string>

namespace curv::test {

// The signed text form by its definition: printf-style %.15G, reshaped.
inline std::string referenceSignedText(double v) {
    if (v == 0) return " 0";
    char raw[64];
    const auto res = std::to_chars(raw, raw + sizeof raw, v, std::chars_format::general, 15);
    std::string s(raw, res.ptr);
    for (char& c : s)
        c = c == 'e' ? 'E' : c;
    if (s[0] != '-') s.insert(0, 1, ' ');
    if (s.compare(1, 2, "0.") == 0) s.erase(1, 1);
    return s;
}

}  // namespace curv::test
