#pragma once

// The print dialog of Ctrl+P and "Print graph…": the standard dialog (printer, copies, "Print to
// file (PDF)") over one printer that is kept for the next print, its choice remembered in
// QSettings for the next run. The graphing page's "print" button does not ask: it prints on the
// default printer.

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace curv::ui {

class GraphPrintDialog {
public:
    // Shows the dialog on the printer; true when the user chose to print. Tests put their own
    // choice here instead of a modal dialog.
    using Runner = std::function<bool(QPrinter& printer, QWidget* parent)>;

    // The QSettings keys of the last choice.
    static constexpr const char* kPrinterNameKey = "print/printerName";
    static constexpr const char* kToFileKey = "print/toPdfFile";
    static constexpr const char* kFileNameKey = "print/pdfFileName";
    static constexpr const char* kCopiesKey = "print/copies";

    GraphPrintDialog();
    ~GraphPrintDialog();
    GraphPrintDialog(const GraphPrintDialog&) = delete;
    GraphPrintDialog& operator=(const GraphPrintDialog&) = delete;

    void setRunner(Runner runner) { runner_ = std::move(runner); }

    // Asks where to print: the printer as chosen, or nothing when the dialog was cancelled.
    QPrinter* ask(QWidget* parent);
    // The printer the next dialog opens on.
    QPrinter& printer() { return *printer_; }

private:
    void restoreChoice();
    void rememberChoice() const;

    std::unique_ptr<QPrinter> printer_;
    Runner runner_;
};

}  // namespace curv::ui
