// curvimetry-cli plot: the graphing page's text from standard input, plotted into a file by the
// same plot routine as the window.

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "cli/PlotMeasures.h"
#include "cli/PlotTable.h"
#include "engine/Cp437.h"
#include "engine/Limits.h"
#include "grapher/Curves.h"
#include "grapher/EqualScale.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/Picture.h"
#include "grapher/PictureLimits.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"
#include "grapher/ValueTable.h"

#ifdef CURVIMETRY_PLOT_IMAGES
#include "cli/PictureModule.h"
#endif

namespace curv::cli {

namespace {

// Runs the plot command from its arguments to an exit status. runPlot parses and checks the
// options, reads the equations from standard input, and gathers both in one Picture that the later
// steps share. That Picture is then drawn into a recording, or through the picture module, and can
// afterwards be measured as a table, points, slopes or integrals. The helpers report their own
// errors and return an exit status, and the first one that is not 0 ends the command. Measures
// need the curves sampled by a plot: a recording leaves them behind, otherwise sampleCurves plots
// again for them. The interrupt flag is handed down throughout, and decides between the
// interrupted status and an ordinary failure.
constexpr const char* kUsage =
    "Usage: curvimetry-cli plot [options] --out FILE < equations\n"
    "       curvimetry-cli plot [options] --points [--out FILE] < equations\n"
    "       curvimetry-cli plot [options] --table FROM,TO,STEP [--out FILE] < equations\n"
    "       curvimetry-cli plot [options] --slope X | --integral A,B [--out FILE] < equations\n"
    "\n"
    "Reads the graphing page's text from standard input (UTF-8, one equation a line: y=, x=,\n"
    "r= in \xCE\x98, or an implicit equation in x and y; a restriction may follow a comma;\n"
    "' starts a comment; a line END ends the list) and writes the graph to FILE.\n"
    "\n"
    "Options:\n"
    "  --out FILE              where the graph goes; its ending chooses the form:\n"
    "                          .png, .svg, .pdf  the picture\n"
    "                          .txt              the drawing operations, one a line\n"
    "                          -                 the drawing operations on standard output\n"
    "  --range XMIN,XMAX,YMIN,YMAX   graph window (default -10,10,-10,10)\n"
    "  --scale XSCL,YSCL       spacing of the axis ticks (default 1,1)\n"
    "  --theta MIN,MAX,STEP    \xCE\x98 range of polar equations in degrees (default 0,360,1);\n"
    "                          a step of 0 is refused; t of --parametric curves runs over\n"
    "                          it too\n"
    "  --graph-acc TEXT        graphing accuracy 1-100 (default 55)\n"
    "  --eqn-acc TEXT          equation accuracy 1-100 for implicit equations (default 75)\n"
    "  --dots                  graph dots instead of lines\n"
    "  --no-axes               leave out the x and y axes\n"
    "  --labels                number the axis ticks\n"
    "  --radian                radian trigonometry (polar angles stay in degrees)\n"
    "  --size WIDTHxHEIGHT     pixels of a .png (nominal size of a .svg); default 882x534,\n"
    "                          at most 4096x4096 in all\n"
    "  --implicit rows|all     implicit equations: one root a row from the last (default),\n"
    "                          or every branch inside the window\n"
    "  --parametric            read a line x=F(t); y=G(t) as a parametric curve, t over the\n"
    "                          \xCE\x98 range in the angle unit of the mode (without it the\n"
    "                          line is an x= curve)\n"
    "  --colours               each equation line in its own colour (both curves of a\n"
    "                          \xC2\xB1 line in one), from a palette for colour-blind readers\n"
    "  --legend                with --colours: name each colour's equation in a corner\n"
    "  --grid                  light lines at the tick spacings, under the curves\n"
    "  --equal-scale           widen the x or the y range about its centre so that a unit\n"
    "                          is as long across as down on a picture of --size\n"
    "  --faithful              draw every pixel a curve passes through and only those,\n"
    "                          proved with interval arithmetic; pixels that could not be\n"
    "                          decided are tinted light red\n"
    "  --points                print the points of interest of the y= and x= curves, one a\n"
    "                          line: KIND EQUATION X Y (root, minimum, maximum,\n"
    "                          inflection, or intersection with EQUATION as N,M);\n"
    "                          --out may then be left out\n"
    "  --table FROM,TO,STEP    print the values of the y= curves as CSV: a header x,EQUATION...\n"
    "                          then a row for each x = FROM + k*STEP up to TO, an empty cell\n"
    "                          where a curve has no value (at most 100000 rows); --out may\n"
    "                          then be left out\n"
    "  --slope X               print the slope of each y= curve at X, one a line:\n"
    "                          slope EQUATION X Y DYDX (undefined where there is none,\n"
    "                          vertical where the tangent stands upright)\n"
    "  --integral A,B          print the signed integral of each y= curve from A to B,\n"
    "                          one a line: integral EQUATION A B VALUE (undefined where it\n"
    "                          does not converge, and the exit status is then 1)\n"
    "  --derivative            draw the derivative of each y= curve into the graph too\n"
    "  --help                  this text\n"
    "\n"
    "Drawing operations (.txt), in user units with y growing downward (y is drawn at -y):\n"
    "  Scale LEFT TOP WIDTH HEIGHT   user scale set\n"
    "  Cls                           picture cleared\n"
    "  Font \"NAME\" POINTS            font of later Print output\n"
    "  Line X1 Y1 X2 Y2 #RRGGBB      segment\n"
    "  LineTo X Y #RRGGBB            segment from the current position\n"
    "  PSet X Y #RRGGBB              one point\n"
    "  Box X1 Y1 X2 Y2 #RRGGBB       filled box (--faithful: one run of pixels)\n"
    "  Move X Y                      current position moved without drawing\n"
    "  Print TEXT                    text at the current position\n"
    "\n"
    "A plot that ends early (see the manual page) is written as far as it got, with\n"
    "its status text on standard error. Ctrl-C stops a plot as the window's Stop does.\n"
    "\n"
    "Exit status: 0 graph written, 1 the graph could not be made or written or an\n"
    "integral did not converge, 2 usage error, 130 stopped by Ctrl-C.\n";

// Returns the status as well as printing, so that a caller can end the command with a single
// return statement. It is also handed to parseOrExit, which gives the parser's complaints the same
// form.
int usageError(std::string_view message) {
    std::cerr << "curvimetry-cli plot: " << visibleText(message) << "\n"
              << "Try 'curvimetry-cli plot --help'.\n";
    return 2;
}

// Accepts text only when the whole of it is one finite number; nothing is skipped or trimmed, so a
// stray space is an error. List items, --slope and both halves of --size go through here.
std::optional<double> parseNumber(std::string_view text) {
    // from_chars takes a minus sign but no plus sign, so a leading plus is dropped first. A lone
    // "+" is then empty and refused by the next line.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three separate refusals: no number or one out of range (1e999), text left over after the
    // number ("12abc" stops at the a), and the words inf and nan, which from_chars does read as
    // numbers.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "a,b,c" into exactly `count` numbers.
std::optional<std::vector<double>> parseList(std::string_view text, std::size_t count) {
    std::vector<double> out;
    std::size_t start = 0;
    while (true) {
        // For "0,360,1" the commas are at 1 and 5, so the parts are "0", "360" and "1"; the third
        // search finds no comma and ends the loop. An empty part, as in "1,,2" or after a final
        // comma, fails in parseNumber and refuses the whole list.
        const std::size_t comma = text.find(',', start);
        const std::string_view part = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::optional<double> value = parseNumber(part);
        if (!value) return std::nullopt;
        out.push_back(*value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // The count is compared only at the end, so too few and too many numbers are refused alike.
    // Callers rely on this when they index the result without checking its size.
    if (out.size() != count) return std::nullopt;
    return out;
}

// Standard input as the page holds it: lines joined by CR LF, without a final line ending. It is
// read with the text box's limit, so input too long for the page is refused as soon as it is seen
// to be, without holding more of it than the page could.
struct GraphInput {
    std::optional<std::string> text;  // code page 437; empty when refused
    int status = 0;                   // the exit status when refused
};

// Reads to the end of input, converting line by line. The result holds either text with status 0
// or no text with the status to exit with; refusals have already been reported, while an interrupt
// is passed on without a message.
GraphInput readGraphText(const std::atomic<bool>& interrupt) {
    const auto refuse = [](const std::string& problem) {
        std::cerr << "curvimetry-cli plot: " << visibleText(problem) << "\n";
        return GraphInput{std::nullopt, 1};
    };
    // Prepared before the loop because two checks share it: a single line the reader finds too
    // long, and the joined text growing past the limit.
    const std::string tooLong =
        "the input is longer than " + std::to_string(kMaxTextLength) + " characters";
    LineReader reader(0, kMaxLineBytes, interrupt);
    std::string joined;
    std::string line;
    for (std::size_t number = 1;; ++number) {
        switch (reader.next(line)) {
            case LineReader::Result::Line:
                // Leaves the switch, not the loop: the line just read is handled below.
                break;
            case LineReader::Result::TooLong:
                return refuse(tooLong);
            case LineReader::Result::End:
                return {std::move(joined), 0};
            case LineReader::Result::Interrupted:
                return {std::nullopt, kInterruptedStatus};
            case LineReader::Result::Failed:
                return refuse("could not read standard input");
        }
        // A carriage return left from a CR LF input is removed first, or the joining below would
        // double it. Conversion is done per line so that a character the page cannot hold is
        // reported with its line number, counted from 1.
        const LineText text = toExpressionText(withoutTrailingCr(line));
        if (!text.text) return refuse("line " + std::to_string(number) + ": " + text.problem);
        // The separator goes before each line but the first, which is why no line ending is left
        // at the end. The test uses the line number rather than an empty `joined`, so a blank
        // first line is kept: "", "y=x" becomes CR LF followed by y=x.
        if (number > 1) joined += "\r\n";
        joined += *text.text;
        // The two characters of each line break count towards the limit too: "y=x" and "y=2" make
        // 3 + 2 + 3 = 8. Testing after each line means at most one line beyond the limit is ever
        // held.
        if (joined.size() > kMaxTextLength) return refuse(tooLong);
    }
}

// What the command line asks for beyond the calculator's mode settings and the graph range, which
// runPlot keeps in variables of their own. An optional without a value means that its option was
// not given.
struct PlotOptions {
    // Empty when --out was not given, and then nothing is drawn to a file; "-" stands for standard
    // output.
    std::string out;
    bool points = false;
    std::optional<TableRows> table;
    std::optional<double> slopeAt;
    std::optional<std::vector<double>> integral;  // from, to
    bool derivative = false;
    bool allImplicitBranches = false;
    bool parametricCurves = false;
    bool equalScale = false;
    PictureLooks looks;
    bool faithful = false;
    // The default size is also written out in the help text, so the two have to change together.
    int width = 882;
    int height = 534;
};

// Compares without regard to case in `text` only: "Plot.PNG" matches ".png", but a suffix
// containing capitals could never match. Callers must pass it in lower case.
bool endsWith(std::string_view text, std::string_view suffix) {
    // Without this test the index below would wrap round for a text shorter than the suffix, such
    // as "-" against ".txt".
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = text[text.size() - suffix.size() + i];
        // tolower is undefined for negative values, which a plain char can have for bytes of a
        // UTF-8 file name; hence the cast.
        if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
    }
    return true;
}

// The status line of a plot that ended early, or why there is no graph; the exit status.
int reportOutcome(GraphOutcome outcome, const QuietHost& host, const std::atomic<bool>& interrupt) {
    switch (outcome) {
        case GraphOutcome::Aborted:
        case GraphOutcome::DeviceFailed:
            std::cerr << "curvimetry-cli plot: " << cp437::toUtf8(host.status()) << "\n";
            // A plot can also be aborted without Ctrl-C, so the flag, not the outcome, chooses the
            // exit status.
            return interrupt.load() ? kInterruptedStatus : 1;
        case GraphOutcome::Incomplete:
            std::cerr << "curvimetry-cli plot: " << cp437::toUtf8(host.status()) << "\n";
            // A plot that ended early still counts as success: its status text is shown, but the
            // caller goes on to write what was drawn.
            return 0;
        case GraphOutcome::Nothing:
        case GraphOutcome::Done:
            return 0;
    }
    // Reached only with a value outside the cases above. Leaving out a default label lets the
    // compiler warn when an outcome is added and not handled here.
    return 0;
}

// Writes the drawing operations of the picture; the curves it sampled go to `curves`.
int writeRecording(const std::string& out, const Picture& picture,
                   const std::atomic<bool>& interrupt, CurveListener& curves) {
    RecordingSurface surface;
    QuietHost host(interrupt);
    const GraphOutcome outcome =
        DrawPicture(OutputDevice::Screen, picture, surface, host, DrawExtras{.curves = &curves});
    const int status = reportOutcome(outcome, host, interrupt);
    // Returns before the output is opened, so an existing file of that name keeps its contents
    // when the plot fails. The status is not 0 for either outcome, which also stops runPlot from
    // going on to the measures.
    if (outcome == GraphOutcome::Aborted || outcome == GraphOutcome::DeviceFailed) return status;

    // One line at a time, so the text of the recording is never held whole.
    const auto writeOps = [&surface](std::ostream& to) {
        for (const RecordingSurface::Op& op : surface.ops())
            to << cp437::toUtf8(surface.lineOf(op)) << '\n';
    };
    if (out == "-") {
        // Cleared so that an error left by earlier work is not given as the reason for a failed
        // write.
        errno = 0;
        writeOps(std::cout);
        // Buffered text may fail only when it is really written, so the flush has to come before
        // the test of the stream.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "curvimetry-cli plot: could not write to standard output"
                      << becauseOf(errno) << "\n";
            return 1;
        }
        return status;
    }
    // Opening a FIFO waits for a reader; Ctrl-C breaks that off.
    errno = 0;
    // The result of opening is not tested here. A stream that failed to open ignores the writes
    // and stays failed, so the one test after close covers opening, writing and the final flush.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    writeOps(file);
    file.close();
    if (!file) {
        // Saved at once, since the calls that build the message may change errno.
        const int why = errno;
        // An open broken off by Ctrl-C also leaves the stream failed; it is reported as an
        // interruption, not as a write error.
        if (interrupt.load()) return kInterruptedStatus;
        std::cerr << "curvimetry-cli plot: could not write " << visibleText(out) << becauseOf(why)
                  << "\n";
        return 1;
    }
    return status;
}

// The curves the plot sampled; without them, the picture is plotted for its samples alone. An
// exit status when that ends the command.
std::optional<int> sampleCurves(const Picture& picture, std::optional<std::vector<Curve>>& sampled,
                                const std::atomic<bool>& interrupt) {
    // A recording has already left its curves here, so the same graph is not plotted twice. The
    // picture module hands back no curves, so after a .png, .svg or .pdf, or with no --out at all,
    // the plot below is needed.
    if (sampled) return std::nullopt;
    QuietHost host(interrupt);
    RecordingSurface::Options quiet;
    // Only the curves passed to the collector matter, so the drawing operations are not stored.
    quiet.keepOps = false;
    RecordingSurface surface(quiet);
    CurveCollector collector;
    const GraphOutcome outcome =
        DrawPicture(OutputDevice::Screen, picture, surface, host, DrawExtras{.curves = &collector});
    if (outcome == GraphOutcome::Aborted) return reportOutcome(outcome, host, interrupt);
    // Called for its message alone; the status it returns is 0, and the curves sampled so far are
    // still used.
    if (outcome == GraphOutcome::Incomplete) reportOutcome(outcome, host, interrupt);
    // From here `sampled` holds a value, even if that is an empty list. runPlot depends on this
    // when it dereferences it after a return without a status.
    sampled = collector.take();
    return std::nullopt;
}

// The points of interest, one a line, found on the curves the plot sampled and refined as the
// window refines them.
int writePoints(const Picture& picture, const std::vector<Curve>& curves,
                const std::atomic<bool>& interrupt) {
    QuietHost host(interrupt);
    if (interrupt.load()) return kInterruptedStatus;
    const GraphBounds w = picture.range.GetGraphRange();
    const EvalContext eval{picture.settings};
    // Caps the work of the search. If the search has to stop short, the reason comes back in
    // `incomplete` and is printed after the points that were found.
    EvaluationBudget budget{kPictureEvaluations};
    std::string incomplete;
    const std::vector<PointOfInterest> points =
        FindPointsOfInterest(curves, ViewBox{w.xMin, w.xMax, w.yMin, w.yMax}, eval,
                             &static_cast<GraphHost&>(host), &budget, &incomplete);
    // Checked before anything is printed, so an interrupted search gives no partial list that
    // could be taken for a full one.
    if (interrupt.load()) return kInterruptedStatus;
    errno = 0;
    for (const PointOfInterest& p : points) {
        std::cout << PointLine(p) << "\n";
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "curvimetry-cli plot: could not write to standard output" << becauseOf(errno)
                  << "\n";
        return 1;
    }
    // Goes to standard error after the flush, which keeps the list itself clean for a program
    // reading it; the exit status stays 0.
    if (!incomplete.empty()) std::cerr << "curvimetry-cli plot: " << incomplete << "\n";
    return 0;
}

// The lines of a measure on standard output and its notes on standard error; 1 when some curve
// has no value and that fails the command.
int writeMeasure(const MeasureLines& measure, bool undefinedFails) {
    for (const std::string& note : measure.notes)
        std::cerr << "curvimetry-cli plot: " << note << "\n";
    errno = 0;
    for (const std::string& line : measure.lines)
        std::cout << line << "\n";
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "curvimetry-cli plot: could not write to standard output" << becauseOf(errno)
                  << "\n";
        return 1;
    }
    // The lines have been printed by now, including those marked undefined, so the status adds to
    // the output and does not replace it. runPlot passes false for slopes and true for integrals:
    // a missing slope is an answer, an integral that does not converge is a failure.
    return undefinedFails && measure.undefined ? 1 : 0;
}

#ifdef CURVIMETRY_PLOT_IMAGES
// The picture is drawn by the picture module, which brings in Qt: only now is it loaded.
int writePicture(const PlotOptions& options, const Picture& picture,
                 const std::atomic<bool>& interrupt) {
    std::string problem;
    // Done before anything else, so a missing module or one of another build is reported without
    // starting a plot.
    const WritePicture write = openPictureModule(problem);
    if (!write) {
        std::cerr << "curvimetry-cli plot: " << visibleText(problem) << "\n";
        return 1;
    }
    QuietHost host(interrupt);
    PictureRequest request;
    // The request only refers to its contents: the file name is a view into `options`, and the
    // picture and host are pointers to objects of this function or its caller. They must all
    // outlive the call to the module.
    request.fileName = options.out;
    request.picture = &picture;
    request.host = &host;
    request.width = options.width;
    request.height = options.height;
    PictureResult result;
    write(request, result);
    // Whether the file was written decides here, not the outcome of the plot. `error` is read only
    // in this case.
    if (!result.written) {
        std::cerr << "curvimetry-cli plot: " << visibleText(result.error) << ": "
                  << visibleText(options.out) << "\n";
        return interrupt.load() ? kInterruptedStatus : 1;
    }
    // The plot ran on this same host, so its status text is still there to be shown for a picture
    // that was written but ended early.
    return reportOutcome(result.outcome, host, interrupt);
}
#endif

}  // namespace

// The order matters: parse, check the combinations, adjust the range, read the input, draw, then
// measure. Everything that is a usage error is found before standard input is touched, so a wrong
// option does not leave the command waiting for equations.
int runPlot(std::span<const std::string_view> args, const std::atomic<bool>& interrupt) {
    PlotOptions options;
    ModeSettings settings;
    GraphRangeModel range;

    // Makes a handler that copies the option's value into the given string without checking it. It
    // keeps a reference, so the string must live as long as the parser; here both are locals of
    // this function.
    const auto store = [](std::string& into) {
        return [&into](std::string_view value) -> Problem {
            into = std::string(value);
            return std::nullopt;
        };
    };
    OptionParser parser;
    parser.flag("--dots", [&] { settings.graphDots = true; })
        .flag("--no-axes", [&] { settings.axesFlag = false; })
        .flag("--labels", [&] { settings.axesLabel = true; })
        .flag("--radian", [&] { settings.radian = true; })
        .value("--out", store(options.out))
        .value("--graph-acc", store(settings.graphAcc))
        .value("--eqn-acc", store(settings.eqnAcc))
        .value("--range",
               [&](std::string_view value) -> Problem {
                   const auto list = parseList(value, 4);
                   if (!list) return "--range needs four numbers: XMIN,XMAX,YMIN,YMAX";
                   const RangeCheck check = range.plotRange().SetGraphRange((*list)[0], (*list)[1],
                                                                            (*list)[2], (*list)[3]);
                   if (!check.applied()) return "--range: " + check.message;
                   return std::nullopt;
               })
        .value("--scale",
               [&](std::string_view value) -> Problem {
                   const auto list = parseList(value, 2);
                   if (!list) return "--scale needs two numbers: XSCL,YSCL";
                   range.plotRange().setXScale(static_cast<float>((*list)[0]));
                   range.plotRange().setYScale(static_cast<float>((*list)[1]));
                   return std::nullopt;
               })
        .value("--theta",
               [&](std::string_view value) -> Problem {
                   const auto list = parseList(value, 3);
                   if (!list) return "--theta needs three numbers: MIN,MAX,STEP";
                   // Compared as a number, so "0.0" and "-0" are refused too.
                   if ((*list)[2] == 0.0) {
                       return "--theta: a step of 0 would sample one angle for ever";
                   }
                   // The boxes hold text read by the leading-number rule: give them its form.
                   range.setText(RangeBox::tMin, numberText((*list)[0]));
                   range.setText(RangeBox::tMax, numberText((*list)[1]));
                   range.setText(RangeBox::tStep, numberText((*list)[2]));
                   return std::nullopt;
               })
        .flag("--points", [&] { options.points = true; })
        .flag("--parametric", [&] { options.parametricCurves = true; })
        .value("--table",
               [&](std::string_view value) -> Problem {
                   const auto list = parseList(value, 3);
                   if (!list) return "--table needs three numbers: FROM,TO,STEP";
                   // The rows are kept only after their own check, so a value in `options.table`
                   // always describes a table that can be printed.
                   const TableRows rows((*list)[0], (*list)[1], (*list)[2]);
                   if (rows.problem() != TableProblem::None) {
                       return "--table: " + TableProblemText(rows.problem());
                   }
                   options.table = rows;
                   return std::nullopt;
               })
        .flag("--colours", [&] { options.looks.colours = true; })
        .flag("--legend", [&] { options.looks.legend = true; })
        .flag("--grid", [&] { options.looks.grid = true; })
        .flag("--equal-scale", [&] { options.equalScale = true; })
        .flag("--derivative", [&] { options.derivative = true; })
        .value("--slope",
               [&](std::string_view value) -> Problem {
                   options.slopeAt = parseNumber(value);
                   if (!options.slopeAt) return "--slope needs a number: X";
                   return std::nullopt;
               })
        .value("--integral",
               [&](std::string_view value) -> Problem {
                   options.integral = parseList(value, 2);
                   if (!options.integral) return "--integral needs two numbers: A,B";
                   return std::nullopt;
               })
        .flag("--faithful", [&] { options.faithful = true; })
        .value("--implicit",
               [&](std::string_view value) -> Problem {
                   if (value != "rows" && value != "all") return "--implicit needs rows or all";
                   // Assigned in both cases, so "rows" given after "all" sets the default back.
                   options.allImplicitBranches = value == "all";
                   return std::nullopt;
               })
        .value("--size", [&](std::string_view value) -> Problem {
            // "882x534" has its x at 3, giving "882" and "534". Without an x the first substr
            // takes the whole text and the height stays empty, so "882" alone is refused.
            const std::size_t x = value.find('x');
            const auto w = parseNumber(value.substr(0, x));
            const auto h =
                x == std::string_view::npos ? std::nullopt : parseNumber(value.substr(x + 1));
            if (!w || !h || *w < 16 || *h < 16 || *w > kMaxPictureSide || *h > kMaxPictureSide ||
                *w != std::floor(*w) || *h != std::floor(*h)) {
                return "--size needs WIDTHxHEIGHT, whole pixels from 16 to 10000";
            }
            // The picture is held whole while it is drawn: 4 bytes a pixel.
            if (*w * *h > static_cast<double>(kMaxPicturePixels)) {
                return "--size: at most " + std::to_string(kMaxPicturePixels) +
                       " pixels in all (4096x4096)";
            }
            options.width = static_cast<int>(*w);
            options.height = static_cast<int>(*h);
            return std::nullopt;
        });
    if (const auto status = parseOrExit(parser, args, kUsage, usageError)) return *status;
    // The optionals are tested for having a value, not for the value itself, so --slope 0 counts
    // as given.
    const bool lists = options.points || options.slopeAt || options.integral;
    // Names one option for the messages below, the first in this order if several were given. It
    // means something only when `lists` is true; with none of them it would still say --integral.
    const char* list = options.points ? "--points" : options.slopeAt ? "--slope" : "--integral";
    if (options.out.empty() && !lists && !options.table) {
        return usageError("--out FILE is required");
    }
    // Points, slopes and integrals may be combined with each other, since their lines begin with a
    // word saying what they are; drawing operations on the same stream would mix with them.
    if (lists && options.out == "-") {
        return usageError(std::string(list) + " and --out - would both write to standard output");
    }
    if (options.table && (lists || options.out == "-")) {
        return usageError(std::string(lists ? list : "--out -") +
                          " and --table would both write to standard output");
    }

    // With no --out both this and `picture` are false, and the drawing step further down is
    // skipped.
    const bool recording = options.out == "-" || endsWith(options.out, ".txt");
    const bool picture = endsWith(options.out, ".png") || endsWith(options.out, ".svg") ||
                         endsWith(options.out, ".pdf");
    if (!options.out.empty() && !recording && !picture) {
        return usageError("--out: the file must end in .png, .svg, .pdf or .txt");
    }
    if (options.looks.legend && !options.looks.colours) {
        return usageError("--legend names the colours of --colours");
    }
    if (options.equalScale) {
        // As the window's command does it: the window widened, the tick spacings kept unless
        // they would give too few or too many ticks.
        PlotRange& plotRange = range.plotRange();
        const GraphBounds w = plotRange.GetGraphRange();
        const ViewState before{ViewBox{w.xMin, w.xMax, w.yMin, w.yMax}, plotRange.XScale(),
                               plotRange.YScale()};
        const auto box = EqualScaleBox(before.box, options.width, options.height);
        if (!box) return usageError("--equal-scale: the window cannot be widened that far");
        // When the window already has equal scales nothing is set, so the tick spacings given by
        // --scale are left exactly as they are.
        if (*box != before.box) {
            const ViewState view = ViewFor(*box, before);
            plotRange.SetGraphRange(view.box.xMin, view.box.xMax, view.box.yMin, view.box.yMax);
            plotRange.setXScale(view.xScale);
            plotRange.setYScale(view.yScale);
        }
    }
#ifndef CURVIMETRY_PLOT_IMAGES
    if (picture) {
        return usageError("this build writes no pictures (built without Qt); use .txt");
    }
#endif

    // Read only now that the options are known to fit together.
    const GraphInput input = readGraphText(interrupt);
    if (!input.text) return input.status;
    const std::string& text = *input.text;

    Picture drawn;
    drawn.text = text;
    // Copied after --equal-scale has had its effect, so the drawing and the measures see the same
    // widened window.
    drawn.range = range.plotRange();
    drawn.settings = settings;
    drawn.options.allImplicitBranches = options.allImplicitBranches;
    drawn.options.parametricCurves = options.parametricCurves;
    drawn.options.looks = options.looks;
    drawn.options.derivativeCurves = options.derivative;
    drawn.options.faithful = options.faithful;
    drawn.width = options.width;
    drawn.height = options.height;
    int status = 0;
    // No value means that no plot has delivered curves yet, which is different from a plot that
    // found none.
    std::optional<std::vector<Curve>> sampled;
    if (recording) {
        CurveCollector collector;
        status = writeRecording(options.out, drawn, interrupt, collector);
        sampled = collector.take();
    } else if (picture) {
#ifdef CURVIMETRY_PLOT_IMAGES
        status = writePicture(options, drawn, interrupt);
#else
        status = 2;
#endif
    }
    // A failed or interrupted drawing ends the command here, so no measures are printed for it.
    if (status != 0) return status;
    // Returning at once loses nothing: --table together with points, slopes or integrals was
    // refused above.
    if (options.table) return writeTable(drawn, *options.table, interrupt);
    if (!lists) return status;
    if (const auto ended = sampleCurves(drawn, sampled, interrupt)) return *ended;
    // Ctrl-C may arrive after the curves were taken, or during a plot that still finished; this
    // stops the command before anything is printed.
    if (interrupt.load()) return kInterruptedStatus;
    if (options.points) status = writePoints(drawn, *sampled, interrupt);
    const EvalContext eval{drawn.settings};
    // Each measure runs only if the one before it succeeded, so a failed write or an interruption
    // is not followed by more output and its status is the one returned.
    if (status == 0 && options.slopeAt) {
        status = writeMeasure(SlopeLines(*sampled, *options.slopeAt, eval), false);
    }
    if (status == 0 && options.integral) {
        const std::vector<double>& bounds = *options.integral;
        status = writeMeasure(IntegralLines(*sampled, bounds[0], bounds[1], eval), true);
    }
    return status;
}

}  // namespace curv::cli
