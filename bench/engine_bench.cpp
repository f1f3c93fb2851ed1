// The engine beside fparser and plain C++, like for like. For every expression five rows:
//
//   OursFresh/…      Evaluate on a fresh text with the number written in (the calculator line:
//                    nothing is kept from one line to the next)
//   FparserFresh/…   fparser parsing and evaluating a fresh text with the number written in
//   OursReplay/…     EvaluateAt on one text with a changing x (a plot, a solver walk: the
//                    recorded program is replayed)
//   OursRecorded/…   the same through a RecordedText the caller keeps (what the plot, the
//                    solver's walk and the every-root search use: no look-up of the text)
//   FparserParsed/…  fparser parsed once and optimised, x bound as a variable
//   Native/…         the expression as C++, called through a pointer the compiler cannot see into
//
// x sweeps [0.5, 2), where every expression has a real value. OursShapesInTurn/… rows follow the
// table's: EvaluateAt with x of alternating sign. A table of the ratios follows the
// benchmark output; the library's own flags (--benchmark_filter, --benchmark_format=json,
// --benchmark_repetitions, …) work as usual.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Engine.h"

#ifdef CURV_BENCH_FPARSER
#include <fparser.hh>
#endif

namespace {

using Native = double (*)(double);

struct Expression {
    const char* label;    // as typed, UTF-8
    std::string ours;     // prepared text in code page 437
    const char* fparser;  // the same in fparser's notation (its "^" groups from the right)
    Native native;
};

std::string glyphs(std::string s) {
    for (auto [utf8, byte] : {std::pair<std::string_view, char>{"\u221A", curv::glyph::Root},
                              std::pair<std::string_view, char>{"\u00B2", curv::glyph::Square}}) {
        for (std::size_t at; (at = s.find(utf8)) != std::string::npos;)
            s.replace(at, utf8.size(), 1, byte);
    }
    return curv::PrepareEquation(s).text;
}

// The expressions as C++. Our log is ln(x)/ln(10), arcsin and arccos are built on arctan.
double sq(double x) {
    return x * x;
}
double arcsinOf(double x) {
    return std::atan(x / std::sqrt(1 - x * x));
}
double arccosOf(double x) {
    return std::atan(-x / std::sqrt(1 - x * x)) + 1.5707963267949;
}
double log10Of(double x) {
    return std::log(x) / std::log(10.0);
}

std::string longSum() {
    std::string s = "x";
    for (int k = 1; k <= 24; ++k)
        s += (k % 3 == 0 ? "-" : "+") + std::to_string(k) + (k % 2 ? "*x" : "");
    return s;
}
double longSumNative(double x) {
    double v = x;
    for (int k = 1; k <= 24; ++k) {
        const double term = k % 2 ? k * x : k;
        v = k % 3 == 0 ? v - term : v + term;
    }
    return v;
}

const std::vector<Expression>& expressions() {
    static const std::string sum = longSum();
    static const std::vector<Expression> list = {
        {"x^2-4", glyphs("x^2-4"), "x^2-4", [](double x) { return std::pow(x, 2) - 4; }},
        {"2*x+3-11", glyphs("2*x+3-11"), "2*x+3-11", [](double x) { return 2 * x + 3 - 11; }},
        {"sin(x)+cos(x)", glyphs("sin(x)+cos(x)"), "sin(x)+cos(x)",
         [](double x) { return std::sin(x) + std::cos(x); }},
        {"\u221A(4-x\u00B2)", glyphs("\u221A(4-x\u00B2)"), "sqrt(4-x^2)",
         [](double x) { return std::sqrt(4 - sq(x)); }},
        {"1/x", glyphs("1/x"), "1/x", [](double x) { return 1 / x; }},
        {"((x+1)*(x-1))/(x\u00B2+1)", glyphs("((x+1)*(x-1))/(x\u00B2+1)"), "((x+1)*(x-1))/(x^2+1)",
         [](double x) { return ((x + 1) * (x - 1)) / (sq(x) + 1); }},
        {"log(x)+ln(x)+abs(x)+arctan(x)", glyphs("log(x)+ln(x)+abs(x)+arctan(x)"),
         "log10(x)+log(x)+abs(x)+atan(x)",
         [](double x) { return log10Of(x) + std::log(x) + std::fabs(x) + std::atan(x); }},
        {"x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)", glyphs("x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)"),
         "x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)",
         [](double x) {
             return std::pow(x, 3) - 6 * std::pow(x, 2) + 11 * x - 6 +
                    std::pow(x / 3, 2) * (2.5 - x);
         }},
        // Each pass under load: a long sum and difference, deep parentheses, every function, "%",
        // "√", "²", a "^" chain (ours groups from the left) and numbers in exponent form.
        {"long_sum", glyphs(sum), sum.c_str(), longSumNative},
        {"((((((x+1)*2)-3)/4)+5)*6)", glyphs("((((((x+1)*2)-3)/4)+5)*6)"),
         "((((((x+1)*2)-3)/4)+5)*6)", [](double x) { return (((((x + 1) * 2) - 3) / 4) + 5) * 6; }},
        {"every_function",
         glyphs("sin(x)+cos(x)+tan(x)+ln(x)+log(x)+abs(x)+arctan(x)+arcsin(x/4)+arccos(x/4)"),
         "sin(x)+cos(x)+tan(x)+log(x)+log10(x)+abs(x)+atan(x)+asin(x/4)+acos(x/4)",
         [](double x) {
             return std::sin(x) + std::cos(x) + std::tan(x) + std::log(x) + log10Of(x) +
                    std::fabs(x) + std::atan(x) + arcsinOf(x / 4) + arccosOf(x / 4);
         }},
        {"x*5%+50%-x%", glyphs("x*5%+50%-x%"), "x*5/100+50/100-x/100",
         [](double x) { return x * (5 / 100.0) + 50 / 100.0 - x / 100; }},
        {"\u221Ax+\u221A(x+1)+2\u221Ax", glyphs("\u221Ax+\u221A(x+1)+2\u221Ax"),
         "sqrt(x)+sqrt(x+1)+2*sqrt(x)",
         [](double x) { return std::sqrt(x) + std::sqrt(x + 1) + 2 * std::sqrt(x); }},
        {"x\u00B2+3x\u00B2-(x+1)\u00B2", glyphs("x\u00B2+3x\u00B2-(x+1)\u00B2"),
         "x^2+3*x^2-(x+1)^2", [](double x) { return sq(x) + 3 * sq(x) - sq(x + 1); }},
        {"x^2^3^.5", glyphs("x^2^3^.5"), "((x^2)^3)^0.5",
         [](double x) { return std::pow(std::pow(std::pow(x, 2), 3), 0.5); }},
        {"x*1E-5+2.5E+3*x-1E+2", glyphs("x*1E-5+2.5E+3*x-1E+2"), "x*1E-5+2.5E+3*x-1E+2",
         [](double x) { return x * 1E-5 + 2.5E+3 * x - 1E+2; }},
    };
    return list;
}

double sampleX(std::size_t i) {
    return 0.5 + static_cast<double>(i % 1000) * 0.0015;
}

// The text with "(number)" in place of every x; the number is written by `write`.
template <typename Write>
void substitute(std::string& out, std::string_view text, double x, Write write) {
    char number[40];
    const std::string_view value(number, write(number, x));
    out.clear();
    for (const char c : text) {
        if (c == 'x') {
            out.push_back('(');
            out.append(value);
            out.push_back(')');
        } else {
            out.push_back(c);
        }
    }
}

void oursFresh(benchmark::State& state, const Expression* e) {
    curv::ModeSettings settings;
    settings.radian = true;
    const curv::EvalContext ctx{settings, nullptr};
    std::string text;
    // What EvaluateAt writes: the signed text form.
    auto write = [](char* out, double x) {
        const std::string s = curv::signedText(x);
        std::copy(s.begin(), s.end(), out);
        return s.size();
    };
    std::size_t i = 0;
    for (auto _ : state) {
        substitute(text, e->ours, sampleX(i++), write);
        const curv::Evaluation r = curv::Evaluate(text, ctx);
        benchmark::DoNotOptimize(r.value);
    }
}

void oursReplay(benchmark::State& state, const Expression* e) {
    curv::ModeSettings settings;
    settings.radian = true;
    const curv::EvalContext ctx{settings, nullptr};
    std::size_t i = 0;
    for (auto _ : state) {
        const curv::Evaluation r = curv::EvaluateAt(e->ours, sampleX(i++), ctx);
        benchmark::DoNotOptimize(r.value);
    }
}

void oursRecorded(benchmark::State& state, const Expression* e) {
    curv::ModeSettings settings;
    settings.radian = true;
    const curv::EvalContext ctx{settings, nullptr};
    curv::RecordedText recorded(e->ours, 'x', curv::RecordedText::Form::Signed);
    std::size_t i = 0;
    for (auto _ : state) {
        const curv::Evaluation r = recorded.at(sampleX(i++), ctx);
        benchmark::DoNotOptimize(r.value);
    }
}

// EvaluateAt with the sign of x changing at every call (a solver's bracket, an implicit plot's
// cells either side of a curve): each shape of the value replays a program of its own.
void oursShapesInTurn(benchmark::State& state, const Expression* e) {
    curv::ModeSettings settings;
    settings.radian = true;
    const curv::EvalContext ctx{settings, nullptr};
    std::size_t i = 0;
    for (auto _ : state) {
        const double x = sampleX(i);
        const curv::Evaluation r = curv::EvaluateAt(e->ours, i++ % 2 ? x : -x, ctx);
        benchmark::DoNotOptimize(r.value);
    }
}

void native(benchmark::State& state, const Expression* e) {
    std::size_t i = 0;
    for (auto _ : state) {
        Native f = e->native;
        benchmark::DoNotOptimize(f);  // the call cannot be inlined
        benchmark::DoNotOptimize(f(sampleX(i++)));
    }
}

#ifdef CURV_BENCH_FPARSER
void fparserFresh(benchmark::State& state, const Expression* e) {
    FunctionParser fp;
    std::string text;
    auto write = [](char* out, double x) {
        return static_cast<std::size_t>(std::to_chars(out, out + 40, x).ptr - out);
    };
    const double none = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        substitute(text, e->fparser, sampleX(i++), write);
        if (fp.Parse(text, "") >= 0) state.SkipWithError("fparser could not parse");
        benchmark::DoNotOptimize(fp.Eval(&none));
    }
}

void fparserParsed(benchmark::State& state, const Expression* e) {
    FunctionParser fp;
    if (fp.Parse(e->fparser, "x") >= 0) state.SkipWithError("fparser could not parse");
    fp.Optimize();
    std::size_t i = 0;
    for (auto _ : state) {
        const double x = sampleX(i++);
        benchmark::DoNotOptimize(fp.Eval(&x));
    }
}
#endif

const char* const kRows[] = {"OursFresh",     "FparserFresh", "OursReplay",
                             "FparserParsed", "Native",       "OursRecorded"};

// Processor nanoseconds per call of every row, and the ratios the engine is judged by.
void printRatios(const std::map<std::string, double>& seconds, std::FILE* out) {
    auto get = [&seconds](const char* row, const Expression& e) {
        const auto it = seconds.find(std::string(row) + "/" + e.label);
        return it == seconds.end() ? 0.0 : it->second * 1e9;
    };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::fprintf(out, "\n%-34s %9s %9s %9s %9s %9s %9s %8s %8s %8s %8s\n", "cpu ns per call",
                 "OursFresh", "FpFresh", "OursRepl", "FpParsed", "Native", "OursRec", "Fr/FpFr",
                 "Re/FpPa", "Re/Nat", "Rec/FpPa");
    for (const Expression& e : expressions()) {
        double t[6];
        bool any = false;
        for (int k = 0; k < 6; ++k) {
            t[k] = get(kRows[k], e);
            any |= t[k] > 0;
        }
        if (!any) continue;  // filtered out of this run
        // Pad by characters, not bytes: the labels hold multi-byte UTF-8 glyphs.
        std::size_t width = 0;
        for (const char* c = e.label; *c; ++c)
            width += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
        std::fprintf(out, "%s%*s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %8.2f %8.2f %8.2f %8.2f\n",
                     e.label, static_cast<int>(34 - std::min<std::size_t>(width, 34)), "", t[0],
                     t[1], t[2], t[3], t[4], t[5], ratio(t[0], t[1]), ratio(t[2], t[3]),
                     ratio(t[2], t[4]), ratio(t[5], t[3]));
    }
}

void registerRow(const char* row, void (*run)(benchmark::State&, const Expression*),
                 const Expression& e) {
    benchmark::RegisterBenchmark((std::string(row) + "/" + e.label).c_str(), run, &e)
        ->Unit(benchmark::kNanosecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (const Expression& e : expressions()) {
        registerRow("OursFresh", oursFresh, e);
#ifdef CURV_BENCH_FPARSER
        registerRow("FparserFresh", fparserFresh, e);
#endif
        registerRow("OursReplay", oursReplay, e);
#ifdef CURV_BENCH_FPARSER
        registerRow("FparserParsed", fparserParsed, e);
#endif
        registerRow("Native", native, e);
        registerRow("OursRecorded", oursRecorded, e);
    }
    // Beside the table: the cost of values whose shape changes from call to call.
    for (const Expression& e : expressions())
        registerRow("OursShapesInTurn", oursShapesInTurn, e);
    curv::bench::CpuTimeReporter reporter(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter.seconds, reporter.tableStream());
    return 0;
}
