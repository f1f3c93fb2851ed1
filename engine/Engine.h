#pragma once

// The expression engine: typed text is prepared, then reduced pass by pass as text until a single
// number is left. Expression text is 8-bit code page 437: the glyphs below are single bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ModeSettings.h"

namespace curv {

namespace glyph {
inline constexpr char Root = '\xFB';       // √
inline constexpr char Square = '\xFD';     // ²
inline constexpr char PlusMinus = '\xF1';  // ±
inline constexpr char Pi = '\xE3';         // π
inline constexpr char LessEq = '\xF3';     // ≤
inline constexpr char GreaterEq = '\xF2';  // ≥
inline constexpr char Theta = '\xE9';      // Θ
}  // namespace glyph

// Status code of the engine and the root finder. Set, never thrown.
enum class CalcError : std::int16_t {
    None = 0,
    RootOrLog = 1,       // root or logarithm of a negative number; solver: no sign change
    DivisionByZero = 2,  // solver: evaluation at the guess or answer divided by zero
    Unbalanced = 3,      // more ")" than "("
    OutOfRange = 4,      // a value beyond the range of a double
};

inline int code(CalcError e) {
    return static_cast<int>(e);
}

// Receives the "Show all work" lines (label followed by the working text) as they are made, so a
// caller can write them out at once or keep only some of them.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void traceLine(std::string_view line) = 0;
    // Told once an evaluation that traced any line has ended, so a sink that holds lines back
    // can say what it left out.
    virtual void evaluationEnded() {}
};

// What a long computation needs from whoever runs it: a yield to the event loop and the stop
// request that may be set during it.
class PollHost {
public:
    virtual ~PollHost() = default;
    virtual void yieldToEvents() = 0;
    virtual bool stopFlag() const = 0;  // true: no computation runs, or a stop was requested
    // How far the work has got, told right before each yield so the window can show it beside
    // the busy text. A plot tells the part of it done, 0 to 1; an interactive search tells the
    // iterations done and how many it may make (a search for one sample of a plot tells
    // nothing: the plot's own progress covers it).
    virtual void plotProgress(double /*fraction*/) {}
    virtual void searchProgress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
};

// What one evaluation needs from its caller: the settings (read at the moment of use) and where
// trace lines go (nullptr: nowhere).
struct EvalContext {
    const ModeSettings& settings;
    TraceSink* trace = nullptr;
};

struct Prepared {
    std::string text;
    CalcError error = CalcError::None;
};

struct Evaluation {
    double value = 0.0;
    CalcError error = CalcError::None;
};

// Balances parentheses, removes blanks, expands π and e. Unbalanced (more ")"): empty text, code 3.
Prepared PrepareEquation(std::string_view text);

// Value of expression text; on an error the value is 0 and the code says why.
Evaluation Evaluate(std::string_view text, const EvalContext& ctx);

// Puts the value, in signed text form inside parentheses, in place of every "x" and evaluates.
Evaluation EvaluateAt(std::string_view text, double value, const EvalContext& ctx);

// Evaluate of the text with every `letter` replaced by the value's number text in parentheses,
// "1(" in place of "(" right after a "-": "y^2-y" at 2 reads "(2)^2-1(2)". The result and the trace
// lines are those of that text.
Evaluation EvaluateSubstituted(std::string_view text, char letter, double value,
                               const EvalContext& ctx);

namespace detail {
struct CachedProgram;
}

// One text evaluated at many values of its letter: a curve swept by a plot, an equation a search
// walks. It keeps the programs recorded for the text with it, so every evaluation after the
// first of a shape replays one, without looking the text up among others. Gives exactly what
// EvaluateAt (Form::Signed, the letter "x") or EvaluateSubstituted (Form::Substituted) give,
// trace lines included.
class RecordedText {
public:
    enum class Form : std::uint8_t { Signed, Substituted };
    RecordedText(std::string_view text, char letter, Form form);
    ~RecordedText();
    RecordedText(RecordedText&&) noexcept;
    RecordedText& operator=(RecordedText&&) noexcept;
    RecordedText(const RecordedText&) = delete;
    RecordedText& operator=(const RecordedText&) = delete;

    Evaluation at(double value, const EvalContext& ctx);
    const std::string& text() const;
    char letter() const;
    // How many times the text was read to record a program, by this object or, for the same
    // text before it was made, by EvaluateAt or EvaluateSubstituted on this thread.
    std::size_t recordings() const;

private:
    std::unique_ptr<detail::CachedProgram> programs_;
};

// Number text forms.
std::string signedText(double value);   // " 100", "-7", " .05", " 1E+20"
std::string numberText(double value);   // signed text without blanks
std::string displayText(double value);  // as numberText, with a zero before the point ("0.5")
double leadingNumber(std::string_view text);

}  // namespace curv
