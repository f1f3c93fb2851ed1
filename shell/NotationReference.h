#pragma once

// The notation reference: a table of topics (the operators and their order, and the rules that
// surprise new users), each with example inputs whose results are worked out by the program's own
// calculator, solver page and grapher cores whenever they are asked for, so the reference can
// never tell something the program does not do. The window's F1 reference, `curvimetry-cli
// notation` and the manual page all show this one table. Texts are UTF-8.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace curv::notation {

// How the examples of a topic are worked out.
enum class ExampleKind {
    // Lines typed on the calculator line, each followed by Enter. A line that starts with
    // * + / = ^ is typed into an empty line, so the selected answer goes in first.
    Calculator,
    // The same with "Show all work" on: the result is the trace of the last line.
    CalculatorWork,
    // The solver page: "EQUATION; name=value; ...; solve name".
    SolverPage,
    // The graphing page's text: the curves it plots.
    GraphList,
    // One graphing entry with a restriction: the bounds it sets.
    Restriction,
    // One graphing entry: its kind and one point of its curve.
    GraphKind,
    // The standard graph range and the sample step of the standard accuracy.
    GraphRange,
    // The graphing page's text: the colour each curve gets with a colour per curve.
    GraphColours,
    // One y= entry and what the graph measures on it: "y=x^3; slope 2", "y=x^2; area 0,3".
    GraphMeasure,
};

struct Topic {
    std::string_view title;
    std::string_view text;  // one paragraph
    ExampleKind kind;
    // Examples as typed, "|" between examples and, within one, "\n" between lines.
    std::string_view examples;
    // True for the topic whose examples show what happens when there is no answer.
    bool showsErrors = false;
};

std::span<const Topic> topics();

// The examples of a topic, split at "|".
std::vector<std::string_view> examplesOf(const Topic& topic);

struct ExampleResult {
    std::string text;     // what the program shows for it, on one line
    bool failed = false;  // the engine, solver or grapher reported an error
};

// Works one example out with the standard mode settings (degrees, accuracies 75 and 55).
ExampleResult workExample(ExampleKind kind, std::string_view example);

// An example as a reader would type it: lines joined by "  ⏎  ".
std::string exampleInput(std::string_view example);

// True when every word of the filter occurs (ignoring ASCII letter case) in the topic's title,
// text or examples. An empty filter matches every topic.
bool topicMatches(const Topic& topic, std::string_view filter);

// The whole reference with the results worked out now: as plain text wrapped for a terminal, and
// as the body of a manual page section (roff).
std::string referenceText();
std::string referenceRoff();

}  // namespace curv::notation
