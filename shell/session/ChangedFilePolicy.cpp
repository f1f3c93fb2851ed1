/*
 * Decides what a save does when the file under its name may have changed since this window last
 * read or wrote it. diskChange turns two fingerprints into a verdict, and mustAskBeforeSave says
 * whether that verdict needs a question. saveActionFor maps the answer to an action, and
 * keepBothFileName builds the name for a copy beside the file. The functions keep no state and
 * touch no disk.
 */
#include "shell/session/ChangedFilePolicy.h"

#include <cstdio>

namespace curv {

DiskChange diskChange(const std::optional<FileFingerprint>& known, const FileFingerprint& now) {
    // Tested before the kind on disk, so a folder under a name with no fingerprint gives Unknown,
    // not NotAFile.
    if (!known) return DiskChange::Unknown;
    if (now.kind != FileKind::Missing && now.kind != FileKind::Regular) return DiskChange::NotAFile;
    const bool was = known->kind != FileKind::Missing;
    const bool is = now.kind == FileKind::Regular;
    if (was && !is) return DiskChange::Vanished;
    if (!was && is) return DiskChange::Appeared;
    // Here was and is are equal, so this is the case of a file missing both times.
    if (!was) return DiskChange::Unchanged;
    // The known kind can still be a folder or device here; its size and digest describe no file
    // content, so they are not compared.
    if (known->kind != FileKind::Regular) return DiskChange::Changed;
    // The content decides: a file written again with the same bytes loses nothing when it is
    // overwritten, whatever its time says.
    if (known->size != now.size || known->digest != now.digest) return DiskChange::Changed;
    return DiskChange::Unchanged;
}

bool mustAskBeforeSave(DiskChange change) {
    switch (change) {
        case DiskChange::Changed:
        case DiskChange::Vanished:
        case DiskChange::Appeared:
            return true;
        case DiskChange::Unknown:
        case DiskChange::Unchanged:
        case DiskChange::NotAFile:
            break;
    }
    return false;
}

SaveAction saveActionFor(ChangedFileAnswer answer, SaveMoment moment) {
    switch (answer) {
        case ChangedFileAnswer::Overwrite:
            return SaveAction::WriteHere;
        case ChangedFileAnswer::SaveAs:
            return SaveAction::AskName;
        case ChangedFileAnswer::KeepBoth:
            return SaveAction::WriteBeside;
        case ChangedFileAnswer::Cancel:
            break;
    }
    return moment == SaveMoment::Exit ? SaveAction::WriteBeside : SaveAction::DontWrite;
}

SaveAction saveActionWhenNameCancelled(SaveMoment moment) {
    return moment == SaveMoment::Exit ? SaveAction::WriteBeside : SaveAction::DontWrite;
}

std::string keepBothFileName(std::string_view imageFileName, const FileStamp& when, int n) {
    const std::size_t slash = imageFileName.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // The search covers the whole path, so the dot may lie in a folder name: in "a.b/CURVIM" dot
    // is 1 and nameStart 4, and the stamp goes at the end.
    std::size_t dot = imageFileName.find_last_of('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string_view::npos || dot <= nameStart) dot = imageFileName.size();
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d", when.year, when.month, when.day,
                  when.hour, when.minute);
    std::string name(imageFileName.substr(0, dot));
    name += stamp;
    if (n > 1) name += "-" + std::to_string(n);
    name += imageFileName.substr(dot);
    return name;
}

std::string lockFileName(std::string_view imageFileName) {
    return std::string(imageFileName) + ".curvimetry-lock";
}

}  // namespace curv
