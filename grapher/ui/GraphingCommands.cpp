#include "grapher/ui/GraphingCommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>

#include "engine/Cp437.h"
#include "grapher/ui/GraphExport.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/PainterSurfaces.h"

namespace curv::ui {

namespace {

std::string toCp437(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        const auto byte = cp437::fromUnicode(c.unicode());
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

// A screen of 96 dots an inch: one pixel is 15 twips.
constexpr double kScreenPixelsPerTwip = 96.0 / 1440.0;

bool printerUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return printer.isValid();
}

}  // namespace

GraphingCommands::GraphingCommands(GraphPageHost& host, QObject* parent)
    : QObject(parent), host_(host) {
    window_ = new GraphWindow(range_, host_.evalContext().settings);
    connect(window_, &GraphWindow::saveRequested, this, &GraphingCommands::askSaveGraph);
    messageBox_ = [this](const QString& text) {
        QMessageBox::warning(host_.dialogParent(), QStringLiteral("Curvimetry"), text,
                             QMessageBox::Ok);
    };
}

GraphingCommands::~GraphingCommands() {
    if (window_ && !window_->parent()) delete window_.data();
}

GraphRange& GraphingCommands::rangeDialog() {
    if (!dialog_) {
        dialog_ = new GraphRange(range_, host_.dialogParent());
        connect(dialog_, &GraphRange::rangeRefused, this,
                [this](const QString& reason) { host_.setStatus(toCp437(reason)); });
    }
    return *dialog_;
}

GraphingCommands::PlotSettings GraphingCommands::currentPlotSettings() const {
    const ModeSettings& s = host_.evalContext().settings;
    return PlotSettings{s.graphAcc, s.eqnAcc, s.graphDots, s.axesFlag, s.axesLabel, s.radian};
}

bool GraphingCommands::graphDirty() const {
    return range_.GraphDirty() || host_.textDirty() || !(plottedWith_ == currentPlotSettings());
}

void GraphingCommands::setGraphDirty(bool dirty) {
    range_.setGraphDirty(dirty);
    host_.setTextDirty(dirty);
    if (!dirty) plottedWith_ = currentPlotSettings();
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
    const bool alreadyShown = host_.graphShown();
    if (alreadyShown || graphDirty()) {
        plotOnScreen(host_.graphText());
    } else {
        // The kept image of the last plot, unchanged.
        host_.setGraphShown(true);
    }
}

GraphOutcome GraphingCommands::plotOnScreen(std::string_view GraphEqn) {
    if (running_) return GraphOutcome::Nothing;
    host_.setKeyPadEnabled(false);
    host_.setGraphShown(true);
    setGraphDirty(false);
    host_.setStatus(kGraphing);
    window_->prepareImage();
    ImageSurface surface(
        window_->image(), [this] { window_->update(); }, kScreenPixelsPerTwip);
    const EvalContext eval = host_.evalContext();
    GraphEnvironment env{surface, range_, eval, host_};
    running_ = true;
    const GraphOutcome outcome = GraphIt(OutputDevice::Screen, GraphEqn, env);
    running_ = false;
    surface.finish();
    window_->update();
    return outcome;
}

std::unique_ptr<QPrinter> GraphingCommands::defaultPrinter() const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void GraphingCommands::printGraph() {
    if (running_) return;
    std::unique_ptr<QPrinter> printer = printerFactory_ ? printerFactory_() : defaultPrinter();
    if (!printer || !printerUsable(*printer)) {
        messageBox_(kCouldNotPrint);
        return;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    host_.setStatus(kPrinting);
    PrinterSurface surface(*printer);
    // The graph window with two units of margin on every side, stretched over the page.
    surface.setScale(range_.printerScale());
    const EvalContext eval = host_.evalContext();
    GraphEnvironment env{surface, range_, eval, host_};
    running_ = true;
    GraphIt(OutputDevice::Printer, host_.graphText(), env);
    running_ = false;
}

bool GraphingCommands::saveGraphAs(const QString& fileName) {
    if (running_) return false;
    host_.setStatus(kSaving);
    const EvalContext eval = host_.evalContext();
    running_ = true;
    const ExportResult result =
        exportGraph(fileName, host_.graphText(), range_, eval, host_, window_->size() * 2);
    running_ = false;
    if (result.written) {
        host_.setStatus(
            toCp437(QStringLiteral("Graph saved as ") + QFileInfo(fileName).fileName()));
    } else {
        host_.setStatus(toCp437(result.error));
    }
    return result.written;
}

void GraphingCommands::askSaveGraph() {
    if (running_) return;
    QString selected;
    QString fileName = QFileDialog::getSaveFileName(
        host_.dialogParent(), QStringLiteral("Save graph as"), QString(),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"), &selected);
    if (fileName.isEmpty()) return;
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
