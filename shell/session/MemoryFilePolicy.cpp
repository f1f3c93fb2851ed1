/*
 * Builds file names that extend a memory image's name, recognises such names again, and turns
 * stored text into UTF-8. Nothing here touches the disk: callers pass in names, stamps, times and
 * first bytes and act on the answers. Builders and recognisers share the same constants and digit
 * layout, so a change to a name's form has to be made on both sides, or files written earlier are
 * no longer recognised.
 */
#include "shell/session/MemoryFilePolicy.h"

#include <algorithm>
#include <cstdio>

#include "engine/Cp437.h"
#include "shell/session/MemoryImage.h"

namespace curv {

namespace {

// "20261216-0912"
std::string stampText(const FileStamp& t) {
    // Zero padding keeps the stamp at 13 characters for a four-digit year; isHistoryFileName
    // relies on these positions.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return buf;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr std::string_view kHistoryInfix = ".history-";
constexpr std::string_view kTextEnding = ".txt";
constexpr std::string_view kSaveInfix = ".curvimetry-unfinished-save-";
// One hex digit for every 4 bits of the 64-bit number; the loop in saveTemporaryName must write
// just as many.
constexpr std::size_t kSaveUniqueDigits = 16;

}  // namespace

// An empty result means there is no objection, and a missing file counts as none.
std::string notAnImageFileReason(FileKind kind) {
    switch (kind) {
        case FileKind::Missing:
        case FileKind::Regular:
            return {};
        case FileKind::Folder:
            return "it is a folder";
        case FileKind::Fifo:
            return "it is a named pipe, not a regular file";
        case FileKind::Socket:
            return "it is a socket, not a regular file";
        case FileKind::Device:
            return "it is a device, not a regular file";
        case FileKind::Other:
            break;
    }
    return "it is not a regular file";
}

// The name gets no .txt ending, so numberedFileName puts a number at its very end.
std::string keptFileName(std::string_view fileName, KeepReason reason, const FileStamp& when) {
    std::string name(fileName);
    name += reason == KeepReason::Unreadable ? ".unreadable-" : ".foreign-";
    name += stampText(when);
    return name;
}

std::string historyFileName(std::string_view imageFileName, const FileStamp& when) {
    std::string name(imageFileName);
    name += kHistoryInfix;
    name += stampText(when);
    name += kTextEnding;
    return name;
}

std::string partFileName(std::string_view imageFileName, std::string_view part,
                         const FileStamp& when) {
    std::string name(imageFileName);
    name += '.';
    name += part;
    name += '-';
    name += stampText(when);
    name += kTextEnding;
    return name;
}

std::string partText(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR LF and a lone CR each become one LF, so "a\r\nb\rc" gives three lines.
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    std::string out = cp437::toUtf8(lines);
    // Added whatever the text ends with, so an empty text gives a single line end.
    out += '\n';
    return out;
}

std::string numberedFileName(std::string_view name, int n) {
    if (n <= 1) return std::string(name);
    const std::string number = "-" + std::to_string(n);
    // The number goes before the ending: for n = 2, "a.txt" becomes "a-2.txt" and "a" becomes
    // "a-2".
    if (name.size() > kTextEnding.size() && name.ends_with(kTextEnding)) {
        std::string out(name.substr(0, name.size() - kTextEnding.size()));
        return out + number + std::string(kTextEnding);
    }
    return std::string(name) + number;
}

bool isHistoryFileName(std::string_view imageFileName, std::string_view candidate) {
    // image + ".history-" + 8 digits + "-" + 4 digits [+ "-" digits] + ".txt"
    if (!candidate.starts_with(imageFileName)) return false;
    std::string_view rest = candidate.substr(imageFileName.size());
    if (!rest.starts_with(kHistoryInfix) || !rest.ends_with(kTextEnding)) return false;
    // The subtraction cannot go below zero: the infix ends in - and .txt holds none, so the two
    // cannot overlap.
    rest =
        rest.substr(kHistoryInfix.size(), rest.size() - kHistoryInfix.size() - kTextEnding.size());
    // 8 digits, a hyphen and 4 digits make 13. Only the form is checked, so month 99 passes.
    if (rest.size() < 13 || rest[8] != '-') return false;
    for (std::size_t i = 0; i < 13; ++i)
        if (i != 8 && !isDigit(rest[i])) return false;
    rest = rest.substr(13);
    if (rest.empty()) return true;
    // A hyphen without digits after it is refused.
    if (rest.size() < 2 || rest[0] != '-') return false;
    return std::all_of(rest.begin() + 1, rest.end(), isDigit);
}

// Picks the newest file that is not older than the image. With the image at 100 and files at 90
// and 120, the second is chosen. Equal times are settled by the greater name, so the order of the
// list does not matter.
std::optional<std::string> historyFileOfLastSave(std::int64_t imageModified,
                                                 const std::vector<HistoryFileCandidate>& files) {
    const HistoryFileCandidate* newest = nullptr;
    for (const auto& f : files)
        if (f.modified >= imageModified &&
            (!newest || f.modified > newest->modified ||
             (f.modified == newest->modified && f.name > newest->name)))
            newest = &f;
    if (!newest) return std::nullopt;
    return newest->name;
}

std::string saveTemporaryName(std::string_view fileName, std::uint64_t unique) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string name(fileName);
    name += kSaveInfix;
    // Writes the highest 4 bits first and keeps leading zeros, so there are 16 digits for any
    // number.
    for (int shift = 60; shift >= 0; shift -= 4)
        name += hex[(unique >> shift) & 0xF];
    return name;
}

bool isSaveLeftoverName(std::string_view imageFileName, std::string_view candidate) {
    // Every name starts with an empty one, so an empty image name is refused.
    if (imageFileName.empty() || !candidate.starts_with(imageFileName)) return false;
    std::string_view rest = candidate.substr(imageFileName.size());
    if (!rest.starts_with(kSaveInfix)) return false;
    rest = rest.substr(kSaveInfix.size());
    const auto isLowerHex = [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); };
    return rest.size() == kSaveUniqueDigits && std::all_of(rest.begin(), rest.end(), isLowerHex);
}

bool isSaveLeftoverContent(std::string_view firstBytes) {
    // The image is written in one piece, header first, so a leftover is empty or begins with
    // the signature (all of it, or as much as had been written).
    return startsWithMemorySignature(firstBytes);
}

std::string historyText(const std::vector<std::string>& lines) {
    std::string text;
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 1;
    // Allows a quarter more for characters that take several bytes in UTF-8; the string still
    // grows if that is too little.
    text.reserve(size + size / 4);
    for (const auto& l : lines) {
        text += cp437::toUtf8(l);
        text += '\n';
    }
    return text;
}

// Counts one extra byte per line, also for empty ones: "abc" with the history "12" and "" gives 4
// + 3 + 1 = 8. Sizes are those of the strings as passed in, not of their UTF-8 form.
std::size_t calculatorBlockSize(std::string_view calcInput,
                                const std::vector<std::string>& history) {
    std::size_t size = calcInput.size() + 1;
    for (const auto& l : history)
        size += l.size() + 1;
    return size;
}

}  // namespace curv
