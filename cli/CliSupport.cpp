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

std::string_view ArgReader::name() const {
    const std::string_view arg = args_[next_];
    if (arg.starts_with("--")) {
        const auto eq = arg.find('=');
        if (eq != std::string_view::npos) return arg.substr(0, eq);
    }
    return arg;
}

bool ArgReader::takeFlag() {
    const bool plain = name().size() == args_[next_].size();
    ++next_;
    return plain;
}

std::optional<std::string_view> ArgReader::takeValue() {
    const std::string_view arg = args_[next_];
    const std::string_view key = name();
    ++next_;
    if (key.size() < arg.size()) return arg.substr(key.size() + 1);
    if (done()) return std::nullopt;
    return args_[next_++];
}

}  // namespace curv::cli
