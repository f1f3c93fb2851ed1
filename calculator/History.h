#pragma once

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/LineList.h"

namespace curv {

// The calculator history `TextWindow`: a line list whose lines are read by their text after the
// first colon. The engine's "Show all work" lines go into it, whoever evaluates, through its
// trace adapter.
class History : public LineList {
public:
    History() = default;
    // The trace adapter writes into the history that holds it, so a history is not copied.
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // The value of a line: its text after the first colon, trimmed (whole text when no colon).
    static std::string valueOf(std::string_view line);
    std::string selectedValue() const { return valueOf(line(current())); }

    // Appends every line the engine traces.
    TraceSink& trace() { return trace_; }

private:
    class Trace : public TraceSink {
    public:
        explicit Trace(LineList& lines) : lines_(lines) {}
        void traceLine(std::string_view text) override { lines_.append(std::string(text)); }

    private:
        LineList& lines_;
    };

    Trace trace_{*this};
};

}  // namespace curv
