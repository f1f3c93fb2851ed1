#pragma once

#include <QString>

#include "shell/MemoryImage.h"

namespace curv {

struct MemoryFileSave {
    bool ok = false;
    int droppedHistoryLines = 0;  // oldest history lines left out so the calculator block fits
    QString reason;               // why it failed, for the user
};

struct MemoryFileLoad {
    bool ok = false;
    LoadedMemoryImage image;  // what the file held; nothing at all for an empty or new file
    QString reason;
};

// Writes the image through a temporary file that replaces the named one only when complete, so a
// failed save (a block too long, a full disk, no permission) leaves the file on disk untouched.
MemoryFileSave writeMemoryFile(const QString& fileName, const MemoryImage& image);

// Reads the named file. A missing file is created empty, as the first start needs; an empty file
// loads nothing. The header and blocks are read by position, so a damaged file never makes the
// reader go beyond its end.
MemoryFileLoad readMemoryFile(const QString& fileName);

}  // namespace curv
