#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Cp437.h"
#include "engine/Engine.h"

namespace curv::test {

// Test texts are written in UTF-8 (√, ², π) and turned into the program's code page 437 bytes.
inline std::string cp(std::string_view utf8) {
    const auto text = cp437::fromUtf8(utf8);
    return text ? *text : std::string("<not code page 437>");
}

class RecordingSink : public TraceSink {
public:
    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

}  // namespace curv::test
