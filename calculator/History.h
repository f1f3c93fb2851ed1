#pragma once

#include <string>
#include <string_view>

#include "calculator/HistoryTrace.h"
#include "engine/Engine.h"
#include "engine/LineList.h"

namespace curv {

// The calculator history `TextWindow`: a line list whose lines are read by their text after the
// first colon. In the window the engine's "Show all work" lines go into it, whoever evaluates,
// through its trace adapter, which keeps a bounded run of them (HistoryTrace).
class History : public LineList {
public:
    History() = default;
    // The trace adapter writes into the history that holds it, so a history is not copied.
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // The value of a line: its text after the first colon, trimmed (whole text when no colon).
    static std::string valueOf(std::string_view line);
    std::string selectedValue() const { return valueOf(line(current())); }

    // Appends the lines the engine traces, up to kMostWorkCharacters of them in a row.
    TraceSink& trace() { return trace_; }

private:
    HistoryTrace trace_{*this};
};

}  // namespace curv
