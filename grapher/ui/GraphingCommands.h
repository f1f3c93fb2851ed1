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
#include <vector>

#include "grapher/Curves.h"
#include "grapher/GraphIt.h"
#include "grapher/GraphRangeModel.h"
#include "grapher/Picture.h"
#include "grapher/ui/GraphPageHost.h"

class QPrinter;

namespace curv::ui {

class GraphExplorer;
class GraphPrintDialog;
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
    // How the print dialog of Ctrl+P and "Print graph…" is shown; by default the standard dialog.
    // Tests choose a printer in it without a modal loop.
    void setPrintDialogRunner(std::function<bool(QPrinter&, QWidget*)> runner);
    // The dialog's printer, kept with its choice for the next print (created on first need).
    GraphPrintDialog& printDialog();
    // How the one message box of the page is shown; by default a warning box with OK.
    void setMessageBox(std::function<void(const QString&)> show) { messageBox_ = std::move(show); }

    // Shows the picture and plots the text at once (the solver page's graph command uses it
    // with "y=" and its equation).
    GraphOutcome plotOnScreen(std::string_view GraphEqn);
    // The picture on screen: what it was drawn from (nothing before the first plot) and the
    // curves the plot sampled on it, which trace and points of interest read.
    const std::optional<Picture>& shownPicture() const { return shown_; }
    const std::vector<Curve>& shownCurves() const { return curves_; }
    // What print, export and copy draw: the picture on screen while it is on view or still
    // what "graph" would show; otherwise the page's list as "graph" would plot it now.
    Picture pictureToReproduce() const;
    // Exploring the picture: zoom, pan, trace, points of interest, every implicit branch.
    GraphExplorer& explorer() { return *explorer_; }
    GraphPageHost& pageHost() { return host_; }
    // A plot, print or export of this page is under way.
    bool plotting() const { return running_; }
    // The picture on screen drawn again with another range or other options (a change of view,
    // the every-branch option), from the same text and settings. The picture being drawn stays
    // off the screen, which goes on showing the last one fitted to the new view, until it is
    // complete; a later redraw asks it to give up (supersede) and it is then dropped. Nothing
    // happens before the first plot. The mark that the graph is out of date is left as it is.
    GraphOutcome redrawShown(const PlotRange& range, const PictureOptions& options,
                             bool smooth = true);
    // Asks the running redraw to give up at its next poll, for a newer one.
    void supersede();
    // How long the last complete plot on screen took, in milliseconds.
    double lastPlotMs() const { return lastPlotMs_; }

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
    // Asks where to print with the print dialog, then prints there as "print" does.
    void printGraphWithDialog();
    void showGraph();
    void askSaveGraph();  // the file dialog of "Save graph as…"

private:
    std::unique_ptr<QPrinter> defaultPrinter() const;
    void printOn(QPrinter& printer, const Picture& picture);
    // A page's "graph": the picture drawn into the picture on screen as it grows.
    GraphOutcome plot(std::string_view GraphEqn, PictureSource source);
    // A picture of the page's text with the range, settings and options it has now.
    Picture pagePicture(std::string_view GraphEqn, PictureSource source) const;
    bool reproducesShownPicture() const;
    // The picture drawn on the kept image, or on a new image that replaces it when complete.
    GraphOutcome drawOnScreen(Picture picture, bool offScreen, bool smooth);

    GraphPageHost& host_;
    GraphRangeModel range_;
    QPointer<GraphWindow> window_;  // deleted here only while no window has taken it
    GraphRange* dialog_ = nullptr;
    GraphExplorer* explorer_ = nullptr;
    std::optional<Picture> shown_;
    std::vector<Curve> curves_;
    bool running_ = false;
    bool superseded_ = false;  // the running redraw gives up for a newer one
    double lastPlotMs_ = 0.0;  // a plot, print or export of this page is under way
    PrinterFactory printerFactory_;
    std::unique_ptr<GraphPrintDialog> printDialog_;
    std::function<void(const QString&)> messageBox_;
};

}  // namespace curv::ui
