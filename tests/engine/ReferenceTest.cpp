// The evaluator reads each text once from left to right, keeps parenthesised parts on an explicit
// stack, remembers the numbers it wrote, and replays a recorded program when the same text comes
// again with another value. Here it is compared with the plain splice-by-splice evaluation
// (SpliceReference) that all of that must reproduce exactly: value bit for bit, code, and every
// "Show all work" line, on many generated texts and values.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "tests/reference/SpliceReference.h"

namespace curv {
namespace {

std::string describe(const std::string& text, double value) {
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", value);
    return "text \"" + cp437::toUtf8(text) + "\" at " + number;
}

void expectSame(const Evaluation& got, const reference::Outcome& want, const std::string& what) {
    ASSERT_EQ(got.error, want.result.error) << what;
    ASSERT_EQ(std::signbit(got.value), std::signbit(want.result.value)) << what;
    ASSERT_EQ(got.value, want.result.value) << what;
}

// The text with each x written out as the value, in parentheses: what a user would type for it.
std::string writtenAt(const std::string& text, double value) {
    std::string written;
    for (const char c : text) {
        if (c == 'x') {
            written += "(" + signedText(value) + ")";
        } else {
            written += c;
        }
    }
    return written;
}

// The same settings with "Show all work" off.
ModeSettings quiet(ModeSettings settings) {
    settings.showWork = false;
    return settings;
}

// The text traced (value, code and every line) and again quiet, where the evaluator may take
// shorter ways, against the splice definition.
void expectAsTheDefinition(const std::string& text, const ModeSettings& settings) {
    test::RecordingSink sink;
    const Evaluation got = Evaluate(text, EvalContext{settings, &sink});
    const reference::Outcome want = reference::evaluate(text, settings);
    expectSame(got, want, describe(text, 0));
    ASSERT_EQ(sink.lines, want.lines) << describe(text, 0);
    expectSame(Evaluate(text, EvalContext{quiet(settings)}), want, describe(text, 0));
}

// EvaluateAt of the text against Evaluate of the text with the value written in by hand.
void expectAsWrittenText(const std::string& text, double value, const EvalContext& ctx) {
    const Evaluation want = Evaluate(writtenAt(text, value), ctx);
    const Evaluation got = EvaluateAt(text, value, ctx);
    const std::string what = describe(text, value);
    ASSERT_EQ(got.error, want.error) << what;
    ASSERT_EQ(std::signbit(got.value), std::signbit(want.value)) << what;
    ASSERT_EQ(got.value, want.value) << what;
}

// Random texts made of pieces that carry meaning, and of some that do not.
std::string pieceText(std::mt19937& random, int maxPieces) {
    static const std::vector<std::string> pieces = {
        "(", "(", ")",     ")",           "1",           "2", "7",    ".",   "+",  "-",
        "*", "/", "^",     "E",           ",",           "=", "dif(", "sin", "ln", "x",
        "%", "0", "fnInt", test::cp("√"), test::cp("²"), "d", "if(",  "3",   "-(", "9"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, maxPieces);
    std::string text;
    for (int n = length(random); n > 0; --n)
        text += pieces[pick(random)];
    return text;
}

// Random expressions of the kind typed for plots and equations: operators, functions, groups,
// numbers in all forms, signs in odd places, the variable everywhere.
std::string expression(std::mt19937& random, int depth) {
    auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    static const std::vector<std::string> numbers = {
        "2", "3", "0", "1", ".5", "10", "2.5", "1E-5", "1E+20", "4", "100", "7", "0.1", "1E3"};
    static const std::vector<std::string> functions = {
        "sin", "cos", "tan", "ln", "log", "abs", "arctan", "arcsin", "arccos", "fnInt"};
    static const std::vector<std::string> operators = {"+", "-", "*", "/", "^", "+", "-", "*"};
    std::string out;
    if (depth <= 0 || chance(30)) {
        out = chance(55) ? "x" : pick(numbers);
    } else if (chance(25)) {
        out = pick(functions) +
              (chance(70) ? "(" + expression(random, depth - 1) + ")" : expression(random, 0));
    } else if (chance(20)) {
        out = "(" + expression(random, depth - 1) + ")";
    } else if (chance(12)) {
        out = test::cp("√") + (chance(60) ? "(" + expression(random, depth - 1) + ")" : "x");
    } else {
        out = expression(random, depth - 1) + pick(operators) + expression(random, depth - 1);
    }
    if (chance(8)) out += test::cp("²");
    if (chance(4)) out += "%";
    if (chance(10)) out = "-" + out;
    if (chance(5)) out = "2" + out;
    return out;
}

// Values of every shape: signs, zero, exponent forms, the edges of the range, ties in the 15th
// digit, and plain random numbers over many magnitudes.
std::vector<double> values(std::mt19937& random) {
    std::vector<double> v = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.5,
                             -0.5,
                             2.0,
                             -2.0,
                             3.0,
                             1e-5,
                             -1e-5,
                             1e-20,
                             -1e-20,
                             1e15,
                             -1e15,
                             1e20,
                             1e-4,
                             9.99e-5,
                             123.456,
                             -7.25,
                             1e300,
                             -1e300,
                             1e-300,
                             4.0,
                             0.1,
                             1.0 / 3,
                             -2.0 / 3,
                             1e14,
                             99999999999999.95,
                             5e-324,
                             2.5,
                             45.0,
                             90.0,
                             180.0,
                             1e-8,
                             0.0001};
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 18);
    for (int k = 0; k < 16; ++k)
        v.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    std::shuffle(v.begin(), v.end(), random);
    return v;
}

TEST(Reference, GeneratedTextsEvaluateAsTheSpliceDefinition) {
    std::mt19937 random(12345);
    ModeSettings settings;
    settings.showWork = true;
    for (int i = 0; i < 30000; ++i) {
        const std::string text = pieceText(random, 24);
        settings.radian = i % 2 == 0;
        ASSERT_NO_FATAL_FAILURE(expectAsTheDefinition(text, settings));
    }
}

// A part that is a number alone, typed in any form: the evaluator writes it back as it stands when
// that is its number text, and rounds and rewrites it otherwise; both must give the text and the
// trace the splice definition gives. Forms next to the writer's own, and random ones.
TEST(Reference, TypedNumbersInPartsEvaluateAsTheSpliceDefinition) {
    std::vector<std::string> numbers = {"0",
                                        "-0",
                                        "0.5",
                                        ".5",
                                        "5.",
                                        "12.50",
                                        "12.05",
                                        ".0001",
                                        ".00001",
                                        ".000123",
                                        "1E3",
                                        "123456789012345",
                                        "1234567890123456",
                                        "999999999999999",
                                        "-.25",
                                        "007",
                                        "1.000000000000001",
                                        "0.10",
                                        "+5",
                                        " 3",
                                        "  -3",
                                        "-3",
                                        "- 3",
                                        ".",
                                        "-",
                                        "",
                                        "100",
                                        "100.",
                                        "1.5E-7",
                                        "3.0",
                                        "0.0001",
                                        "-0.0",
                                        "12345678901234.5",
                                        "1234567890123.45",
                                        ".123456789012345",
                                        ".1234567890123456",
                                        "99999999999999.9",
                                        "-999999999999999",
                                        "1-",
                                        "2 "};
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> length(1, 18), piece(0, 13);
    for (int i = 0; i < 3000; ++i) {
        std::string n;
        for (int k = length(random); k > 0; --k) {
            const int p = piece(random);
            n += p < 10 ? static_cast<char>('0' + p) : p == 10 ? '.' : p == 11 ? '-' : '0';
        }
        numbers.push_back(n);
    }
    ModeSettings settings;
    settings.showWork = true;
    for (const std::string& n : numbers) {
        for (const std::string& text :
             {"(" + n + ")", "2(" + n + ")", "-(" + n + ")+1", "(" + n + ")2", "((" + n + "))*3",
              "-((0-" + n + "))", "2((" + n + "/7E3))"}) {
            ASSERT_NO_FATAL_FAILURE(expectAsTheDefinition(text, settings));
        }
    }
}

// A part that is one operator between two numbers, each typed in any form or written by the
// evaluator, with a "-" before either and a square after either, and a root of a number alone:
// quiet evaluation may work such a part out without its passes, and must give what the passes
// give, codes included (0 to a negative power, division by zero, results beyond a double,
// results at the ends of the range).
TEST(Reference, OneOperatorPartsEvaluateAsTheSpliceDefinition) {
    static const std::vector<std::string> numbers = {"0",
                                                     "2",
                                                     ".5",
                                                     "3.",
                                                     "12.50",
                                                     "7",
                                                     "100",
                                                     "1.000000000000001",
                                                     ".0001",
                                                     ".00001",
                                                     "1",
                                                     "9",
                                                     "25",
                                                     "0.0",
                                                     "123456789012345678",
                                                     "2.5",
                                                     "1E3",
                                                     "1.5.2",
                                                     ".",
                                                     "10",
                                                     "4",
                                                     "999999999999999",
                                                     "1E-300",
                                                     "1E300"};
    static const std::vector<std::string> operators = {"+", "-", "*", "/", "^"};
    std::mt19937 random(8080);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    auto coin = [&random] { return std::uniform_int_distribution<int>(0, 2)(random) == 0; };
    ModeSettings settings;
    for (int i = 0; i < 6000; ++i) {
        const std::string square = test::cp("²");
        const std::string a = (coin() ? "-" : "") + pick(numbers) + (coin() ? square : "");
        const std::string b = (coin() ? "-" : "") + pick(numbers) + (coin() ? square : "");
        const std::string part = a + pick(operators) + b;
        const std::string root = test::cp("√") + pick(numbers);
        // The numbers of an inner part are written by the evaluator when the outer one is read.
        const std::string nested = "(" + a + "*1)" + pick(operators) + "(" + b + "+0)";
        for (const std::string& text :
             {"(" + part + ")", "2(" + part + ")", "-(" + part + ")+1", "((" + part + "))^2", part,
              "(" + nested + ")", nested, "((" + part + ")" + pick(operators) + b + ")",
              "(" + root + ")", "2(" + root + ")" + b, "(" + test::cp("√") + "(" + part + "))",
              "(" + a + "-(" + b + "))", "(" + a + "+(" + b + ")" + square + ")",
              "(" + a + "-1*" + b + ")", "(" + a + pick(operators) + "1*" + b + ")"}) {
            const reference::Outcome want = reference::evaluate(text, settings);
            expectSame(Evaluate(text, EvalContext{settings}), want, describe(text, 0));
        }
    }
}

// Sums and differences of function values, roots and numbers, with runs of signs before the
// terms and values of every sign and form (exponent forms from tiny arguments, failing
// functions): quiet evaluation may work such a part out without its passes.
TEST(Reference, SumsOfFunctionsEvaluateAsTheSpliceDefinition) {
    static const std::vector<std::string> names = {"sin",
                                                   "cos",
                                                   "tan",
                                                   "ln",
                                                   "log",
                                                   "abs",
                                                   "arctan",
                                                   "arcsin",
                                                   "arccos",
                                                   "fnInt",
                                                   test::cp("√"),
                                                   test::cp("√"),
                                                   "2" + test::cp("√"),
                                                   test::cp("²"),
                                                   "2sin",
                                                   "3ln",
                                                   "1.5.5abs",
                                                   ".5" + test::cp("√")};
    static const std::vector<std::string> arguments = {
        ".5",          "30",    "0",   "1",        "2",
        ".000001",     "90",    "45",  ".0000001", "100",
        "3.",          "1.5.5", "180", "7",        "123456789012345678",
        ".00000000001"};
    static const std::vector<std::string> signs = {"", "", "", "+", "-", "--", "-+", "+-", "---"};
    std::mt19937 random(2718);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    auto percent = [&random](int p) {
        return std::uniform_int_distribution<int>(0, 99)(random) < p;
    };
    ModeSettings settings;
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        for (int k = std::uniform_int_distribution<int>(1, 5)(random); k > 0; --k) {
            std::string term = percent(70)
                                   ? pick(names) + (percent(30) ? "-" : "") + pick(arguments)
                                   : pick(arguments);
            const std::string run = pick(signs);
            text += text.empty() ? run : (run.empty() ? "+" : run);
            text += term;
        }
        settings.radian = i % 2 == 0;
        for (const std::string& t : {"(" + text + ")", text, "2(" + text + ")+1"}) {
            const reference::Outcome want = reference::evaluate(t, settings);
            expectSame(Evaluate(t, EvalContext{settings}), want, describe(t, 0));
        }
    }
}

// Function names next to each other and to odd arguments: the names of a part may be taken all at
// once only where that gives what taking them one by one in their fixed order gives, and the
// first failure must be the one the fixed order meets first.
TEST(Reference, NamesTogetherEvaluateAsTheSpliceDefinition) {
    std::vector<std::string> texts = {
        "cossin30",     "cos60sin30",    "cos2Esin30",   "cos-sin30",   "cosin30",
        "sincos30",     "ln-1+sin1E400", "arcsin2+ln-1", "sfnInt5in30", "2sin30cos60",
        "abs-3sin30",   "tan45arctan1",  "lnln2",        "sin.cos.",    "arcsin.5sin30",
        "log0+arccos2", "sin30+2cos60",  "2.sin30",      "1E5sin30",    "sin30%cos60"};
    static const std::vector<std::string> names = {
        "sin", "cos", "tan", "ln", "log", "abs", "arctan", "arcsin", "arccos", "fnInt", "s", "in"};
    static const std::vector<std::string> arguments = {
        "", "30", "-1", "2E", "1E400", ".", "-", "2.5", "0", "1E-3", "3-", "+2", "2E-1", "45"};
    static const std::vector<std::string> between = {"", "", "+", "*", "-", "2", "("};
    std::mt19937 random(31337);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        for (int k = std::uniform_int_distribution<int>(1, 4)(random); k > 0; --k)
            text += pick(between) + pick(names) + pick(arguments);
        texts.push_back(text);
    }
    ModeSettings settings;
    settings.showWork = true;
    for (const std::string& text : texts) {
        for (const bool radian : {false, true}) {
            settings.radian = radian;
            ASSERT_NO_FATAL_FAILURE(expectAsTheDefinition(text, settings));
        }
    }
}

// The plot and the root finder evaluate one text at many values: the recorded programs must give
// what the text gives at every value, whatever shapes came before.
TEST(Reference, ValuesPutInEvaluateAsTheSpliceDefinition) {
    std::mt19937 random(2024);
    ModeSettings quiet;
    ModeSettings traced;
    traced.showWork = true;
    for (int i = 0; i < 700; ++i) {
        const std::string text = i % 4 == 3 ? pieceText(random, 16) : expression(random, 4);
        quiet.radian = traced.radian = i % 3 == 0;
        for (const double value : values(random)) {
            const reference::Outcome want = reference::evaluateAt(text, value, quiet);
            const std::string what = describe(text, value);
            expectSame(EvaluateAt(text, value, EvalContext{quiet}), want, what);
            // The same again: now from the program recorded for this shape.
            expectSame(EvaluateAt(text, value, EvalContext{quiet}), want, what);
            if (value == 2.0 || value == -0.5) {
                test::RecordingSink sink;
                expectSame(EvaluateAt(text, value, EvalContext{traced, &sink}), want, what);
                ASSERT_EQ(sink.lines, want.lines) << what;
            }
        }
    }
}

TEST(Reference, SubstitutedValuesEvaluateAsTheSpliceDefinition) {
    std::mt19937 random(77);
    ModeSettings quiet;
    for (int i = 0; i < 300; ++i) {
        std::string text = expression(random, 4);
        for (char& c : text) {
            if (c == 'x') c = 'y';
        }
        if (i % 5 == 0) text += "=x";
        for (const double value : values(random)) {
            const reference::Outcome want = reference::evaluateSubstituted(text, 'y', value, quiet);
            const std::string what = describe(text, value);
            expectSame(EvaluateSubstituted(text, 'y', value, EvalContext{quiet}), want, what);
            expectSame(EvaluateSubstituted(text, 'y', value, EvalContext{quiet}), want, what);
        }
    }
}

// Two texts used in turn (a plot of two curves) and one text swept across zero and back (a plot
// crossing the axis) keep giving the text's values.
TEST(Reference, ProgramsFollowTextsAndShapesInTurn) {
    ModeSettings settings;
    settings.radian = true;
    const std::vector<std::string> texts = {"x^2-4", "sin(x)+cos(x)", test::cp("√(4-x²)"), "1/x",
                                            "2x-(x+1)=3"};
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (double x = -3; x <= 3; x += 0.0625) {
            for (const std::string& text : texts) {
                expectSame(EvaluateAt(text, x, EvalContext{settings}),
                           reference::evaluateAt(text, x, settings), describe(text, x));
            }
        }
    }
}

// A function of a number the text fixes is computed once, when the program is recorded, in the
// angle mode of that moment: a change of mode must not reuse it.
TEST(Reference, AngleModeChangeIsNotReplayedFromTheOtherMode) {
    for (const bool radian : {false, true, false}) {
        ModeSettings settings;
        settings.radian = radian;
        for (const double value : {2.0, 3.0}) {
            expectSame(EvaluateAt("sin3+x", value, EvalContext{settings}),
                       reference::evaluateAt("sin3+x", value, settings), describe("sin3+x", value));
        }
    }
}

// A plot's sweep and a solver's walk, on generated texts: each value put in by EvaluateAt (which
// replays the text's program once it is recorded) against Evaluate of the text with the value
// written in, the text path itself. The sweeps cross zero, pass through the exponent forms at both
// ends and step by the plot's own kind of values, so programs are left and recorded again often.
TEST(Reference, ReplayedSweepsEvaluateAsTheWrittenText) {
    std::mt19937 random(8086);
    ModeSettings settings;
    for (int i = 0; i < 400; ++i) {
        const std::string text = expression(random, 4);
        settings.radian = i % 2 == 0;
        const EvalContext ctx{settings};
        std::vector<double> sweep;
        for (int k = -40; k <= 40; ++k)
            sweep.push_back(k * 0.125);
        for (double v = 1e-7; v < 1e18; v *= 7.5)
            sweep.push_back(v), sweep.push_back(-v);
        std::uniform_real_distribution<double> plot(-10.0, 10.0);
        for (int k = 0; k < 40; ++k)
            sweep.push_back(static_cast<float>(plot(random)));
        for (const double value : sweep) {
            ASSERT_NO_FATAL_FAILURE(expectAsWrittenText(text, value, ctx));
        }
    }
}

// Values of different shapes in turn (a curve crossing zero and back at every step, a value
// small or large enough for exponent form): each shape has its program, and a program must never
// be replayed for a value of another shape.
TEST(Reference, ShapesInTurnEvaluateAsTheWrittenText) {
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> plot(0.05, 5.0);
    ModeSettings settings;
    settings.radian = true;
    const EvalContext ctx{settings};
    for (int i = 0; i < 300; ++i) {
        const std::string text = expression(random, 3);
        for (int k = 0; k < 48; ++k) {
            const double v = plot(random);
            const double value = std::array<double, 6>{v, -v, v * 1e-6, -v * 1e16, 0.0, v}[k % 6];
            ASSERT_NO_FATAL_FAILURE(expectAsWrittenText(text, value, ctx));
        }
    }
}

// A value or a result that grows into exponent form, or out of it, is read the same way: the
// program recorded for the first value serves the whole sweep, and gives what the text gives.
// A change of sign is read another way and still records the text again, once for each sign.
TEST(Reference, ExponentFormIsReplayedWithoutRecordingAgain) {
    ModeSettings settings;
    const EvalContext ctx{settings};
    struct Sweep {
        const char* text;
        double from;
        double to;
    };
    // x^2 leaves exponent form at x = .01; x, x*3, x/7 and the difference each at their own x;
    // 1/x enters it at x = 1E+4 and x at 1E+15.
    for (const Sweep& s :
         {Sweep{"x^2+x", 1e-3, 0.1}, Sweep{"x*3-x/7", 1e-6, 1e-3}, Sweep{"1/x+x", 1e3, 1e17}}) {
        RecordedText recorded(s.text, 'x', RecordedText::Form::Signed);
        for (double v = s.from; v < s.to; v *= 1.1) {
            expectSame(recorded.at(v, ctx), reference::evaluateAt(s.text, v, settings),
                       describe(s.text, v));
        }
        EXPECT_EQ(recorded.recordings(), 1u) << s.text;
    }
    RecordedText crossing("x^2+x", 'x', RecordedText::Form::Signed);
    for (const double v : {0.5, -0.5, 0.25, -0.25, 1e-6, -1e-6}) {
        expectSame(crossing.at(v, ctx), reference::evaluateAt("x^2+x", v, settings),
                   describe("x^2+x", v));
    }
    EXPECT_EQ(crossing.recordings(), 2u);
}

// A long sum of x is one program of many additions; it must add up exactly as the text does,
// also when the sign of the value changes between calls.
TEST(Reference, LongSumOfValuesAddsUpAsTheText) {
    std::string text = "x";
    for (int i = 1; i < 600; ++i)
        text += i % 7 == 0 ? "-x" : "+x";
    text += "=1";
    ModeSettings settings;
    for (const double value : {0.1, 0.3, -0.7, 1.0 / 3, 0.0, 1e-9, 2.5, -1e12}) {
        expectSame(EvaluateAt(text, value, EvalContext{settings}),
                   reference::evaluateAt(text, value, settings), describe("long sum", value));
    }
}

// A caller that keeps its text's programs (a plot's curve, a solver's equation) must get what
// the text gives at every value: both forms, values of every shape in turn, the angle mode
// changing under it, traced evaluations with their lines, values that are not numbers, and texts
// without the letter.
TEST(Reference, RecordedTextsEvaluateAsTheSpliceDefinition) {
    std::mt19937 random(1618);
    ModeSettings settings;
    ModeSettings traced;
    traced.showWork = true;
    for (int i = 0; i < 400; ++i) {
        const bool substituted = i % 2 == 1;
        std::string text = i % 5 == 4 ? pieceText(random, 12) : expression(random, 4);
        if (substituted) {
            for (char& c : text) {
                if (c == 'x') c = 'y';
            }
        }
        const char letter = substituted ? 'y' : 'x';
        RecordedText recorded(
            text, letter,
            substituted ? RecordedText::Form::Substituted : RecordedText::Form::Signed);
        ASSERT_EQ(recorded.text(), text);
        std::vector<double> sweep = values(random);
        for (int k = -20; k <= 20; ++k)
            sweep.push_back(k * 0.37);
        sweep.push_back(std::numeric_limits<double>::infinity());
        sweep.push_back(std::numeric_limits<double>::quiet_NaN());
        for (std::size_t k = 0; k < sweep.size(); ++k) {
            const double value = sweep[k];
            settings.radian = traced.radian = (i + k / 7) % 2 == 0;
            const std::string what = describe(text, value);
            const reference::Outcome want =
                substituted ? reference::evaluateSubstituted(text, letter, value, settings)
                            : reference::evaluateAt(text, value, settings);
            expectSame(recorded.at(value, EvalContext{settings}), want, what);
            expectSame(recorded.at(value, EvalContext{settings}), want, what);
            if (k % 16 == 0) {
                test::RecordingSink sink;
                expectSame(recorded.at(value, EvalContext{traced, &sink}), want, what);
                ASSERT_EQ(sink.lines, want.lines) << what;
            }
        }
    }
}

// What a caller kept goes back to the thread when the caller is done, and is lent to the next
// caller of the same text: every one of them, and the plain calls between, give the text's values.
TEST(Reference, ProgramsPassedBetweenCallersStayTheTexts) {
    ModeSettings settings;
    const std::vector<std::string> texts = {"x^2-4", "sin(x)+cos(x)", test::cp("√(4-x²)"),
                                            "-x-(x+1)*abs(x)", "2x-(x+1)=3"};
    for (int round = 0; round < 4; ++round) {
        settings.radian = round % 2 == 0;
        for (const std::string& text : texts) {
            {
                RecordedText recorded(text, 'x', RecordedText::Form::Signed);
                for (double x = -3; x <= 3; x += 0.375) {
                    expectSame(recorded.at(x, EvalContext{settings}),
                               reference::evaluateAt(text, x, settings), describe(text, x));
                }
            }
            for (double x = -2.9; x <= 3; x += 0.5) {
                expectSame(EvaluateAt(text, x, EvalContext{settings}),
                           reference::evaluateAt(text, x, settings), describe(text, x));
            }
        }
    }
}

}  // namespace
}  // namespace curv
