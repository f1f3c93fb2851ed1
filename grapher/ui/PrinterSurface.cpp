/*
 * Paints a picture on a printer page: it gives the base surface the page size in twips and the
 * scale to device pixels, then sends the document or discards it.
 */
#include "grapher/ui/PainterSurfaces.h"

#include <QPageLayout>
#include <QPrinter>

namespace curv::ui {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerPoint = 20.0;

}  // namespace

PrinterSurface::PrinterSurface(QPrinter& printer)
    : PainterSurface(printer.pageLayout().fullRect(QPageLayout::Point).width() * TwipsPerPoint,
                     printer.pageLayout().fullRect(QPageLayout::Point).height() * TwipsPerPoint,
                     false),
      printer_(printer) {}

PrinterSurface::~PrinterSurface() {
    // A document neither sent nor discarded (the plot ended early) is discarded.
    if (painting()) killDoc();
}

bool PrinterSurface::beginPainting(QPainter& painter) {
    return painter.begin(&printer_);
}

QRectF PrinterSurface::target() const {
    return QRectF(0, 0, printer_.width(), printer_.height());
}

double PrinterSurface::pixelsPerTwip() const {
    // At 1200 dots an inch this is 1200 / 1440 = 0.833 pixels per twip.
    return printer_.resolution() / TwipsPerInch;
}

bool PrinterSurface::failed() const {
    return PainterSurface::failed() || printer_.printerState() == QPrinter::Error;
}

void PrinterSurface::endDoc() {
    if (!painting()) return;
    closePainter();
    // Read only after the painter has closed, as the closing itself can fail.
    if (printer_.printerState() == QPrinter::Error) setFailed();
}

void PrinterSurface::killDoc() {
    if (!painting()) return;
    // Aborted before the painter closes, since closing it would end the document normally.
    printer_.abort();
    closePainter();
}

}  // namespace curv::ui
