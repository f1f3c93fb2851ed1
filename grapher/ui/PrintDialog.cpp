/*
 * Keeps one QPrinter for as long as the dialog object lives and lets a replaceable runner change
 * it before each print. The constructor loads the last accepted choice from QSettings into that
 * printer; ask() passes the printer to the runner and writes the choice back only when the runner
 * returns true. The pointer ask() returns still belongs to this object, so a caller must neither
 * delete it nor keep it longer than the object.
 */
#include "grapher/ui/PrintDialog.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace curv::ui {

namespace {

bool runStandardDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print graph"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

GraphPrintDialog::GraphPrintDialog()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), runner_(runStandardDialog) {
    // The page is landscape as the "print" button prints it, unless the dialog changes it.
    printer_->setPageOrientation(QPageLayout::Landscape);
    printer_->setDocName(QStringLiteral("Graph"));
    restoreChoice();
}

GraphPrintDialog::~GraphPrintDialog() = default;

// Printing to a file takes precedence over a stored printer name. A name counts only while that
// printer is still installed; otherwise the QPrinter stays as it was constructed.
void GraphPrintDialog::restoreChoice() {
    const QSettings settings;
    const QString name = settings.value(QLatin1String(kPrinterNameKey)).toString();
    const QString file = settings.value(QLatin1String(kFileNameKey)).toString();
    const bool toFile = settings.value(QLatin1String(kToFileKey), false).toBool();
    const int copies = settings.value(QLatin1String(kCopiesKey), 1).toInt();
    if (toFile || QPrinterInfo::defaultPrinter().isNull()) {
        // Without a printer the dialog still offers "Print to file (PDF)", already chosen.
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(
            file.isEmpty() ? QDir::home().filePath(QStringLiteral("graph.pdf")) : file);
    } else if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name)) {
        printer_->setPrinterName(name);
    }
    // A count of 1, or the 0 that toInt gives for unreadable text, leaves the printer's own count
    // alone.
    if (copies > 1) printer_->setCopyCount(copies);
}

// Writes only the name that belongs to the chosen output, so the PDF path survives a print on
// paper and the printer name survives a print to a file.
void GraphPrintDialog::rememberChoice() const {
    QSettings settings;
    const bool toFile = printer_->outputFormat() == QPrinter::PdfFormat;
    settings.setValue(QLatin1String(kToFileKey), toFile);
    if (toFile) {
        settings.setValue(QLatin1String(kFileNameKey), printer_->outputFileName());
    } else {
        settings.setValue(QLatin1String(kPrinterNameKey), printer_->printerName());
    }
    settings.setValue(QLatin1String(kCopiesKey), printer_->copyCount());
}

QPrinter* GraphPrintDialog::ask(QWidget* parent) {
    if (!runner_ || !runner_(*printer_, parent)) return nullptr;
    rememberChoice();
    return printer_.get();
}

}  // namespace curv::ui
