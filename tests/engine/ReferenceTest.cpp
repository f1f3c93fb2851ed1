// The evaluator keeps parenthesised parts on an explicit stack, finds closing parentheses once
// for the whole text and resumes its searches where earlier rewrites cannot have changed
// anything. Here it is compared with the plain recursive evaluation that those shortcuts must
// reproduce, on many generated texts.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/WorkText.h"

namespace curv {
namespace {

using Lines = std::vector<std::string>;

struct Reference {
    const EvalContext& ctx;
    Lines lines;

    void trace(std::string_view label, const std::string& text, std::string& last, bool always) {
        if (!always && text == last) return;
        lines.push_back(std::string(label) + text);
        last = text;
    }

    Evaluation evaluate(std::string text) {
        detail::rewriteEquation(text);
        detail::removeDif(text);
        for (;;) {
            const std::size_t p = text.find('(');
            if (p == std::string::npos) break;
            std::size_t close = std::string::npos;
            long depth = 0;
            for (std::size_t k = p + 1; k < text.size(); ++k) {
                if (text[k] == '(') ++depth;
                if (text[k] != ')') continue;
                if (depth == 0 && text.substr(p + 1, k - p - 1).find(',') == std::string::npos) {
                    close = k;
                    break;
                }
                --depth;
            }
            if (close == std::string::npos) break;
            const Evaluation inner = evaluate(text.substr(p + 1, close - p - 1));
            if (inner.error != CalcError::None) return {0.0, inner.error};
            std::string head = text.substr(0, p);
            std::string rest = text.substr(close + 1);
            if (!head.empty() && detail::isDigitOrPoint(head.back())) {
                head += "*";
            } else if (!head.empty() && head.back() == '-') {
                head += "1*";
            }
            if (!rest.empty() && detail::isDigitOrPoint(rest[0])) rest.insert(0, "*");
            text = head + numberText(inner.value) + rest;
        }
        std::string last;
        trace("After Parenthesis : ", text, last, true);
        detail::Part w{text, 0, 0};
        CalcError e = detail::functionPass(w, ctx);
        if (e != CalcError::None) return {0.0, e};
        trace("      Functions   : ", text, last, false);
        if ((e = detail::rootSquarePass(w)) != CalcError::None) return {0.0, e};
        if ((e = detail::powerPass(w)) != CalcError::None) return {0.0, e};
        trace("      Roots/Powers: ", text, last, false);
        if ((e = detail::percentagePass(w)) != CalcError::None) return {0.0, e};
        trace("      Percentages : ", text, last, false);
        if ((e = detail::multiplyDividePass(w)) != CalcError::None) return {0.0, e};
        trace("      Div/Mult    : ", text, last, false);
        if ((e = detail::addSubtractPass(w)) != CalcError::None) return {0.0, e};
        trace("      Add/Sub     : ", text, last, false);
        const double value = leadingNumber(text);
        if (!std::isfinite(value)) return {0.0, CalcError::OutOfRange};
        return {value, CalcError::None};
    }
};

TEST(Reference, GeneratedTextsEvaluateAsTheRecursiveDefinition) {
    const std::vector<std::string> pieces = {
        "(", "(", ")",     ")",           "1",           "2", "7",    ".",   "+",  "-",
        "*", "/", "^",     "E",           ",",           "=", "dif(", "sin", "ln", "x",
        "%", "0", "fnInt", test::cp("√"), test::cp("²"), "d", "if(",  "3",   "-(", "9"};
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 24);
    ModeSettings settings;
    settings.showWork = true;
    for (int i = 0; i < 40000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces[pick(random)];
        test::RecordingSink sink;
        const Evaluation got = Evaluate(text, EvalContext{settings, &sink});
        const EvalContext quiet{settings, nullptr};
        Reference reference{quiet, {}};
        const Evaluation want = reference.evaluate(text);
        ASSERT_EQ(got.error, want.error) << text;
        ASSERT_EQ(numberText(got.value), numberText(want.value)) << text;
        ASSERT_EQ(sink.lines, reference.lines) << text;
    }
}

}  // namespace
}  // namespace curv
