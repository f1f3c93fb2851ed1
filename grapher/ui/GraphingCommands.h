#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/ui/GraphPageHost.h"

class QPrinter;

namespace curv::ui {

class GraphExplorer;
class GraphRange;
class GraphWindow;

// The graphing page's command row: "function" (back to the equation list), "range", "print" and
// "graph" (show the picture, plotting first when the picture is out of date or already shown);
// "mode" is handled by the window. Owns the range model, the graph picture and the range dialog.
class GraphingCommands : public QObject {
    Q_OBJECT
public:
    enum Pad { Function = 0, Mode = 1, Range = 3, Print = 6, Graph = 7 };

    static constexpr std::string_view kGraphing = "Graphing (ESC to abort), please wait...";
    static constexpr std::string_view kPrinting = "Printing graph (ESC to abort), please wait...";
    static constexpr std::string_view kSaving = "Saving graph (ESC to abort), please wait...";
    static constexpr std::string_view kCopying = "Copying graph (ESC to abort), please wait...";
    static constexpr std::string_view kNothingToGraph = "Nothing to graph";
    static constexpr std::string_view kNothingToPrint = "Nothing to print";
    static constexpr std::string_view kNothingToCopy = "Nothing to copy";
    static constexpr std::string_view kCopied = "Graph copied to the clipboard";
    static inline const QString kCouldNotPrint = QStringLiteral("Could not print, check printer");

    // What a picture is drawn from. The picture on screen keeps the one it was drawn with, so a
    // print, an export or a copy shows exactly that picture, whatever has changed since.
    struct Picture {
        std::string text;          // the graphing text (code page 437)
        PlotRange range;           // window, tick spacings and Θ range
        ModeSettings settings;     // accuracy, lines or dots, axes, labels, angle unit
        QSize pixels;              // the picture's size on screen
        bool fromPageList = true;  // the graphing page's own list, not the solver page's line
    };

    explicit GraphingCommands(GraphPageHost& host, QObject* parent = nullptr);
    ~GraphingCommands() override;

    GraphRangeModel& rangeModel() { return range_; }
    // The picture; the window places it in the page (it takes the widget over).
    GraphWindow* graphWindow() { return window_.data(); }
    GraphRange& rangeDialog();  // created hidden on first need
    bool hasRangeDialog() const { return dialog_ != nullptr; }

    // True when the picture no longer matches the equation list, the range boxes or the
    // graphing settings (accuracy, lines or dots, axes, labels, trigonometry, equation accuracy):
    // the host's one mark, which a change of a range box sets.
    bool graphDirty() const;
    void setGraphDirty(bool dirty);

    // The printer a print command uses; by default the system's default printer (nothing when
    // there is none). Tests put a PDF printer here.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(PrinterFactory factory) { printerFactory_ = std::move(factory); }
    // How the one message box of the page is shown; by default a warning box with OK.
    void setMessageBox(std::function<void(const QString&)> show) { messageBox_ = std::move(show); }

    // Shows the picture and plots the text at once (the solver page's graph command uses it
    // with "y=" and its equation).
    GraphOutcome plotOnScreen(std::string_view GraphEqn);
    // What made the picture now on screen; nothing before the first plot.
    const std::optional<Picture>& shownPicture() const { return shown_; }
    // What print, export and copy draw: the picture on screen while it is on view or still
    // what "graph" would show; otherwise the page's list as "graph" would plot it now.
    Picture pictureToReproduce() const;
    // Exploring the picture: zoom, pan, trace, points of interest, every implicit branch.
    GraphExplorer& explorer() { return *explorer_; }
    GraphPageHost& pageHost() { return host_; }
    // A plot, print or export of this page is under way.
    bool plotting() const { return running_; }
    // Plots the page's text again (after a change of view).
    void replot() { plotOnScreen(host_.graphText()); }

    // Writes the picture to a file (.png, .svg or .pdf) at twice its size on screen, text and
    // lines scaled alike; the status line tells the outcome.
    bool saveGraphAs(const QString& fileName);
    // Puts the picture on the clipboard: the image as on screen and an SVG drawing of it.
    bool copyGraph();

public slots:
    void clickGraphPad(int index);
    void showFunction();
    void showRange();
    void printGraph();
    void showGraph();
    void askSaveGraph();  // the file dialog of "Save graph as…"

private:
    std::unique_ptr<QPrinter> defaultPrinter() const;
    GraphOutcome plot(std::string_view GraphEqn, bool fromPageList);
    Picture pageListPicture() const;
    bool reproducesShownPicture() const;

    GraphPageHost& host_;
    GraphRangeModel range_;
    QPointer<GraphWindow> window_;  // deleted here only while no window has taken it
    GraphRange* dialog_ = nullptr;
    GraphExplorer* explorer_ = nullptr;
    std::optional<Picture> shown_;
    bool running_ = false;  // a plot, print or export of this page is under way
    PrinterFactory printerFactory_;
    std::function<void(const QString&)> messageBox_;
};

}  // namespace curv::ui
