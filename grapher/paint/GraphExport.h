#pragma once

// Writing the current graph to a file: the same plot routine as the picture, on an image or a
// vector surface, with the picture's window and sample steps.

#include <QSize>
#include <QString>
#include <string_view>

#include "grapher/Picture.h"

namespace curv::ui {

enum class ExportFormat { Png, Svg, Pdf, Unknown };

// The format named by the file's ending, in any letter case.
ExportFormat exportFormatOf(const QString& fileName);

// The pixel size of an exported picture unless one is asked for: twice the picture's size on a
// screen of 96 dots an inch (6615 by 4005 twips are 441 by 267 pixels there).
inline constexpr QSize kDefaultExportPixels{882, 534};

struct ExportResult {
    GraphOutcome outcome = GraphOutcome::Nothing;
    bool written = false;  // the file was written in full
    QString error;         // why not, for the status line or the terminal
};

// Draws the picture into fileName, in the busy state of `host` like any plot. A picture without
// text plots nothing and writes no file. A picture is written through QSaveFile, so a failed
// export leaves an earlier file of that name as it was; a FIFO or a device is written in place
// (a FIFO once its reader is there, while the host's stop flag is clear). pixelsPerTwip sizes text
// and lines (see ImageSurface); 0 scales them with the picture as if it were the design picture of
// 441 pixels. A PNG has `pixels`, an SVG that nominal size, and a PDF page shows the same picture
// at the resolution that pixelsPerTwip gives (so text keeps its size in points).
ExportResult exportGraph(const QString& fileName, const Picture& picture, GraphHost& host,
                         QSize pixels = kDefaultExportPixels, double pixelsPerTwip = 0.0);

}  // namespace curv::ui
