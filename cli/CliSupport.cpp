#include "cli/CliSupport.h"

#include <cstdio>
#include <ostream>

#include "engine/Cp437.h"

namespace curv::cli {

namespace {

std::string codePointName(char32_t c, std::string_view utf8) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    // Control characters would upset the terminal, so only printable ones are shown as well.
    if (c < 0x20 || c == 0x7F) return hex;
    return std::string(hex) + " (" + std::string(utf8) + ")";
}

}  // namespace

LineText toExpressionText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = cp437::decodeUtf8(utf8.substr(i), length);
        if (length == 0) return {std::nullopt, "not valid UTF-8"};
        const auto byte = cp437::fromUnicode(c);
        if (!byte) {
            return {std::nullopt, "the character " + codePointName(c, utf8.substr(i, length)) +
                                      " has no place in code page 437"};
        }
        text.push_back(static_cast<char>(*byte));
        i += length;
    }
    if (text.size() > kMaxLineLength) {
        return {std::nullopt, "longer than " + std::to_string(kMaxLineLength) + " characters"};
    }
    return {std::move(text), {}};
}

std::string_view withoutTrailingCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void printLine(std::ostream& out, std::string_view cp437Text) {
    out << cp437::toUtf8(cp437Text) << '\n';
}

}  // namespace curv::cli
