#pragma once

// Two windows on one folder share its session file, and anything else may write it too. A window
// keeps a fingerprint of each image file as it last read or wrote it; before a save it compares
// that with what is on disk now, and when the file has changed it asks whether to overwrite it,
// save under another name, or keep both. This decides; the file glue measures and writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/session/MemoryFilePolicy.h"

namespace curv {

// A file as it was at one moment: what the name was, and for a regular file its size,
// modification time and a digest of all its bytes.
struct FileFingerprint {
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
    std::string digest;           // of the whole content; any hash, the same for both sides

    bool operator==(const FileFingerprint&) const = default;
};

// How a file stands now against what this window knew of it.
enum class DiskChange {
    Unknown,    // this window never read or wrote it: nothing to compare with
    Unchanged,  // the same bytes (perhaps touched: a new time, the same content)
    Changed,    // other bytes
    Vanished,   // it was there and is gone (removed, or renamed away)
    Appeared,   // it was not there and now is
    NotAFile,   // a folder, a pipe, a device: the save refuses it with its own reason
};

DiskChange diskChange(const std::optional<FileFingerprint>& known, const FileFingerprint& now);

// Whether a save over the name must ask first. A file never seen by this window is not asked
// about here: the save dialog already asks before replacing a file the user picks.
bool mustAskBeforeSave(DiskChange change);

// When the save happens: a Save of the user's, or the one save as the window closes.
enum class SaveMoment { Command, Exit };

enum class ChangedFileAnswer { Overwrite, SaveAs, KeepBoth, Cancel };

// What the save then does.
enum class SaveAction {
    WriteHere,    // write the name, replacing what is there
    AskName,      // show the save dialog and write the name chosen
    WriteBeside,  // write a new dated name beside it, leaving the file as it is
    DontWrite,    // write nothing
};

// Cancel during the session writes nothing (the window stays open, nothing is lost); at the
// window's end it keeps both, since a session not written then is gone.
SaveAction saveActionFor(ChangedFileAnswer answer, SaveMoment moment);

// The save dialog, shown after "save under another name", was cancelled.
SaveAction saveActionWhenNameCancelled(SaveMoment moment);

// The name a session goes to when both are kept: the stamp before the name's extension,
// "CURVIM.MEM" → "CURVIM-20270102-0231.MEM" (a name without extension takes it at the end), so
// the Open dialog's "*.mem" finds it. n > 1 numbers a taken name: "CURVIM-20270102-0231-2.MEM".
// The argument is a file name or a path; only its last part changes.
std::string keepBothFileName(std::string_view imageFileName, const FileStamp& when, int n = 1);

// The lock file beside an image that tells other windows it is in use:
// "CURVIM.MEM.curvimetry-lock". A name no user would give a file of their own, since a lock
// file left by a window that crashed is removed by the next window.
std::string lockFileName(std::string_view imageFileName);

}  // namespace curv
