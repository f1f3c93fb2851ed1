/*
 * Works the reference's examples out with the program's own calculator, solver and graphing
 * functions, then lays topics and results out as plain text or as roff, so a result shown is
 * computed when it is asked for rather than stored. A topic's example string is split at "|", and
 * the topic's kind picks the function that reads one example in that kind's own small syntax. That
 * function builds fresh settings, history or lists for itself, so no example depends on another.
 * The table is UTF-8 while the calculating functions take code page 437, so text is converted on
 * the way in and on the way out.
 */
#include "shell/NotationReference.h"

#include <array>
#include <cstdio>
#include <optional>

#include "calculator/CommandLine.h"
#include "calculator/History.h"
#include "engine/Cp437.h"
#include "engine/Engine.h"
#include "engine/LineList.h"
#include "grapher/Area.h"
#include "grapher/CurveColours.h"
#include "grapher/GraphIt.h"
#include "grapher/GraphText.h"
#include "grapher/Parametric.h"
#include "grapher/PlotRange.h"
#include "grapher/QuietHost.h"
#include "grapher/RangeBoxTexts.h"
#include "grapher/Slope.h"
#include "solver/EquationSystem.h"
#include "solver/PageRoots.h"
#include "solver/Solver.h"
#include "solver/VarList.h"

namespace curv::notation {

namespace {

using enum ExampleKind;

// The order here is the order of the finished reference. In the examples "|" parts one example
// from the next and "\n" parts the lines typed within one example, so neither can stand for itself
// there. What else an example may hold depends on the kind beside it: the solver page's steps are
// parted by ";", for instance. The texts hold no line breaks, because the plain-text layout wraps
// at blanks and the roff layout guards just the first character of a text.
constexpr std::array kTopics{
    Topic{"Order of operations",
          "A line is worked out in passes, each over the whole line from left to right: "
          "parentheses first, then functions, then √ and ² (together), then ^, then %, then * "
          "and / (together), and last + and - (together). Every step keeps 15 significant "
          "digits.",
          Calculator, "1+2*3^2|8/2*4|2-3-4"},
    Topic{"Powers group from the left",
          "A chain of powers is worked out from left to right: 2^3^2 is (2^3)^2 = 64, not 2^9. "
          "A sign in front of the base belongs to the base when no number stands before it: "
          "-2^2 is 4, while in 3-2^2 the minus subtracts. ² comes before ^, so 2^3² is 2^9.",
          Calculator, "2^3^2|-2^2|3-2^2|2^3²"},
    Topic{"Percent",
          "% divides the number just before it by 100, and nothing else: it never takes a "
          "percentage of another term. 50+5% is 50 + 0.05, and 200*5% is 200 × 0.05.",
          Calculator, "50+5%|200*5%"},
    Topic{"Implicit products",
          "A number written against a parenthesis, a function name or √ multiplies it: 2(3+4), "
          "(2)(3), 2sin30, 2√9 and 2π need no *. The letter e is always Euler's number, never an "
          "exponent, so 1e5 is 1 × e × 5; write exponents with a capital E.",
          Calculator, "2(3+4)|2sin30|2√9|2π|1e5"},
    Topic{"Numbers and constants",
          "A capital E marks an exponent: 1E-5, 2.5E+20 (the key pad's exp types E). π and e are "
          "constants with 15 digits (keys π and e^), which is why ln(e) is not quite 1.",
          Calculator, "2E3+1|e^2|ln(e)|1/3"},
    Topic{"Functions and angles",
          "sin, cos, tan, arcsin, arccos, arctan, ln, log (base 10) and abs take the number "
          "written right after them: sin30, sin(30) and sin-30 all work. Angles are in degrees "
          "unless Radian is chosen under mode; these examples use degrees. Names are lower case "
          "(SIN30 is no function). The key pad's function keys type the name and a blank; asin, "
          "acos and atan type arcsin, arccos and arctan.",
          Calculator, "sin30|arctan1|log1000|abs(2-5)"},
    Topic{"Glyphs and the keys that type them",
          "√ is the square root of the number after it: key pad √, or Ctrl+2. ² squares the "
          "number before it: key pad x², or Shift+2 (on an empty line the selected answer goes "
          "in first). π: key pad π. ± (two curves), ≤ and ≥ (restrictions) and Θ (the polar "
          "angle) belong to the graphing page: key pad ±, ≤, ≥ and Θ-var. Each glyph can also "
          "be typed or pasted as its own character.",
          Calculator, "√16+3²|√4√9|√(√16)"},
    Topic{"Comments",
          "On the calculator line a line that begins with an apostrophe ' is a note: it goes "
          "into the history as it is, after the selected line, and nothing is worked out. On "
          "the graphing page everything from ' to the end of a line is a comment.",
          Calculator, "'first try"},
    Topic{"Answers reused by key",
          "The history keeps every answer. Typing * + / = or ^ into an empty input line puts the "
          "value of the selected history line in first, so after 6*7 the key * goes on from "
          "42. Shift+2 does the same before ². The key pad's Entry, or a double-click on a "
          "history line, puts its value in at the caret; Up and Down move the selection. Minus "
          "is not such a key: it starts a negative number.",
          Calculator, "6*7\n*2|2+3\n^2"},
    Topic{"Equations solved for x",
          "A line that holds = and a lower-case x is solved for x: the solver walks out from 0 "
          "in both directions until left minus right changes sign, then closes in on the root; "
          "x =: shows the answer, and Left-Right: what is left over when the two sides still "
          "differ in the last digits. The accuracy under mode sets how far it closes in. An "
          "equation without x is worked out as left minus right, and a capital X is no unknown.",
          Calculator, "x²=2|2x+1=7|2+2=5"},
    Topic{"dif(",
          "dif(expression,variable) is accepted but differentiates nothing: the construct is "
          "removed before the rest of the line is worked out.",
          Calculator, "2+dif(t^2,t)|3*dif(a,b)+1"},
    Topic{"Show all work",
          "With Show all work ticked under mode, every pass that changes the line writes it into "
          "the history, one line per pass, innermost parentheses first.",
          CalculatorWork, "2*(3+4)|50+5%"},
    Topic{"When there is no answer",
          "A root or logarithm of a negative number, a power of a negative base by an exponent "
          "of 1 or less, and a division by zero give Ans: undefined and an error in the status "
          "line. More ) than ( is reported as an error; a missing ) is added at the end.",
          Calculator, "1/0|√(0-4)|(-8)^(1/3)|2+3)", true},
    Topic{"Solver page: variable lines",
          "With the EQN: line selected, type an equation and press Enter: the list gets one line "
          "per name in it (a*b=c gives a=, b= and c=). Select a line and type its value; Enter "
          "moves on to the next line. Select the unknown and press solve: every other name takes "
          "its value and the answer is written into the chosen line. graph plots left minus "
          "right over the chosen name, so its zero crossings are the answers.",
          SolverPage, "a*b=c; a=2; b=3; solve c|a*b=c; b=4; c=10; solve a"},
    Topic{"Solver page: eqn",
          "A formula without = gets one more line, eqn=, that stands for its value: solve eqn to "
          "work the formula out, or give eqn a value and solve for one of the names to turn the "
          "formula round.",
          SolverPage, "2*r+h; r=1; h=3; solve eqn|2*r+h; h=3; eqn=11; solve r"},
    Topic{"Every root in a range",
          "On the solver page, Ctrl+R (or the variable list's right-button menu) finds every root "
          "of the equation for the selected variable between two limits, the graph's x range "
          "unless changed: where left minus right changes sign, and where it touches 0 without "
          "crossing (x²=0); never at a pole such as tan x at 90. Each root is listed with its "
          "Left-Right, to copy or to write into the variable's line. On the calculator page "
          "Ctrl+R lists every root of the line's equation in x in the history. When the graph "
          "is the solver page's graph of that variable, the roots are marked on it until the "
          "next graph or search. At most 1000 roots; Esc or Stop ends a long search.",
          SolverPage, "a*t^2=b; a=2; b=8; roots t -10,10|tan(x)=0; roots x -200,200"},
    Topic{"Systems of equations",
          "On the solver page, Ctrl+Shift+E (or the right-button menu) opens System of "
          "equations: as many equations, one a line, as unknowns ticked. Start values come from "
          "the variable lines or are typed; every other name keeps its line's value. The values "
          "found go into the variable lines; when there is no solution the status line says why "
          "and nothing is written.",
          SolverPage, "x+y=3; and x-y=1; system x,y|u*v=6; and u+v=5; u=1; v=4; system u,v"},
    Topic{"Solver page: parameters",
          "F6 (or Parameters… on the list's right-button menu) opens a slider for every variable "
          "but the selected one. Moving a slider writes its value into its line and solves the "
          "selected variable again from its last answer; the graph of the solver page follows "
          "when it is on view, and each slider shows how fast the answer changes with it. "
          "Play runs one slider across its range. curvimetry-cli solve --sweep T=100,400,100 "
          "prints such a run as CSV, --sensitivity the rates of change.",
          SolverPage,
          "p*V=n*R*T; n=1; R=0.0821; V=10; T=300; solve p|p*V=n*R*T; n=1; R=0.0821; V=10; "
          "T=400; solve p"},
    Topic{"Graphing page: the equation list",
          "One equation a line: y= draws y of x, x= draws x of y, r= draws a polar curve, and "
          "anything else is an implicit equation. Blank lines are skipped, ' starts a comment, "
          "and a line END stops the list. A ± draws two curves, one with + and one with -. "
          "Press graph to draw, function to come back to the text.",
          GraphList, "y=x^2\n'a parabola\ny=±√(4-x²)\nEND\ny=x"},
    Topic{"Restrictions",
          "After a comma, bounds on x and y limit where a curve is drawn: y=x^2, -2<x<3. The "
          "comparisons are = < ≤ > ≥ (≤ and ≥ from the key pad) and the bounds are plain "
          "numbers. The first comma of a line starts the restriction, even inside parentheses.",
          Restriction, "y=x^2, -2<x<3|y=√x, x≤4, y>1"},
    Topic{"Polar equations",
          "r= draws r as a function of the angle Θ (key pad Θ-var) from ΘMin to ΘMax in steps "
          "of ΘStep, as set under range (0 to 360 by 1). Θ counts in degrees whatever the angle "
          "mode, though a function of it, such as cosΘ, follows the mode.",
          GraphKind, "r=1+cosΘ|r=Θ/90"},
    Topic{"Implicit equations",
          "A line that starts with neither y=, x= nor r= is an equation in x and y: for each y "
          "the solver looks for one x where the two sides meet, starting from the x it found "
          "for the y before, within the x range (or the restriction's bounds). So it draws one "
          "branch of a curve, and Y=x is implicit too, since case counts.",
          GraphKind, "x²+y²=9|y^2=x+1"},
    Topic{"Parametric curves",
          "With \"Parametric curves\" checked in the graph's right-button menu (off unless "
          "chosen; --parametric in curvimetry-cli), a line x=F(t); y=G(t) draws the point "
          "(F(t), G(t)) for t from ΘMin to ΘMax in steps of ΘStep, as set under range. Unlike a "
          "polar angle, t follows the angle mode. A restriction may follow the first comma. "
          "Unchecked, the line is an x= curve as before.",
          GraphKind, "x=cos(t); y=sin(t)|x=t^2; y=t^3, x<9"},
    Topic{"Faithful graphs",
          "F on the graph picture (or Faithful graph in its right-button menu) draws every "
          "pixel a curve passes through, and only those, each proved with interval arithmetic: "
          "a pole or a jump is never joined, an implicit curve is drawn whole and a lone point "
          "where it holds is drawn too. A pixel that cannot be decided in time is tinted light "
          "red, and the read-out in the picture's corner tells how many. Parametric curves, "
          "when chosen, are proved too, and with Colour per curve each equation line's pixels "
          "take its colour, over the grid when it is chosen.",
          GraphKind, "y=tan(x)|x²+y²=0"},
    Topic{"Graphing range",
          "range opens the Graphing Range dialog: the window (standard: x and y from -10 to 10), "
          "the spacing of the axis ticks (1) and the Θ range of polar curves (0 to 360 by 1); "
          "Standard puts these back. The graphing accuracy under mode (1 to 100, standard 55) "
          "sets how close the samples lie: higher is finer and slower. Esc or Stop ends a long "
          "plot or solve early.",
          GraphRange, "Standard"},
    Topic{"Graph looks: colours, grid, equal scale, printing",
          "The picture's right-button menu turns on a colour per curve (each equation line its "
          "own, from colours that colour-blind readers can tell apart; both curves of a ± line "
          "share one, and so do their trace and marks), a legend that names them, and a grid at "
          "the tick spacings; the choice is kept for the next start. E, or Equal scale in the "
          "menu, widens the x or the y range about the centre so a unit is as long across as "
          "down and a circle is round; Alt+Left goes back. Ctrl+P opens the print dialog, which "
          "always offers Print to File (PDF); the page's print button prints straight to the "
          "default printer.",
          GraphColours, "y=x^2\ny=±√(4-x²)\n'a note\nr=2"},
    Topic{"Slope, tangent and area",
          "On the graph, T traces a curve and its read-out gives the slope dy/dx there, taken in "
          "the unit the curve is drawn in (degrees in degree mode): undefined at a corner, a jump "
          "or outside the curve's domain, vertical where the tangent stands upright. L draws the "
          "tangent, which follows the trace. A marks a bound on the traced curve and a second A "
          "shades the signed area between the marks (Shift+A types the bounds): blue above the "
          "axis, red below it, and undefined when the integral does not converge. D draws the "
          "derivative of each y= curve; P marks inflections among the points of interest.",
          GraphMeasure,
          "y=x^3; slope 2|y=sin(x); slope 60|y=abs(x); slope 0|y=x^2; area 0,3|"
          "y=√(4-x²); area -2,2|y=1/x; area -1,2"},
};

// Gives one part more than there are separators, empty parts included: "a||b" split at "|" is "a",
// "" and "b", and an empty text is one empty part. The result is therefore never empty, which lets
// callers use front() and back() unchecked. The parts are views into the text and must not outlive
// it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last part the end is npos; the length is then far too large, and substr cuts it
        // to what is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Strips blanks only; tabs and line breaks stay. The result is a view into the same text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Example texts are UTF-8; the cores work on code page 437. The table only holds characters
// the code page has, which the tests check by working every example out.
std::string cp(std::string_view utf8) {
    // A text that cannot be converted becomes empty as a whole; it does not merely lose the one
    // character.
    return cp437::fromUtf8(utf8).value_or(std::string());
}

std::string utf8(std::string_view cp437Text) {
    return cp437::toUtf8(cp437Text);
}

// The separator goes between parts, so one part comes back unchanged and no parts give an empty
// text. Empty parts still count and leave two separators side by side.
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// The status text is what tells a failed example from a good one here, so these two beginnings
// have to match the wording of the messages. Both are tested because the match is made at the
// start of the text: "Solver Error" does not begin with "Error".
bool isErrorStatus(std::string_view status) {
    return status.starts_with("Error") || status.starts_with("Solver Error");
}

// Enters the example's lines one after the other into a single history, as a user would, and shows
// what the last line added. The earlier lines are there to set up an answer: in "6*7\n*2" the
// first line leaves 42, the second is entered as 42*2, and only the second one's lines are
// returned.
ExampleResult workCalculator(std::string_view example, bool showWork) {
    ModeSettings settings;
    QuietHost host;
    History history;
    std::vector<std::string_view> lines = split(example, '\n');
    int before = 0;
    std::string typed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The passes are wanted for the last line alone; the lines before it just prepare the
        // history.
        settings.showWork = showWork && i + 1 == lines.size();
        typed = cp(lines[i]);
        // The answer keys on an empty line: the selected answer goes in first.
        if (!typed.empty() && std::string_view("*+/=^").find(typed.front()) != std::string::npos) {
            // Must come before the line is entered, since the value becomes part of what is worked
            // out: "2+3" followed by "^2" enters 5^2.
            typed = history.selectedValue() + typed;
        }
        // Overwritten on each round, so after the loop it is the history's length just before the
        // last line, and the loop below starts reading there.
        before = history.count();
        EnterCalculatorLine(typed, history, settings, host);
    }
    std::vector<std::string> shown;
    for (int i = before; i < history.count(); ++i) {
        const std::string& line = history.line(i);
        if (line.empty()) continue;
        // The line as typed is only worth showing when a key put an answer in front of it.
        if (line.starts_with("Eqn: ") && line.substr(5) == cp(lines.back())) continue;
        // The passes are trimmed so that the bars joining them are evenly spaced; an ordinary
        // answer line keeps its own blanks. Both arms are views so that the choice has one type.
        shown.push_back(utf8(showWork ? trimmed(line) : std::string_view(line)));
    }
    ExampleResult result;
    // The status is read once, after the last line, and a failure's message is added in
    // parentheses behind whatever the history shows.
    result.failed = isErrorStatus(host.status());
    if (result.failed) shown.push_back("(" + utf8(host.status()) + ")");
    result.text = join(shown, showWork ? "  |  " : "   ");
    return result;
}

// The values a search or a system found, as "name=value" one after the other.
std::string valuesText(const std::vector<std::string>& names, const std::vector<double>& values) {
    std::vector<std::string> parts;
    // Stops at the shorter of the two lists, so a result with fewer values than names is not read
    // past its end.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        parts.push_back(utf8(names[i] + "=" + numberText(values[i])));
    return join(parts, "   ");
}

// "roots NAME FROM,TO": every root of the list's equation for NAME.
ExampleResult workRoots(LineList& list, std::string_view step) {
    // The step is split at single blanks and has to give exactly three words, as "roots t -10,10"
    // does. A second blank anywhere, even after the comma, makes a fourth word and the step is
    // refused with a reminder of its form.
    const std::vector<std::string_view> words = split(step, ' ');
    if (words.size() != 3) return {"(roots NAME FROM,TO)", true};
    const std::string name = cp(words[1]);
    const std::vector<std::string_view> limits = split(words[2], ',');
    const int line = lineNamed(list, name);
    if (line < 0 || limits.size() != 2) return {"(no line " + utf8(name) + ")", true};
    // The search takes its unknown from the list's current line, so the line has to be selected
    // first.
    list.setCurrent(line);
    ModeSettings settings;
    QuietHost host;
    const PageRoots found =
        FindRootsOfSelected(list, leadingNumber(limits[0]), leadingNumber(limits[1]),
                            {settings, nullptr}, static_cast<SolverHost&>(host));
    std::vector<double> xs;
    for (const FoundRoot& root : found.search.roots)
        xs.push_back(root.x);
    ExampleResult result;
    // The one name is repeated for as many roots as were found, because the text pairs names and
    // values by position: roots -2 and 2 of t become two entries that both begin with "t=".
    result.text = valuesText(std::vector<std::string>(xs.size(), name), xs);
    // A search that ran but found nothing counts as failed too; the text is then just the status
    // in parentheses.
    result.failed = !found.ran || xs.empty();
    if (result.failed) result.text += "(" + utf8(host.status()) + ")";
    return result;
}

// "system NAME,NAME": the list's equation and those of the "and" steps solved together, from the
// unknowns' line values.
ExampleResult workSystem(const LineList& list, std::vector<std::string> equations,
                         std::string_view names) {
    std::vector<std::string> unknowns;
    std::vector<double> start;
    for (std::string_view name : split(names, ',')) {
        // The names are taken as they stand between the commas, without trimming: in "x, y" the
        // second name would be a blank and y, and would match no line of that name.
        unknowns.push_back(cp(name));
        const int line = lineNamed(list, unknowns.back());
        // An unknown without a line of its own starts from 0. This can happen because the lines
        // were made from the first equation, while an "and" equation may bring in further names.
        start.push_back(line < 0 ? 0.0 : varLineValue(list.line(line)));
    }
    equations.insert(equations.begin(), std::string(splitVarLine(list.line(0)).valueText));
    ModeSettings settings;
    QuietHost host;
    const SystemResult r = solveSystem(equations, unknowns, start, listValues(list),
                                       {settings, nullptr}, static_cast<SolverHost&>(host));
    // Without a solution the text is the reason and no values are shown.
    if (r.outcome != SystemOutcome::Solved) return {"(" + systemOutcomeText(r.outcome) + ")", true};
    return {valuesText(unknowns, r.values), false};
}

// "EQUATION; name=value; ...; solve name" on the solver page; "roots NAME FROM,TO" in place of
// "solve" lists every root, and "and EQUATION" steps with "system NAME,NAME" solve a system.
ExampleResult workSolverPage(std::string_view example) {
    ModeSettings settings;
    QuietHost host;
    LineList list;
    std::vector<std::string_view> steps = split(example, ';');
    // The first step is always the equation. It fills the list with a line per name, and the steps
    // after it look their names up there, so it has to run before them.
    ListVariables(cp(trimmed(steps.front())), list);
    std::string unknown;
    std::vector<std::string> alsoEquations;
    // Steps are carried out in the order written. A "solve" step just notes the unknown, and the
    // solving waits until the loop is done, so values may follow it. "roots" and "system" answer
    // at once, so values they need must come before them and steps after them are not read.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const std::string_view step = trimmed(steps[i]);
        // The blank belongs to each keyword, so a value step for a name that merely begins with
        // the same letters, such as "solver=3", is still read as a value.
        if (step.starts_with("solve ")) {
            unknown = cp(trimmed(step.substr(6)));
            continue;
        }
        if (step.starts_with("roots ")) return workRoots(list, step);
        if (step.starts_with("and ")) {
            // Kept apart from the list, which has room for one equation; they are used when a
            // "system" step comes.
            alsoEquations.push_back(cp(trimmed(step.substr(4))));
            continue;
        }
        if (step.starts_with("system ")) {
            return workSystem(list, alsoEquations, trimmed(step.substr(7)));
        }
        // The first "=" parts name from value. The name is not trimmed on its right, so "a=2"
        // finds the line of a, while "a =2" looks for a name that ends in a blank.
        const std::size_t eq = step.find('=');
        const std::string name = cp(step.substr(0, eq));
        for (int k = 1; k < list.count(); ++k) {
            if (splitVarLine(list.line(k)).name == name) {
                // The value is entered into whichever line is current, so the selection has to
                // come first. The loop goes by its own index and does not depend on where the
                // entry leaves the selection.
                list.setCurrent(k);
                EnterSolverLine(cp(step.substr(eq + 1)), list);
            }
        }
    }
    ExampleResult result;
    int target = -1;
    // The unknown is looked up after all values are in. "eqn" needs no case of its own, since it
    // is a line like the others: "2*r+h; r=1; h=3; solve eqn" finds the line eqn= and solves it as
    // 2*1+3 = 5.
    for (int k = 1; k < list.count(); ++k) {
        if (splitVarLine(list.line(k)).name == unknown) target = k;
    }
    if (target < 0) return {"(no line " + utf8(unknown) + ")", true};
    list.setCurrent(target);
    const EvalContext ctx{settings, nullptr};
    const SolverPageSolve solve = SolveSelected(list, ctx, host);
    // Any one of three signs makes the example fail: the solve did not run, it returned an error,
    // or the status line reads as an error.
    result.failed = !solve.ran || solve.error != CalcError::None || isErrorStatus(host.status());
    // The answer is read back from the list, where the solve writes it, so the text has the line's
    // own form of name and value.
    result.text = utf8(list.line(target));
    if (result.failed) result.text += "   (" + utf8(host.status()) + ")";
    return result;
}

// Counts and names the curves a list of equations draws, by taking the text apart with the same
// splitting the page's text gets. Nothing is plotted, and the example fails when no curve is left.
ExampleResult workGraphList(std::string_view example) {
    // The page's text has CR LF line ends.
    std::string text;
    for (char c : cp(example)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    std::vector<std::string> curves;
    for (const std::string& entry : SplitGraphText(text)) {
        // Everything after the end entry is left out: in the table's example the last line, y=x,
        // is neither counted nor shown.
        if (IsEndEntry(entry)) break;
        if (!entry.empty()) curves.push_back(utf8(entry));
    }
    ExampleResult result;
    result.text = std::to_string(curves.size()) + (curves.size() == 1 ? " curve: " : " curves: ") +
                  join(curves, ";  ");
    result.failed = curves.empty();
    return result;
}

// Pairs the entries of the list with their colours by position and gives each colour by its name
// in the palette. Fails when the list yields no coloured curve.
ExampleResult workGraphColours(std::string_view example) {
    std::string text;
    for (char c : cp(example)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    // Each curve of the list with its colour, in the order drawn.
    std::vector<std::string> curves;
    const std::vector<Color> colours = EntryColours(text);
    std::size_t i = 0;
    for (const std::string& entry : SplitGraphText(text)) {
        // The second test keeps the index inside the colours when there are more entries than
        // colours.
        if (IsEndEntry(entry) || i == colours.size()) break;
        std::size_t named = 0;
        // The palette and its names share one index, so finding the colour finds the name. The
        // search halts at the last entry at the latest, which keeps the index in range; a colour
        // found nowhere earlier therefore gets the last name.
        while (named + 1 < kCurvePalette.size() && kCurvePalette[named] != colours[i])
            ++named;
        curves.push_back(utf8(entry) + " " + std::string(kCurvePaletteNames[named]));
        ++i;
    }
    ExampleResult result;
    result.text = join(curves, ";  ");
    result.failed = curves.empty();
    return result;
}

// Writes a bound with the variable on the left, whichever way round it was typed. Code 4 with
// bound -2 and the letter x reads "x > -2"; code 2 with bound 3 reads "x < 3".
std::string boundText(const RestrictionBound& b, char letter) {
    // Indexed by the bound's code, so the order must match the codes 0 to 5. Code 0 means no
    // bound, and the caller leaves such bounds out.
    static constexpr std::array<std::string_view, 6> kOperators{"", "=", "<", "≤", ">", "≥"};
    return std::string(1, letter) + " " + std::string(kOperators[b.code]) + " " +
           displayText(b.bound);
}

ExampleResult workRestriction(std::string_view example) {
    const ParsedEntry parsed = ParseRestriction(cp(example));
    // The qualification is needed: "using enum" above brings in an enumerator named Restriction,
    // which hides the type of the same name here.
    const curv::Restriction& r = parsed.restriction;
    std::vector<std::string> bounds;
    // The start of a range reads better before its end.
    for (auto [b, letter] : {std::pair{r.xStart(), 'x'}, std::pair{r.xEnd(), 'x'},
                             std::pair{r.yStart(), 'y'}, std::pair{r.yEnd(), 'y'}}) {
        if (b.code != 0) bounds.push_back(boundText(b, letter));
    }
    ExampleResult result;
    result.text = "draws " + utf8(parsed.equation) + " where " + join(bounds, " and ");
    // An example without a bound shows nothing about restrictions, so it counts as failed.
    result.failed = bounds.empty();
    return result;
}

// The name is a string and not a character because Θ takes two bytes in UTF-8.
std::string pointText(std::string_view name, double value) {
    return std::string(name) + "=" + displayText(value);
}

// "y=x^3; slope 2" or "y=x^2; area 0,3": the slope at one x, or the signed area between two.
ExampleResult workGraphMeasure(std::string_view example) {
    const ModeSettings settings;
    const EvalContext ctx{settings, nullptr};
    const std::size_t semicolon = example.find(';');
    const ParsedEntry parsed = ParseRestriction(cp(example.substr(0, semicolon)));
    // Without the test a missing semicolon would go wrong quietly: npos + 1 wraps round to 0, and
    // the whole example would be taken for the question. An empty question ends in the failure
    // branch below.
    const std::string_view ask =
        semicolon == std::string_view::npos ? "" : trimmed(example.substr(semicolon + 1));
    Curve curve;
    curve.kind = KindOf(parsed.equation);
    curve.text = parsed.equation;
    // Cuts the first two characters, the "y=", so these examples have to be y= curves; substr
    // throws when the text is shorter than two characters.
    curve.body = PrepareEquation(parsed.equation.substr(2)).text;
    curve.restriction = parsed.restriction;
    ExampleResult result;
    if (ask.starts_with("slope ")) {
        const double x = leadingNumber(ask.substr(6));
        CurvePoint point;
        // The slope is asked for only when the curve has a point at x, since that call fills the
        // point the slope needs. Otherwise a default Slope supplies the wording. For "y=x^3; slope
        // 2" the slope is 3*2² = 12.
        const bool on = CurvePointAt(curve, x, ctx, point);
        const Slope slope = on ? SlopeAt(curve, point, ctx) : Slope{};
        // "undefined" and "vertical" are the tool's answers, not failures of the example.
        result.text = "slope at " + pointText("x", x) + ": " + SlopeText(slope);
    } else if (ask.starts_with("area ")) {
        const std::string_view bounds = ask.substr(5);
        const std::size_t comma = bounds.find(',');
        const double from = leadingNumber(bounds.substr(0, comma));
        // A missing comma makes the second bound 0. The bounds are passed on in the order written,
        // as the area is signed: "y=x^2; area 0,3" is 27/3 = 9.
        const double to =
            comma == std::string_view::npos ? 0.0 : leadingNumber(bounds.substr(comma + 1));
        const Area area = SignedArea(curve, from, to, ctx);
        result.text = "area from " + pointText("x", from) + " to " + pointText("x", to) + ": " +
                      AreaText(area);
    } else {
        result.text = "(no slope or area asked for)";
        result.failed = true;
    }
    return result;
}

// Shows how a line is classified and works out one sample of it at a fixed value: 2 for x, y and
// t, 90 for Θ, and y=0 for an implicit equation. A restriction is cut off and not applied to the
// sample. Each case leaves its outcome in the one evaluation tested at the end.
ExampleResult workGraphKind(std::string_view example) {
    const ModeSettings settings;
    const EvalContext ctx{settings, nullptr};
    const std::string entry = cp(example);
    const ParsedEntry parsed = ParseRestriction(entry);
    ExampleResult result;
    Evaluation e;
    // The reference shows a parametric line as it reads with parametric curves chosen.
    switch (KindOf(parsed.equation, true)) {
        case EntryKind::YOfX:
            // The first two characters, "y=", are dropped so that only the right side is
            // evaluated; the x= and r= cases do the same.
            e = EvaluateSubstituted(PrepareEquation(parsed.equation.substr(2)).text, 'x', 2, ctx);
            result.text = "y of x; at " + pointText("x", 2) + ": " + pointText("y", e.value);
            break;
        case EntryKind::XOfY:
            e = EvaluateSubstituted(PrepareEquation(parsed.equation.substr(2)).text, 'y', 2, ctx);
            result.text = "x of y; at " + pointText("y", 2) + ": " + pointText("x", e.value);
            break;
        case EntryKind::Polar:
            // At 90, "r=Θ/90" gives r=1.
            e = EvaluateSubstituted(PrepareEquation(parsed.equation.substr(2)).text, glyph::Theta,
                                    90, ctx);
            result.text =
                "polar, r of Θ; at " + pointText("Θ", 90) + ": " + pointText("r", e.value);
            break;
        case EntryKind::Parametric: {
            // Dereferenced without a test below, so this relies on a line being classed as
            // parametric only when it can be split into its two parts.
            const std::optional<ParametricParts> parts = SplitParametric(parsed.equation);
            // Both bodies are evaluated with Θ as the variable, though the line is written in t.
            // "x=t^2; y=t^3" at t=2 gives x=4 and y=8.
            const Evaluation ex =
                EvaluateSubstituted(ParametricBody(parts->x), glyph::Theta, 2, ctx);
            e = EvaluateSubstituted(ParametricBody(parts->y), glyph::Theta, 2, ctx);
            // Only y's evaluation is tested at the end, so an error in x is copied into it; either
            // half failing fails the example.
            if (ex.error != CalcError::None) e.error = ex.error;
            result.text = "parametric, x and y of t; at " + pointText("t", 2) + ": " +
                          pointText("x", ex.value) + "  " + pointText("y", e.value);
            break;
        }
        case EntryKind::Implicit: {
            // As the plot does for one sample: y put in, x searched for within the window.
            const std::string body = PrepareEquation(parsed.equation).text;
            QuietHost host;
            double guess = 0;
            // The limits are those of the standard window. With y=0, "y^2=x+1" becomes 0^2=x+1,
            // and the x found is -1.
            const SolveResult found = solveForPlot(SubstituteValue(body, 'y', "0"), guess, -10, 10,
                                                   ctx, static_cast<SolverHost&>(host));
            e.error = found.error;
            result.text = "implicit, x found for each y; at " + pointText("y", 0) + ": " +
                          pointText("x", found.answer.value_or(0));
            break;
        }
    }
    result.failed = e.error != CalcError::None;
    return result;
}

// Four significant digits: 0.123456 becomes 0.1235. The longest results, such as -1.235e-308, take
// 11 characters, well within the buffer.
std::string shortNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

// Takes no example, because it describes the state a new range and new settings start in. Reading
// the window, the ticks and the accuracy from those defaults keeps the text right when a default
// changes.
ExampleResult workGraphRange() {
    const PlotRange range;
    const GraphBounds w = range.GetGraphRange();
    const ModeSettings settings;
    const SampleSteps steps = ComputeSampleSteps(range.scale(), settings.graphAcc);
    // The tick spacing and the Θ range come from the table of standard box texts, by the box's
    // index, and not from the range object.
    const auto standard = [](RangeBox box) {
        return std::string(kStandardRangeTexts[boxIndex(box)]);
    };
    ExampleResult result;
    result.text = "x from " + displayText(w.xMin) + " to " + displayText(w.xMax) + ", y from " +
                  displayText(w.yMin) + " to " + displayText(w.yMax) + ", ticks every " +
                  standard(RangeBox::xScl) + ", Θ from " + standard(RangeBox::tMin) + " to " +
                  standard(RangeBox::tMax) + " by " + standard(RangeBox::tStep) + "; accuracy " +
                  settings.graphAcc + " samples every " + shortNumber(steps.dx) + " in x";
    return result;
}

// Code points of UTF-8 text.
std::size_t width(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so "√2" is four
        // bytes but has width 2. Counting bytes would break lines with glyphs too early.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Words wrapped to lines of at most `columns` code points, each line starting with `indent`.
std::string wrapped(std::string_view text, std::size_t columns, std::string_view indent) {
    std::string out;
    std::string line(indent);
    std::size_t used = width(indent);
    for (std::string_view word : split(text, ' ')) {
        // Runs of blanks give empty words; skipping them leaves one blank between words.
        if (word.empty()) continue;
        const std::size_t w = width(word);
        // The first test asks whether the line already holds a word. Without it a word wider than
        // the line would leave a line of bare indent before it; as it is, such a word stands alone
        // and runs over. The 1 is the blank in between: at 70 used of 78 a word of 7 still fits
        // (70+1+7 = 78), and one of 8 starts a new line.
        if (used > width(indent) && used + 1 + w > columns) {
            out += line + "\n";
            line = std::string(indent);
            used = width(indent);
        }
        if (used > width(indent)) {
            line += ' ';
            ++used;
        }
        line += word;
        used += w;
    }
    // The last line is still pending when the words run out. An empty text gives the indent and a
    // line break.
    return out + line + "\n";
}

// UTF-8 text for roff: the glyphs by their groff names, and every "-" and "\" escaped.
std::string roffEscaped(std::string_view text) {
    // The names go straight into the output and are not scanned again, so their own backslashes
    // are not escaped. The dots of "…" get a leading \& of no width, which keeps roff from reading
    // them as a request at the start of a line.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kGlyphs{{
        {"√", "\\(sr"},
        {"²", "\\(S2"},
        {"±", "\\(+-"},
        {"π", "\\(*p"},
        {"≤", "\\(<="},
        {"≥", "\\(>="},
        {"Θ", "\\(*H"},
        {"×", "\\(mu"},
        {"⏎", "\\[u23CE]"},
        {"→", "\\(->"},
        {"…", "\\&..."},
    }};
    // Only the start of the whole text is guarded against a control character, so a caller passes
    // one output line at a time. The example "'first try" is such a case and comes out with \&
    // before its apostrophe.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [glyph, name] : kGlyphs) {
            if (text.substr(i).starts_with(glyph)) {
                out += name;
                // Steps over all bytes of the glyph, three for √; stepping by one would copy the
                // rest of it as stray bytes.
                i += glyph.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        if (text[i] == '-') {
            out += "\\-";
        } else if (text[i] == '\\') {
            out += "\\e";
        } else {
            out += text[i];
        }
        ++i;
    }
    // A line may not start with a control character.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::span<const Topic> topics() {
    return kTopics;
}

// The views point into the topic's own text. "50+5%|200*5%" gives two examples.
std::vector<std::string_view> examplesOf(const Topic& topic) {
    return split(topic.examples, '|');
}

// Hands the example to the function that knows its syntax. The two calculator kinds share one
// function and differ in whether the passes are shown; the graph range kind ignores the example's
// text.
ExampleResult workExample(ExampleKind kind, std::string_view example) {
    switch (kind) {
        case Calculator:
            return workCalculator(example, false);
        case CalculatorWork:
            return workCalculator(example, true);
        case SolverPage:
            return workSolverPage(example);
        case GraphList:
            return workGraphList(example);
        case Restriction:
            return workRestriction(example);
        case GraphKind:
            return workGraphKind(example);
        case GraphRange:
            return workGraphRange();
        case GraphColours:
            return workGraphColours(example);
        case GraphMeasure:
            return workGraphMeasure(example);
    }
    // Reached only by a value that has no case above; it gives a default result.
    return {};
}

// Puts an example of several lines on one line, with the Enter sign where each line was entered:
// "6*7\n*2" reads "6*7  ⏎  *2". Both layouts rely on this to give an example a single output line.
std::string exampleInput(std::string_view example) {
    return join(
        [&] {
            std::vector<std::string> lines;
            for (std::string_view line : split(example, '\n'))
                lines.emplace_back(line);
            return lines;
        }(),
        "  ⏎  ");
}

// Every word of the filter has to occur somewhere in the topic, in any order and also inside
// longer words. An empty filter matches every topic.
bool topicMatches(const Topic& topic, std::string_view filter) {
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) {
            // Changes A to Z alone. The bytes of UTF-8 glyphs lie outside that range and stay
            // whole, but a capital and a small Greek letter do not match each other.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    };
    // The line breaks keep a word from matching across the end of one field and the start of the
    // next.
    const std::string haystack =
        lower(topic.title) + "\n" + lower(topic.text) + "\n" + lower(topic.examples);
    for (std::string_view word : split(filter, ' ')) {
        if (!word.empty() && haystack.find(lower(word)) == std::string::npos) return false;
    }
    return true;
}

// Works every example out anew on each call. A failed example is not marked, since its text
// already carries the message in parentheses.
std::string referenceText() {
    std::string out;
    for (const Topic& topic : kTopics) {
        out += topic.title;
        out += "\n";
        // Only the description is wrapped, to 78 columns with the indent included; an example
        // stays on one line however long it is.
        out += wrapped(topic.text, 78, "  ");
        for (std::string_view example : examplesOf(topic)) {
            out += "    " + exampleInput(example) + "   →   " +
                   workExample(topic.kind, example).text + "\n";
        }
        out += "\n";
    }
    return out;
}

// Gives the same topics and results as the plain text, as sections to be placed inside a manual
// page.
std::string referenceRoff() {
    std::string out;
    for (const Topic& topic : kTopics) {
        out += ".SS " + roffEscaped(topic.title) + "\n";
        // Not wrapped, because roff fills the paragraph itself.
        out += roffEscaped(topic.text) + "\n";
        // .nf turns filling off so that the examples keep one line each; .RS indents them.
        out += ".PP\n.RS\n.nf\n";
        for (std::string_view example : examplesOf(topic)) {
            // Input, arrow and result are joined before escaping, so the guard against a control
            // character is applied once, at the true start of the line.
            out += roffEscaped(exampleInput(example) + "   →   " +
                               workExample(topic.kind, example).text) +
                   "\n";
        }
        // Undoes filling and indent for each topic; otherwise the next description would be set
        // unfilled and further in.
        out += ".fi\n.RE\n";
    }
    return out;
}

}  // namespace curv::notation
