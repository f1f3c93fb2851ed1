#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "shell/session/ChangedFilePolicy.h"
#include "shell/session/MemoryFilePolicy.h"
#include "shell/session/MemoryImage.h"

namespace curv {

struct MemoryFileSave {
    bool ok = false;
    int droppedHistoryLines = 0;  // oldest history lines left out so the calculator block fits
    QString reason;               // why it failed, for the user
    // Where the file that stood under the name went before the image took its place.
    QString keptAs;
    // A save at the end that had to leave history lines out kept the whole history here first,
    // or says why it could not.
    QString historyKeptIn;
    QString historyNotKept;
    // Parts the image could not hold (an input line too long for its block), each kept as text
    // beside the image, which holds all the rest: what the part is ("solver page") and where.
    std::vector<std::pair<QString, QString>> partsKeptIn;
    // The file as this save left it, for the check before the next save.
    std::optional<FileFingerprint> fingerprint;
};

struct MemoryFileLoad {
    bool ok = false;
    LoadedMemoryImage image;  // what the file held; nothing at all for an empty or new file
    QString reason;
    // The name holds a file that was not loaded (it could not be read, or it is no memory
    // image): the next save of this name must keep it first. Not set for names that are no
    // regular file, which are never written.
    std::optional<KeepReason> keep;
    QString keepAs;  // where the next save of the name will keep it
    // The file as it was read (also when it was not loaded), for the check before a save; none
    // when the name is no regular file or could not be read.
    std::optional<FileFingerprint> fingerprint;
};

struct MemoryFileSaveOptions {
    // Keep the file now under the name (after symbolic links) under a name of its own first.
    std::optional<KeepReason> keep;
    // The name to keep it under (a free variant of it when taken); made from now when empty.
    QString keepAs;
    QDateTime now = QDateTime::currentDateTime();
};

// Writes the image through a temporary file that replaces the named one only when complete, so a
// failed save (a block too long, a full disk, no permission) leaves the file on disk untouched. A
// symbolic link is followed: its target is written and the link stays. A name that is no regular
// file (a folder, a device, a named pipe, a socket) is not written. After a save that succeeded,
// temporary files that an interrupted save of the same file left beside it are removed.
MemoryFileSave writeMemoryFile(const QString& fileName, const MemoryImage& image,
                               const MemoryFileSaveOptions& options = {});

// Reads the named file. A missing file is created empty, as the first start needs; an empty file
// loads nothing. A name that is no regular file is not opened, and opening never waits (a named
// pipe with no writer would block an ordinary open). A file that does not begin with the image
// signature loads nothing, nor does a damaged one, whose header places a block where the file has
// none (a negative length or position, a block past the end): both are to be kept aside before
// their name is written. The header and blocks are read by position, so a damaged file never
// makes the reader go beyond its end.
MemoryFileLoad readMemoryFile(const QString& fileName);

// The file a name stands for once symbolic links are followed, as the save writes it; the name
// itself when it is no link.
QString memoryFileTarget(const QString& fileName);

// What the name (after symbolic links) holds now, its bytes' digest included. A file that cannot
// be read is given an empty digest, which no readable file has.
FileFingerprint fingerprintOfFile(const QString& fileName);

// Writes text to a file as a whole, through a temporary file like an image. Empty on success,
// else the reason.
QString writeTextFile(const QString& fileName, const std::string& text);

// A name beside fileName (same folder) that is free: the candidate itself, else with "-2", "-3",
// … (numberedFileName). Empty when none of the first thousand is free.
QString freeFileName(const QString& candidate);

// The moment as it goes into a file name.
FileStamp fileStamp(const QDateTime& when);

// The whole history of a session, kept beside its image when the image could not hold it all.
struct HistoryKeep {
    QString fileName;  // empty when it could not be written
    QString reason;
};
HistoryKeep keepWholeHistory(const QString& imageFileName, const std::vector<std::string>& lines,
                             const QDateTime& now = QDateTime::currentDateTime());

// Marks a history file as written by the save of this image that just went through: it takes
// the image's modification time. False when the times could not be set.
bool stampHistoryFile(const QString& historyFile, const QString& imageFileName);

// The history file that the last save of this image wrote because the image could not hold the
// whole history, if it is still there; empty otherwise.
QString lastHistoryFile(const QString& imageFileName);

}  // namespace curv
