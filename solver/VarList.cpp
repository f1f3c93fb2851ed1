#include "solver/VarList.h"

#include <algorithm>
#include <array>
#include <map>

namespace curv {

namespace {

constexpr std::string_view kEquationPrefix = "EQN:";
constexpr std::string_view kPseudoVariable = "eqn";

// Characters that end a name (and never start one). Besides the operators and brackets of the
// notation this holds the blank, the glyphs √ ² ± π ≤ ≥ and the colon, which separates a line's
// name from its value and so must never be part of a name.
bool isNameDelimiter(char c) {
    static constexpr std::string_view kDelimiters = " \xFB\xFD\xF1\xE3()-+=*/%^,[]{}<>\xF3\xF2|:";
    return kDelimiters.find(c) != std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the number literal at pos (a digit or "." stands there): digits with at most one
// point, then an exponent "E", an optional sign and digits when digits follow. ‹2E› stops before
// the "E", which then starts a name of its own.
std::size_t numberLength(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    if (i < text.size() && text[i] == 'E') {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - pos;
}

// Parenthesis depth at the end of the text: "(" count minus ")" count.
int parenthesisDepth(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
    }
    return depth;
}

bool hasLineNamed(const LineList& list, std::string_view name) {
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        if (parts.hasSeparator && parts.name == name) return true;
    }
    return false;
}

// Lines are never edited in place: the old line goes and the new one takes its index.
void replaceLine(LineList& list, int index, std::string text) {
    list.remove(index);
    list.insert(index, std::move(text));
}

}  // namespace

std::vector<NameSpan> findNames(std::string_view text) {
    std::vector<NameSpan> names;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c) || c == '.') {
            // A number literal is skipped whole: ‹3.5› holds no name ‹.5›, ‹2E5› no ‹E5›.
            i += numberLength(text, i);
            continue;
        }
        if (isNameDelimiter(c)) {
            ++i;
            continue;
        }
        // A name: everything up to the next delimiter; digits belong to it after its first
        // character (‹x2›).
        const std::size_t start = i;
        while (i < text.size() && !isNameDelimiter(text[i]))
            ++i;
        names.push_back({start, i - start});
    }
    return names;
}

bool isVariableName(std::string_view name) {
    // "e" is Euler's number, "E" the exponent mark; "fnInt" and "dif" are words of the evaluator
    // like the functions.
    static constexpr std::array<std::string_view, 13> kReserved = {
        "e",      "E",  "sin", "cos", "tan",   "arcsin", "arccos",
        "arctan", "ln", "log", "abs", "fnInt", "dif"};
    return !name.empty() && std::find(kReserved.begin(), kReserved.end(), name) == kReserved.end();
}

VarLineParts splitVarLine(std::string_view line) {
    const std::size_t sep = line.find_first_of(":=");
    if (sep == std::string_view::npos) return {{}, line, 0, false};
    return {line.substr(0, sep), line.substr(sep + 1), sep + 1, true};
}

double varLineValue(std::string_view line) {
    return leadingNumber(splitVarLine(line).valueText);
}

CalcError ListVariables(std::string_view text, LineList& list) {
    list.clear();
    list.append(std::string(kEquationPrefix) + std::string(text));

    const int depth = parenthesisDepth(text);
    if (depth < 0) {
        list.setCurrent(-1);
        return CalcError::Unbalanced;
    }
    std::string work(text);
    work.append(static_cast<std::size_t>(depth), ')');

    int listed = 0;
    for (const NameSpan& span : findNames(work)) {
        if (listed >= kMaxVariableLines) break;
        const std::string_view name = std::string_view(work).substr(span.pos, span.length);
        if (!isVariableName(name) || hasLineNamed(list, name)) continue;
        list.append(std::string(name) + "=");
        ++listed;
    }
    // Blanks cannot hide an "=", so the working copy holds one exactly when the text does.
    if (work.find('=') == std::string::npos && !hasLineNamed(list, kPseudoVariable)) {
        list.append(std::string(kPseudoVariable) + "=");
    }
    // An equation without any name (‹2=2›) leaves only the equation line: that one is selected.
    list.setCurrent(list.count() > 1 ? 1 : 0);
    return CalcError::None;
}

void EnterSolverLine(std::string_view typed, LineList& list) {
    const int k = list.current();
    if (k <= 0 || k >= list.count()) {
        ListVariables(typed, list);
        return;
    }
    const std::string old = list.line(k);
    const VarLineParts parts = splitVarLine(old);
    replaceLine(list, k, old.substr(0, parts.prefixLength) + std::string(typed));
    list.setCurrent(k + 1 < list.count() ? k + 1 : k);
}

int solverTarget(const LineList& list) {
    const int k = list.current();
    if (k < 0 || k >= list.count() || list.count() < 2) return -1;
    if (k > 0 && !splitVarLine(list.line(k)).hasSeparator) return -1;
    return k;
}

std::string BuildSolverEquation(const LineList& list, int selected) {
    std::string equation(splitVarLine(list.line(0)).valueText);
    if (equation.find('=') == std::string::npos) {
        equation += "=";
        equation += kPseudoVariable;
    }

    // What each name becomes. The chosen name becomes the unknown; with the equation line chosen
    // the unknown is the equation's own x, so a line named "x" gives no value.
    std::map<std::string, std::string, std::less<>> replacement;
    std::string chosen = "x";
    if (selected > 0) {
        const VarLineParts parts = splitVarLine(list.line(selected));
        if (!parts.name.empty()) chosen = std::string(parts.name);
    }
    replacement[chosen] = "x";
    for (int i = 1; i < list.count(); ++i) {
        const VarLineParts parts = splitVarLine(list.line(i));
        if (!parts.hasSeparator || parts.name.empty()) continue;
        // emplace keeps the first line of a name (and the unknown) when a name repeats.
        replacement.emplace(std::string(parts.name),
                            "(" + numberText(leadingNumber(parts.valueText)) + ")");
    }

    // One pass over whole names: a replaced name is never looked at again, so "x" put in for the
    // chosen variable is not then replaced by the value of a line named "x".
    std::string built;
    std::size_t from = 0;
    for (const NameSpan& span : findNames(equation)) {
        const std::string_view name = std::string_view(equation).substr(span.pos, span.length);
        const auto it = replacement.find(name);
        if (it == replacement.end()) continue;
        built.append(equation, from, span.pos - from);
        built += it->second;
        from = span.pos + span.length;
    }
    built.append(equation, from, std::string::npos);
    return built;
}

std::string SolverGraphText(const LineList& list) {
    const int k = solverTarget(list);
    if (k < 0) return {};
    return "y=" + BuildSolverEquation(list, k);
}

SolverPageSolve SolveSelected(LineList& list, const EvalContext& ctx, SolverHost& host) {
    SolverPageSolve outcome;
    const int k = solverTarget(list);
    if (k < 0) return outcome;
    outcome.ran = true;
    // The line that receives the answer is the chosen one. The equation line, when chosen, is
    // rewritten like a variable line: its text up to and including its first "=" (nothing when it
    // has none), then the answer.
    outcome.line = k;

    // The list may change while the search yields (Enter still works in the input line), so
    // the answer is written only where the equation and the line it belongs to are still found.
    const std::string equationLine = list.line(0);
    const std::string targetName(k > 0 ? splitVarLine(list.line(k)).name : std::string_view());

    const Prepared prepared = PrepareEquation(BuildSolverEquation(list, k));
    const double guess = k > 0 ? varLineValue(list.line(k)) : 0.0;
    SolveResult result;
    if (prepared.error != CalcError::None) {
        result.error = prepared.error;
    } else {
        result = solver(prepared.text, guess, -1E+99, 1E+99, ctx, host);
    }
    outcome.error = result.error;
    const std::string answer =
        result.error == CalcError::None ? numberText(result.answer.value_or(0.0)) : std::string();

    const bool listKept = list.line(0) == equationLine && k < list.count();
    if (!listKept) {
        outcome.line = -1;
    } else if (k > 0) {
        const std::string old = list.line(k);
        const VarLineParts parts = splitVarLine(old);
        if (parts.hasSeparator && parts.name == targetName) {
            replaceLine(list, k, old.substr(0, parts.prefixLength) + answer);
            list.setCurrent(k);
        } else {
            outcome.line = -1;
        }
    } else {
        const std::size_t equals = equationLine.find('=');
        replaceLine(
            list, 0,
            (equals == std::string::npos ? std::string() : equationLine.substr(0, equals + 1)) +
                answer);
        list.setCurrent(0);
    }
    // On success the status text stays as the root finder left it ("Done", the residual warning
    // or "Solver aborted").
    if (result.error != CalcError::None) host.setStatus(solverErrorText(result.error));
    return outcome;
}

}  // namespace curv
