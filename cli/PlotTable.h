#pragma once

// curvimetry-cli plot --table: the values of the graph's y= curves as CSV on standard output.

#include <atomic>

#include "grapher/Picture.h"
#include "grapher/ValueTable.h"

namespace curv::cli {

// Writes the header and one line per row of `rows` (whose problem() is None) for the y= curves of
// the picture's text, with its settings; entries of other kinds are named on standard error. The
// exit status: 0 written, 1 standard output could not be written, 130 stopped by Ctrl-C.
int writeTable(const Picture& picture, const TableRows& rows, const std::atomic<bool>& interrupt);

}  // namespace curv::cli
