#pragma once

// The decisions around memory image files that do not need a file system: which names can hold
// an image, what an unloadable file is renamed to before its name is written again, which files
// beside an image are leftovers of an interrupted save, and how the history is kept as text
// when the image cannot hold all of it. The file glue asks the system and acts; this decides.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curv {

// What a name is once symbolic links are followed.
enum class FileKind { Missing, Regular, Folder, Fifo, Socket, Device, Other };

// Why an image can be neither read from nor written to a name of this kind, for the status line
// ("it is a folder"); empty for a regular file and for a missing one (which a save creates).
std::string notAnImageFileReason(FileKind kind);

// Why a file that exists was not loaded. Its name is not written again before the file is kept
// under a name of its own.
enum class KeepReason { Unreadable, Foreign };

// A moment in local time, to the minute, as it goes into file names.
struct FileStamp {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
};

// "CURVIM.MEM" kept because it could not be read: "CURVIM.MEM.unreadable-20261216-0912";
// one that is no memory image: "CURVIM.MEM.foreign-20261216-0912". The argument is a file name or
// a path; the result is the same with the suffix added.
std::string keptFileName(std::string_view fileName, KeepReason reason, const FileStamp& when);

// The whole history of a session whose image had to leave lines out:
// "CURVIM.MEM.history-20261216-0912.txt".
std::string historyFileName(std::string_view imageFileName, const FileStamp& when);

// A part of a session that its image could not hold, kept beside it as text: part is
// "equations", "calculator-line" or "solver-page" ("CURVIM.MEM.solver-page-20261216-0912.txt").
std::string partFileName(std::string_view imageFileName, std::string_view part,
                         const FileStamp& when);

// Code page 437 text as UTF-8, its line breaks (CR LF or CR) as line feeds, ended by one.
std::string partText(std::string_view text);

// The n-th candidate when a name is taken: n = 1 is the name itself, then "-2", "-3", … go
// before a ".txt" ending or at the end ("CURVIM.MEM.history-20261216-0912-2.txt").
std::string numberedFileName(std::string_view name, int n);

// Whether a file name (no folder) is one of historyFileName's for this image file name (no
// folder), with or without a number.
bool isHistoryFileName(std::string_view imageFileName, std::string_view candidate);

// A history file found beside an image, with its modification time (any unit, the same as the
// image's).
struct HistoryFileCandidate {
    std::string name;
    std::int64_t modified = 0;
};

// The history file that the last save of the image wrote, if any. That save gives the history
// file the image's own modification time, so it is the newest history file that is not older
// than the image: a later save of the image, by a session whose history fitted, makes every
// history file before it old news, while one written by a save that then failed still counts.
std::optional<std::string> historyFileOfLastSave(std::int64_t imageModified,
                                                 const std::vector<HistoryFileCandidate>& files);

// A save writes the whole file under a temporary name beside it and then renames it over the
// real one; an interrupted save leaves that temporary file behind. Its name is the file's name,
// a fixed ending no user would type and 16 lowercase hexadecimal digits drawn at random for each
// save: "CURVIM.MEM.curvimetry-unfinished-save-0123456789abcdef". Only names of exactly this form
// are taken for leftovers; a user's copy ("CURVIM.MEM.MyCopy", "CURVIM.MEM.bak") never is. Both
// arguments are file names without folder.
std::string saveTemporaryName(std::string_view fileName, std::uint64_t unique);
bool isSaveLeftoverName(std::string_view imageFileName, std::string_view candidate);
// A leftover holds nothing yet or the start of an image; a user's file that happens to have such
// a name but holds anything else is not one.
bool isSaveLeftoverContent(std::string_view firstBytes);

// The history as UTF-8 text: one line per history line, each ended by a line feed.
std::string historyText(const std::vector<std::string>& lines);

// The calculator block's length for this input line and history (code page 437 characters).
std::size_t calculatorBlockSize(std::string_view calcInput,
                                const std::vector<std::string>& history);

}  // namespace curv
