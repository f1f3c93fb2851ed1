// EvaluateAt on typical plot and solver expressions at a changing x, and the same expressions
// through FunctionParser and muparser, each given a fresh text with the number written in and
// parsed and evaluated on every call (what our engine does by design). A table of the ratios
// ours/theirs follows the benchmark output.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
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
#ifdef CURV_BENCH_MUPARSER
#include <muParser.h>
#endif

namespace {

struct Expression {
    const char* label;    // as typed, UTF-8
    std::string ours;     // prepared text in code page 437
    const char* fparser;  // "x" is replaced by the number
    const char* muparser;
};

std::string glyphs(std::string s) {
    for (auto [utf8, byte] : {std::pair<std::string_view, char>{"\u221A", curv::glyph::Root},
                              std::pair<std::string_view, char>{"\u00B2", curv::glyph::Square}}) {
        for (std::size_t at; (at = s.find(utf8)) != std::string::npos;)
            s.replace(at, utf8.size(), 1, byte);
    }
    return s;
}

const std::vector<Expression>& expressions() {
    static const std::vector<Expression> list = {
        {"x^2-4", glyphs("x^2-4"), "x^2-4", "x^2-4"},
        {"2*x+3-11", glyphs("2*x+3-11"), "2*x+3-11", "2*x+3-11"},
        {"sin(x)+cos(x)", glyphs("sin(x)+cos(x)"), "sin(x)+cos(x)", "sin(x)+cos(x)"},
        {"\u221A(4-x\u00B2)", glyphs("\u221A(4-x\u00B2)"), "sqrt(4-x^2)", "sqrt(4-x^2)"},
        {"1/x", glyphs("1/x"), "1/x", "1/x"},
        {"((x+1)*(x-1))/(x\u00B2+1)", glyphs("((x+1)*(x-1))/(x\u00B2+1)"), "((x+1)*(x-1))/(x^2+1)",
         "((x+1)*(x-1))/(x^2+1)"},
        {"log(x)+ln(x)+abs(x)+arctan(x)", glyphs("log(x)+ln(x)+abs(x)+arctan(x)"),
         "log10(x)+log(x)+abs(x)+atan(x)", "log10(x)+ln(x)+abs(x)+atan(x)"},
        {"x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)", glyphs("x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)"),
         "x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)", "x^3-6*x^2+11*x-6+(x/3)^2*(2.5-x)"},
    };
    return list;
}

// x sweeps [0.5, 2) so that every expression has a real value.
double sampleX(std::size_t i) {
    return 0.5 + static_cast<double>(i % 1000) * 0.0015;
}

// The expression with "(number)" in place of every x, for the other parsers.
[[maybe_unused]] void substitute(std::string& out, const char* text, double x) {
    char number[32];
    const auto res = std::to_chars(number, number + sizeof number, x);
    const std::string_view value(number, static_cast<std::size_t>(res.ptr - number));
    out.clear();
    for (const char* p = text; *p; ++p) {
        if (*p == 'x') {
            out.push_back('(');
            out.append(value);
            out.push_back(')');
        } else {
            out.push_back(*p);
        }
    }
}

void ours(benchmark::State& state, const Expression* e) {
    curv::ModeSettings settings;
    settings.radian = true;
    const curv::EvalContext ctx{settings, nullptr};
    std::size_t i = 0;
    for (auto _ : state) {
        const curv::Evaluation r = curv::EvaluateAt(e->ours, sampleX(i++), ctx);
        benchmark::DoNotOptimize(r.value);
    }
}

#ifdef CURV_BENCH_FPARSER
void fparser(benchmark::State& state, const Expression* e) {
    FunctionParser fp;
    std::string text;
    const double none = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        substitute(text, e->fparser, sampleX(i++));
        if (fp.Parse(text, "") >= 0) state.SkipWithError("fparser could not parse");
        benchmark::DoNotOptimize(fp.Eval(&none));
    }
}
#endif

#ifdef CURV_BENCH_MUPARSER
void muparser(benchmark::State& state, const Expression* e) {
    mu::Parser parser;
    std::string text;
    std::size_t i = 0;
    for (auto _ : state) {
        substitute(text, e->muparser, sampleX(i++));
        parser.SetExpr(text);
        benchmark::DoNotOptimize(parser.Eval());
    }
}
#endif

// Processor time per call of every row, all run in one program side by side.
void printRatios(const std::map<std::string, double>& seconds) {
    auto get = [&seconds](const std::string& name) {
        const auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second * 1e9;
    };
    std::printf("\n%-34s %10s %10s %10s %9s %9s\n", "expression", "ours cpu ns", "fparser",
                "muparser", "ours/fp", "ours/mu");
    for (const Expression& e : expressions()) {
        const double o = get(std::string("EvaluateAt/") + e.label);
        const double f = get(std::string("fparser/") + e.label);
        const double m = get(std::string("muparser/") + e.label);
        if (o == 0 && f == 0 && m == 0) continue;  // filtered out of this run
        // Pad by characters, not bytes: the labels hold multi-byte UTF-8 glyphs.
        std::size_t width = 0;
        for (const char* c = e.label; *c; ++c)
            width += (static_cast<unsigned char>(*c) & 0xC0) != 0x80;
        std::printf("%s%*s %10.1f %10.1f %10.1f %9.2f %9.2f\n", e.label,
                    static_cast<int>(34 - std::min<std::size_t>(width, 34)), "", o, f, m,
                    f > 0 ? o / f : 0.0, m > 0 ? o / m : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Expression& e : expressions()) {
        benchmark::RegisterBenchmark((std::string("EvaluateAt/") + e.label).c_str(), ours, &e)
            ->Unit(benchmark::kNanosecond);
#ifdef CURV_BENCH_FPARSER
        benchmark::RegisterBenchmark((std::string("fparser/") + e.label).c_str(), fparser, &e)
            ->Unit(benchmark::kNanosecond);
#endif
#ifdef CURV_BENCH_MUPARSER
        benchmark::RegisterBenchmark((std::string("muparser/") + e.label).c_str(), muparser, &e)
            ->Unit(benchmark::kNanosecond);
#endif
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    curv::bench::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter.seconds);
    return 0;
}
