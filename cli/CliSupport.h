#pragma once

// What the commands of curvimetry-cli share: the conversion of typed UTF-8 lines into expression
// text, bounded reading of standard input, UTF-8 output and the check that it was written.

#include <atomic>
#include <cstddef>
#include <ios>
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Limits.h"

namespace curv::cli {

// A typed line is expression text: at most this many characters long.
inline constexpr std::size_t kMaxLineLength = kMaxTextLength;
// The most bytes such a line takes as UTF-8: every character of code page 437 is at most three
// bytes there (one more for a carriage return that ends a line of a CR LF file).
inline constexpr std::size_t kMaxLineBytes = 3 * kMaxLineLength + 1;

// A typed line (UTF-8) as expression text (code page 437), or why it cannot be one.
struct LineText {
    std::optional<std::string> text;  // empty when refused
    std::string problem;  // e.g. "the character U+20AC (€) has no place in code page 437"
};
LineText toExpressionText(std::string_view utf8);

// Text from the command line or the system (an argument, a path) fit to be repeated on a
// terminal: a control character is shown by its code in angle brackets ("<U+001B>"), a byte that
// is not UTF-8 by its value ("<0xFF>"); everything else is kept.
std::string visibleText(std::string_view text);

// Why a read or write failed, from the system's error number, as ": " and its words (": No
// space left on device"); nothing when the number is 0.
std::string becauseOf(int error);

// Drops one carriage return at the end (a line of a file written with CR LF ends).
std::string_view withoutTrailingCr(std::string_view line);

// Writes code page 437 text as one UTF-8 line.
void printLine(std::ostream& out, std::string_view cp437Text);

// "Show all work" lines written to standard output as they come, none kept.
class PrintedWork : public TraceSink {
public:
    void traceLine(std::string_view line) override;
};

// Reads lines from a file descriptor holding at most `maxBytes` of any line, so a line of any
// length costs no more memory than that: a longer one is read to its end and reported as too
// long. A read broken off by a signal ends the input once `interrupt` is set.
class LineReader {
public:
    enum class Result {
        Line,         // `line` holds the next line, without its "\n"
        TooLong,      // the next line was longer than maxBytes; it has been passed over
        End,          // no more input
        Interrupted,  // the interrupt flag was set while waiting for input
        Failed,       // the input could not be read
    };

    LineReader(int fd, std::size_t maxBytes, const std::atomic<bool>& interrupt);
    Result next(std::string& line);

private:
    // False at the end of the input or when reading must stop (last_ says why).
    bool fill();

    int fd_;
    std::size_t maxBytes_;
    const std::atomic<bool>& interrupt_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    Result last_ = Result::End;
    bool finished_ = false;
};

// Standard output for the run's lifetime: std::cout writes through a buffer of its own straight
// to file descriptor 1, which remembers why a write failed at the moment it failed (a full disk, a
// closed pipe), so the message at the end can say so even when the failure came long before. On a
// terminal everything goes out as it is written. Once
// a write failed nothing more is written, and every later write fails with the same reason in
// errno. Restores std::cout's own buffer when it goes.
class StandardOutput : public std::streambuf {
public:
    StandardOutput();
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // The system's error number of the first write that failed, 0 when none did.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool drain();

    std::vector<char> buffer_;
    std::streambuf* previous_ = nullptr;
    std::ios_base::fmtflags previousFlags_{};
    int error_ = 0;
};

// Flushes standard output and standard error. When either could not be written (a full disk, a
// closed pipe), says so on standard error if it still can and returns false.
bool outputWritten(std::string_view program);

}  // namespace curv::cli
