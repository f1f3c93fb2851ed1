/*
 * Writes the value table as a stream: each row is computed, converted from code page 437 to UTF-8
 * and written before the next one starts. Messages go to standard error, so standard output
 * carries CSV alone. A failed write ends the loop early, and the test after it decides the exit
 * status.
 */
#include "cli/PlotTable.h"

#include <cerrno>
#include <iostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "engine/Cp437.h"

namespace curv::cli {

namespace {

// "1", "1 and 3", "1, 3 and 4".
std::string numbersText(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // For 1, 3 and 4, index 1 gets a comma and index 2, the last, gets "and".
        if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace

int writeTable(const Picture& picture, const TableRows& rows, const std::atomic<bool>& interrupt) {
    const TableColumns table = ValueTableColumns(picture.text);
    if (!table.otherKinds.empty()) {
        std::cerr << "curvimetry-cli plot: the table lists y= curves only; left out: equation"
                  << (table.otherKinds.size() > 1 ? "s " : " ") << numbersText(table.otherKinds)
                  << "\n";
    }
    const EvalContext eval{picture.settings};
    // Cleared before the first write, so an error left by earlier calls is not reported as the
    // reason for a failed one.
    errno = 0;
    std::cout << cp437::toUtf8(TableCsvHeader(table.columns)) << '\n';
    for (std::size_t k = 0; k < rows.count(); ++k) {
        if (interrupt.load()) return kInterruptedStatus;
        std::cout << cp437::toUtf8(TableCsvRow(rows.x(k), table.columns, eval)) << '\n';
        if (!std::cout) break;
    }
    // Rows may still sit in the buffer, so a write can fail as late as this flush; the stream is
    // tested after it.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "curvimetry-cli plot: could not write to standard output" << becauseOf(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

}  // namespace curv::cli
