/*
 * Turns the graph page's buttons and the window's requests into plots, prints, saved files and
 * clipboard data. Each job starts from a Picture, a self-contained record of text, range,
 * settings, options and size, which DrawPicture renders on a screen, printer or SVG surface. The
 * last picture put on screen is kept in shown_ with its curves in curves_, so redraws and copies
 * can repeat it even after the page has changed. The flag running_ is set around each drawing, and
 * the entry points that would start another one return at once while it is set.
 */
#include "grapher/ui/GraphingCommands.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QPrinterInfo>

#include "grapher/paint/GraphExport.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/PainterSurfaces.h"
#include "grapher/ui/PrintDialog.h"

namespace curv::ui {

namespace {

// A screen of 96 dots an inch: one pixel is 15 twips.
constexpr double kScreenPixelsPerTwip = 96.0 / 1440.0;

// A PDF printer needs only a file name to write to; any other must be reported valid by Qt.
bool printerUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return printer.isValid();
}

}  // namespace

GraphingCommands::GraphingCommands(GraphPageHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    // Any change of the range marks the graph dirty, which makes the next showGraph plot again
    // instead of showing the kept image.
    range_.setChangeListener([this] { setGraphDirty(true); });
    window_ = new GraphWindow(range_.plotRange(), host_.evalContext().settings);
    connect(window_, &GraphWindow::saveRequested, this, &GraphingCommands::askSaveGraph);
    connect(window_, &GraphWindow::printRequested, this, &GraphingCommands::printGraphWithDialog);
    connect(window_, &GraphWindow::copyRequested, this, &GraphingCommands::copyGraph);
    explorer_ = new GraphExplorer(*this, *window_);
    messageBox_ = [this](const QString& text) {
        QMessageBox::warning(host_.dialogParent(), QStringLiteral("Curvimetry"), text,
                             QMessageBox::Ok);
    };
}

GraphingCommands::~GraphingCommands() {
    // The window is created without a parent. Once it has been given one, that parent deletes it,
    // so it is deleted here only while it is still on its own.
    if (window_ && !window_->parent()) delete window_.data();
}

// The dialog is made on first use and then reused, so the connection to the window is made just
// once.
GraphRange& GraphingCommands::rangeDialog() {
    if (!dialog_) {
        dialog_ = new GraphRange(range_, host_.dialogParent());
        // The window's scale moved under a pointer that may rest on the picture.
        connect(dialog_, &GraphRange::rangeApplied, window_, &GraphWindow::refreshPointer);
    }
    return *dialog_;
}

bool GraphingCommands::graphDirty() const {
    return host_.graphDirty();
}

void GraphingCommands::setGraphDirty(bool dirty) {
    host_.setGraphDirty(dirty);
}

void GraphingCommands::clickGraphPad(int index) {
    switch (index) {
        case Function:
            showFunction();
            break;
        case Mode:
            host_.showModeDialog();
            break;
        case Range:
            showRange();
            break;
        case Print:
            printGraph();
            break;
        case Graph:
            showGraph();
            break;
        default:  // trace, eval and math are never shown
            break;
    }
}

void GraphingCommands::showFunction() {
    host_.setKeyPadEnabled(true);
    host_.setGraphShown(false);
}

void GraphingCommands::showRange() {
    GraphRange& dialog = rangeDialog();
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void GraphingCommands::showGraph() {
    host_.setKeyPadEnabled(false);
    // Read before plot, which sets the graph shown itself. Asking for a graph that is already on
    // view therefore counts as a request to plot it again.
    const bool alreadyShown = host_.graphShown();
    // The picture may show the solver page's line: this page's "graph" shows this page's list.
    const bool showsOtherText = shown_ && shown_->source != PictureSource::GraphingPage;
    if (alreadyShown || graphDirty() || showsOtherText) {
        plot(host_.graphText(), PictureSource::GraphingPage);
    } else {
        // The kept image of the last plot, unchanged.
        host_.setGraphShown(true);
    }
}

GraphOutcome GraphingCommands::plotOnScreen(std::string_view GraphEqn) {
    return plot(GraphEqn, PictureSource::SolverPage);
}

// Collects what a fresh plot of this text would use now: the present range, the host's settings
// and the explorer's options. The result is a copy, so later changes to them do not reach a
// picture already made.
Picture GraphingCommands::pagePicture(std::string_view GraphEqn, PictureSource source) const {
    Picture picture;
    picture.text = std::string(GraphEqn);
    picture.range = range_.plotRange();
    picture.settings = host_.evalContext().settings;
    picture.options.allImplicitBranches = explorer_->allImplicitBranches();
    picture.options.parametricCurves = explorer_->parametricCurves();
    picture.options.looks = explorer_->looks();
    picture.options.derivativeCurves = explorer_->derivativeCurves();
    picture.options.faithful = explorer_->faithful();
    picture.source = source;
    picture.width = window_->width();
    picture.height = window_->height();
    return picture;
}

GraphOutcome GraphingCommands::plot(std::string_view GraphEqn, PictureSource source) {
    // A call can arrive while a drawing is still at work; starting a second one would mix up
    // running_, superseded_ and the image.
    if (running_) return GraphOutcome::Nothing;
    // A new picture of a page's text: the roots marked on the last one go with it.
    explorer_->clearRootMarks();
    host_.setKeyPadEnabled(false);
    host_.setGraphShown(true);
    // Cleared before drawing, so a range change that arrives during the plot marks the graph dirty
    // again and is not lost.
    setGraphDirty(false);
    return drawOnScreen(pagePicture(GraphEqn, source), false, true);
}

// Draws the shown picture again with another range and options. Text, settings and source stay
// those of the earlier plot, even if the page or the host's settings have changed since.
GraphOutcome GraphingCommands::redrawShown(const PlotRange& range, const PictureOptions& options,
                                           bool smooth) {
    if (running_ || !shown_) return GraphOutcome::Nothing;
    // A copy is needed: if this drawing is dropped, shown_ must still describe the picture left on
    // the screen.
    Picture picture = *shown_;
    picture.range = range;
    picture.options = options;
    picture.width = window_->width();
    picture.height = window_->height();
    return drawOnScreen(std::move(picture), true, smooth);
}

// Asks the running drawing to stop because a newer view is wanted. It asks once per drawing, and
// drawOnScreen reads the flag when DrawPicture returns. With nothing running it does nothing, so
// no stale mark can drop a later drawing.
void GraphingCommands::supersede() {
    if (!running_ || superseded_) return;
    superseded_ = true;
    host_.requestStop();
}

// Draws a picture and makes it the shown one. With offScreen false it draws straight into the
// window's image, so the plot is seen growing; with offScreen true it works in a separate image
// that replaces the window's only at the end. Except for a superseded redraw, shown_ and curves_
// are replaced whatever the outcome, so a stopped plot still becomes the shown picture.
GraphOutcome GraphingCommands::drawOnScreen(Picture picture, bool offScreen, bool smooth) {
    host_.setStatus(kGraphing);
    if (!offScreen) window_->prepareImage();
    // Read again after prepareImage, so the picture's size is the window's at the moment of
    // drawing.
    picture.width = window_->width();
    picture.height = window_->height();
    GraphOutcome outcome = GraphOutcome::Nothing;
    CurveCollector curves;
    if (picture.text.empty()) {
        // An empty list draws nothing; the picture must not go on showing an earlier plot.
        window_->image().fill(Qt::white);
        window_->setImageView(std::nullopt);
        host_.setStatus(kNothingToGraph);
    } else {
        // A redraw goes into an image of its own while the screen shows the last picture.
        QImage next;
        if (offScreen) {
            next = window_->blankImage();
        } else {
            window_->setImageView(std::nullopt);
        }
        // Surface and swap both depend on this choice: for a redraw the target is the local image,
        // which is moved into the window only after finish has been called.
        QImage& target = offScreen ? next : window_->image();
        ImageSurface surface(
            target,
            [this, offScreen] {
                if (!offScreen) window_->update();
            },
            kScreenPixelsPerTwip);
        surface.setSmooth(smooth);
        running_ = true;
        superseded_ = false;
        QElapsedTimer clock;
        clock.start();
        FaithfulResult faithful;
        outcome = DrawPicture(OutputDevice::Screen, picture, surface, host_,
                              DrawExtras{host_.evalContext().trace, &curves, nullptr, &faithful});
        window_->setFaithfulReadOut(
            !picture.options.faithful ? QString()
            : faithful.undecided == 0
                ? QStringLiteral("Faithful graph: every pixel proved")
                : QStringLiteral("Faithful graph: %1 pixels undecided (tinted)")
                      .arg(faithful.undecided));
        surface.finish();
        running_ = false;
        // Only a redraw can be dropped, since the last picture is then still intact. A direct plot
        // has already overwritten the window's image, so it goes on and is recorded even when
        // superseded.
        const bool dropped = superseded_ && offScreen;
        superseded_ = false;
        if (dropped) {
            // A newer view is on its way: this one is dropped, the screen keeps the last.
            window_->update();
            return outcome;
        }
        // Only complete plots are timed, as a stopped one would look too quick. The clock counts
        // nanoseconds: 25,000,000 become 25 ms.
        if (outcome == GraphOutcome::Done) lastPlotMs_ = clock.nsecsElapsed() / 1e6;
        if (offScreen) {
            window_->image() = std::move(next);
            window_->setImageView(std::nullopt);
        }
    }
    // The traced point is taken before shown_ and curves_ are replaced and handed to plotted
    // afterwards, so the explorer gets the old position once the new curves are in place. Changing
    // this order would lose one or the other.
    const std::optional<CurvePoint> traced = explorer_->tracedPoint();
    shown_ = std::move(picture);
    curves_ = curves.take();
    explorer_->plotted(traced);
    window_->update();
    window_->refreshPointer();
    return outcome;
}

// True when the last picture is what the user means by "the graph": it is on view, or it came from
// this page and nothing has changed since. A solver picture that is no longer on view does not
// count, and pictureToReproduce then builds one from the page's text.
bool GraphingCommands::reproducesShownPicture() const {
    return shown_ &&
           (host_.graphShown() || (shown_->source == PictureSource::GraphingPage && !graphDirty()));
}

Picture GraphingCommands::pictureToReproduce() const {
    return reproducesShownPicture() ? *shown_
                                    : pagePicture(host_.graphText(), PictureSource::GraphingPage);
}

// Returns null when the system has no default printer; printGraph then shows its message.
std::unique_ptr<QPrinter> GraphingCommands::defaultPrinter() const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// Prints without asking, on the printer factory's printer if one is set, else on the default one.
// The printer is checked before the text, so without a usable one the message appears even when
// there is nothing to print.
void GraphingCommands::printGraph() {
    if (running_) return;
    std::unique_ptr<QPrinter> printer = printerFactory_ ? printerFactory_() : defaultPrinter();
    if (!printer || !printerUsable(*printer)) {
        messageBox_(kCouldNotPrint);
        return;
    }
    const Picture picture = pictureToReproduce();
    if (picture.text.empty()) {
        host_.setStatus(kNothingToPrint);
        return;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    printOn(*printer, picture);
}

GraphPrintDialog& GraphingCommands::printDialog() {
    if (!printDialog_) printDialog_ = std::make_unique<GraphPrintDialog>();
    return *printDialog_;
}

void GraphingCommands::setPrintDialogRunner(std::function<bool(QPrinter&, QWidget*)> runner) {
    printDialog().setRunner(std::move(runner));
}

void GraphingCommands::printGraphWithDialog() {
    if (running_) return;
    // Taken before the dialog opens, so an empty text never brings it up and the page printed is
    // the graph as it was when printing was asked for.
    const Picture picture = pictureToReproduce();
    if (picture.text.empty()) {
        host_.setStatus(kNothingToPrint);
        return;
    }
    // Not deleted here, unlike the printer in printGraph.
    QPrinter* printer = printDialog().ask(host_.dialogParent());
    if (!printer) return;  // cancelled
    if (!printerUsable(*printer)) {
        messageBox_(kCouldNotPrint);
        return;
    }
    // The page as the dialog left it (landscape unless changed there).
    printOn(*printer, picture);
}

// Both print paths end here, with the printer already checked and the text known not to be empty.
// Passing only the trace in the extras means no curves are collected, so curves_ still belongs to
// the screen.
void GraphingCommands::printOn(QPrinter& printer, const Picture& picture) {
    host_.setStatus(kPrinting);
    PrinterSurface surface(printer);
    running_ = true;
    // The graph window with two units of margin on every side, stretched over the page.
    DrawPicture(OutputDevice::Printer, picture, surface, host_,
                DrawExtras{host_.evalContext().trace});
    running_ = false;
}

bool GraphingCommands::saveGraphAs(const QString& fileName) {
    if (running_) return false;
    const Picture picture = pictureToReproduce();
    host_.setStatus(kSaving);
    // Twice the picture's pixels, with text and lines twice their screen size: the same picture.
    running_ = true;
    // A 600 by 400 picture is exported at 1200 by 800 with 2/15 pixel a twip, so a line of 15
    // twips grows from one pixel to two.
    const ExportResult result =
        exportGraph(fileName, picture, host_, QSize(picture.width, picture.height) * 2,
                    2 * kScreenPixelsPerTwip);
    running_ = false;
    if (result.written) {
        host_.showStatus(QStringLiteral("Graph saved as ") + QFileInfo(fileName).fileName());
    } else {
        host_.showStatus(result.error);
    }
    return result.written;
}

// Puts the graph on the clipboard as both pixels and SVG, leaving the choice to the program that
// pastes it. The clipboard is touched only after both are complete, so a stopped or failed drawing
// leaves its earlier contents in place.
bool GraphingCommands::copyGraph() {
    if (running_) return false;
    const Picture picture = pictureToReproduce();
    if (picture.text.empty()) {
        host_.setStatus(kNothingToCopy);
        return false;
    }
    // The image: the screen's own pixels when they are the picture, else drawn afresh.
    QImage image;
    host_.setStatus(kCopying);
    running_ = true;
    GraphOutcome outcome = GraphOutcome::Done;
    if (reproducesShownPicture()) {
        // A deep copy, so later plots into the window's image cannot alter it.
        image = window_->image().copy();
    } else {
        // At least one pixel each way, because a QImage of zero size is null and cannot be painted
        // on.
        image = QImage(QSize(picture.width, picture.height).expandedTo(QSize(1, 1)),
                       QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        ImageSurface surface(image, {}, kScreenPixelsPerTwip);
        outcome = DrawPicture(OutputDevice::Screen, picture, surface, host_);
        surface.finish();
    }
    QByteArray svg;
    if (outcome == GraphOutcome::Done) {
        // The SVG is drawn afresh even when the pixels were copied, since a vector drawing cannot
        // be had from them.
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        SvgSurface surface(buffer, QSize(picture.width, picture.height), kScreenPixelsPerTwip);
        outcome = DrawPicture(OutputDevice::Screen, picture, surface, host_);
        surface.finish();
    }
    running_ = false;
    if (outcome != GraphOutcome::Done) return false;  // the plot told the status line why
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/svg+xml"), svg);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    host_.setStatus(kCopied);
    return true;
}

void GraphingCommands::askSaveGraph() {
    if (running_) return;
    QString selected;
    QString fileName = QFileDialog::getSaveFileName(
        host_.dialogParent(), QStringLiteral("Save graph as"), QString(),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"), &selected);
    if (fileName.isEmpty()) return;
    // The name's own ending decides the format. Only a name without a known one gets an ending
    // from the chosen filter, with PNG as the fallback: "curve" under the SVG filter becomes
    // "curve.svg".
    if (exportFormatOf(fileName) == ExportFormat::Unknown) {
        if (selected.contains(QLatin1String("*.svg"))) {
            fileName += QLatin1String(".svg");
        } else if (selected.contains(QLatin1String("*.pdf"))) {
            fileName += QLatin1String(".pdf");
        } else {
            fileName += QLatin1String(".png");
        }
    }
    saveGraphAs(fileName);
}

}  // namespace curv::ui
