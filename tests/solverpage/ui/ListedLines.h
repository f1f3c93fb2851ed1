#pragma once

// A list of lines (the solver's variable list) as the window shows them, one string a line.

#include <QStringList>
#include <string>

#include "engine/LineList.h"
#include "engine/ui/Cp437Text.h"

namespace curv::test {

inline QStringList linesOf(const LineList& list) {
    QStringList lines;
    for (const std::string& line : list.lines())
        lines << fromCp437(line);
    return lines;
}

}  // namespace curv::test
