#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Limits.h"
#include "engine/LineList.h"

namespace curv {

// The most characters of work lines the history keeps in a row, each line counted with the line
// end it takes in the session file: as much as the session file's calculator block holds, whose
// length is 16-bit as positions in a text are.
inline constexpr std::size_t kMostWorkCharacters = kMaxTextLength;

// Where the window's "Show all work" lines go: into the history, at most `limit` characters of
// them in a row (lines with nothing else written between them). The lines past that are counted,
// not kept, and once an evaluation has ended one line at the end of the run says how many:
// "... 12 more work lines left out", replaced as the count grows. A solve or a plot of a very long
// equation so costs no more memory, and no bigger session file, than that.
class HistoryTrace : public TraceSink {
public:
    explicit HistoryTrace(LineList& lines, std::size_t limit = kMostWorkCharacters)
        : lines_(lines), limit_(limit) {}

    void traceLine(std::string_view line) override;
    void evaluationEnded() override;

    // The text of the line that tells how many work lines were left out.
    static std::string leftOutText(long long count);

private:
    // Whether the list still ends as this sink left it: with what it wrote last, or as it was when
    // the run began, untouched by anyone else.
    bool stillOurs() const;
    void beginRun();
    void write(std::string text);

    LineList& lines_;
    std::size_t limit_;
    std::size_t kept_ = 0;   // characters of work kept in this run
    long long leftOut_ = 0;  // lines of this run not kept
    long long told_ = 0;     // the count the last line of the run tells, 0: none written
    int lastCount_ = -1;     // the list's length as this sink left it, -1: no run yet
    std::string last_;       // the list's last line as this sink left it
};

}  // namespace curv
