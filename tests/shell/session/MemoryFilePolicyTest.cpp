/*
 * Pins the rules for files that lie beside a memory image: which kinds of file may hold one, what
 * copies and kept texts are called, and how those names are recognised again. Names are built from
 * the image's file name, a word for the reason and a stamp of date and time, with a number added
 * for a second file of the same name. Recognition must be strict, since the user's own files can
 * have similar names. Other tests cover the text put into the kept files and the size count that
 * tells whether a history fits its block.
 */
#include "shell/session/MemoryFilePolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/session/MemoryImage.h"

namespace curv {
namespace {

// Year, month, day, hour and minute, which the names below show as 20261216-0912.
const FileStamp kStamp{2026, 12, 16, 9, 12};

// The result is the reason against the file, so an empty text means it may hold an image. A
// missing file passes because a save can create it.
TEST(MemoryFilePolicy, OnlyRegularAndMissingFilesHoldImages) {
    EXPECT_EQ(notAnImageFileReason(FileKind::Regular), "");
    EXPECT_EQ(notAnImageFileReason(FileKind::Missing), "");
    EXPECT_EQ(notAnImageFileReason(FileKind::Folder), "it is a folder");
    EXPECT_EQ(notAnImageFileReason(FileKind::Fifo), "it is a named pipe, not a regular file");
    EXPECT_EQ(notAnImageFileReason(FileKind::Socket), "it is a socket, not a regular file");
    EXPECT_EQ(notAnImageFileReason(FileKind::Device), "it is a device, not a regular file");
    EXPECT_EQ(notAnImageFileReason(FileKind::Other), "it is not a regular file");
}

TEST(MemoryFilePolicy, KeptNamesSayWhyAndWhen) {
    EXPECT_EQ(keptFileName("CURVIM.MEM", KeepReason::Unreadable, kStamp),
              "CURVIM.MEM.unreadable-20261216-0912");
    // Single-digit parts are padded with a zero, so 2 January 23:05 becomes 20270102-2305 and the
    // names keep a fixed width. The folder stays in front of the name.
    EXPECT_EQ(keptFileName("/home/u/work.mem", KeepReason::Foreign, FileStamp{2027, 1, 2, 23, 5}),
              "/home/u/work.mem.foreign-20270102-2305");
    EXPECT_EQ(historyFileName("CURVIM.MEM", kStamp), "CURVIM.MEM.history-20261216-0912.txt");
}

TEST(MemoryFilePolicy, NumberedNamesKeepTheTextEnding) {
    const std::string h = historyFileName("CURVIM.MEM", kStamp);
    EXPECT_EQ(numberedFileName(h, 1), h);
    // The number goes before ".txt" so that the file keeps its type. A name without that ending,
    // as in the next check, gets the number at its very end. Number 1 changes nothing.
    EXPECT_EQ(numberedFileName(h, 2), "CURVIM.MEM.history-20261216-0912-2.txt");
    EXPECT_EQ(numberedFileName("CURVIM.MEM.unreadable-20261216-0912", 13),
              "CURVIM.MEM.unreadable-20261216-0912-13");
}

TEST(MemoryFilePolicy, HistoryFileNamesAreRecognised) {
    struct Case {
        const char* name;
        bool history;
    };
    // The date needs eight digits, a "-" and four digits of time. A further "-" must be followed
    // by digits alone, and ".txt" must close the name. The part in front must be the given image's
    // own name.
    const Case cases[] = {
        {"CURVIM.MEM.history-20261216-0912.txt", true},
        {"CURVIM.MEM.history-20261216-0912-2.txt", true},
        {"CURVIM.MEM.history-20261216-0912-.txt", false},
        {"CURVIM.MEM.history-2026121-0912.txt", false},
        {"CURVIM.MEM.history-20261216x0912.txt", false},
        {"CURVIM.MEM.history-20261216-0912-2a.txt", false},
        {"CURVIM.MEM.history-20261216-0912", false},
        {"OTHER.MEM.history-20261216-0912.txt", false},
        {"CURVIM.MEM.unreadable-20261216-0912", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isHistoryFileName("CURVIM.MEM", c.name), c.history) << c.name;
}

TEST(MemoryFilePolicy, TheLastSavesHistoryFileIsTheNewestNotOlderThanTheImage) {
    // The times are out of order on purpose: the choice must go by time, not by place in the list.
    const std::vector<HistoryFileCandidate> files{
        {"a.txt", 1000}, {"b.txt", 1998}, {"c.txt", 2000}, {"d.txt", 1500}};
    // Stamped with the image's own time by the save that wrote both.
    EXPECT_EQ(historyFileOfLastSave(2000, files), std::optional<std::string>("c.txt"));
    // The image was saved again later, with a history that fitted: nothing to name.
    EXPECT_EQ(historyFileOfLastSave(2001, files), std::nullopt);
    // The image save failed after the history was kept: still named.
    EXPECT_EQ(historyFileOfLastSave(100, files), std::optional<std::string>("c.txt"));
    EXPECT_EQ(historyFileOfLastSave(100, {}), std::nullopt);
    // Two of the same time: the later name, which the numbering gives the later file.
    EXPECT_EQ(historyFileOfLastSave(5, {{"h-2.txt", 5}, {"h-3.txt", 5}}),
              std::optional<std::string>("h-3.txt"));
}

TEST(MemoryFilePolicy, SaveTemporaryNamesAreTheFileNameAFixedEndingAndSixteenHexDigits) {
    EXPECT_EQ(saveTemporaryName("CURVIM.MEM", 0x0123456789abcdefULL),
              "CURVIM.MEM.curvimetry-unfinished-save-0123456789abcdef");
    EXPECT_EQ(saveTemporaryName("a.mem", 0), "a.mem.curvimetry-unfinished-save-0000000000000000");
    EXPECT_EQ(saveTemporaryName("a.mem", ~0ULL),
              "a.mem.curvimetry-unfinished-save-ffffffffffffffff");
    // Ties the maker of the names to their recogniser: if only one of them changed its ending or
    // digit count, a save would no longer know its own leftovers.
    for (const std::uint64_t unique : {0ULL, 1ULL, 0xdeadbeefULL, ~0ULL})
        EXPECT_TRUE(isSaveLeftoverName("CURVIM.MEM", saveTemporaryName("CURVIM.MEM", unique)));
}

TEST(MemoryFilePolicy, OnlyTheSavesOwnTemporaryNamesAreLeftovers) {
    struct Case {
        const char* name;
        bool leftover;
    };
    const Case cases[] = {
        {"CURVIM.MEM.curvimetry-unfinished-save-0123456789abcdef", true},
        {"CURVIM.MEM.curvimetry-unfinished-save-ffffffffffffffff", true},
        // The user's own copies, whatever they are called.
        {"CURVIM.MEM.MyCopy", false},
        {"CURVIM.MEM.OldOne", false},
        {"CURVIM.MEM.BackUp", false},
        {"CURVIM.MEM.qWzkRb", false},
        {"CURVIM.MEM.aBcdEf", false},
        {"CURVIM.MEM.bak", false},
        {"CURVIM.MEM.unreadable-20261216-0912", false},
        {"CURVIM.MEM.history-20261216-0912.txt", false},
        // Near misses of the temporary name.
        {"CURVIM.MEM.curvimetry-unfinished-save-0123456789ABCDEF", false},   // capitals
        {"CURVIM.MEM.curvimetry-unfinished-save-0123456789abcde", false},    // 15 digits
        {"CURVIM.MEM.curvimetry-unfinished-save-0123456789abcdef0", false},  // 17
        {"CURVIM.MEM.curvimetry-unfinished-save-0123456789abcdeg", false},   // not hex
        {"CURVIM.MEM.curvimetry-unfinished-save-", false},
        {"CURVIM.MEM.curvimetry-unfinished-save-0123456789abcdef.txt", false},
        {"CURVIM.MEMcurvimetry-unfinished-save-0123456789abcdef", false},
        {"OTHER.MEM.curvimetry-unfinished-save-0123456789abcdef", false},  // another file's
        {"XCURVIM.MEM.curvimetry-unfinished-save-0123456789abcdef", false},
        {"CURVIM.MEM", false},  // the image itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSaveLeftoverName("CURVIM.MEM", c.name), c.leftover) << c.name;
    // Without a file name there is nothing the leftover could belong to, even though the rest of
    // the name is well formed.
    EXPECT_FALSE(isSaveLeftoverName("", ".curvimetry-unfinished-save-0123456789abcdef"));
}

TEST(MemoryFilePolicy, PartsThatDoNotFitAreKeptAsUtf8TextUnderDatedNames) {
    const FileStamp when{2026, 12, 16, 9, 12};
    EXPECT_EQ(partFileName("CURVIM.MEM", "solver-page", when),
              "CURVIM.MEM.solver-page-20261216-0912.txt");
    EXPECT_EQ(partFileName("/home/u/a.mem", "equations", when),
              "/home/u/a.mem.equations-20261216-0912.txt");
    // Line breaks of the equation list (CR LF) and lone CRs become line feeds; glyphs UTF-8.
    EXPECT_EQ(partText("y=x\xFD\r\ny=2\rz"), "y=x\xC2\xB2\ny=2\nz\n");
    // The text is closed with a line feed even when it is empty.
    EXPECT_EQ(partText(""), "\n");
}

TEST(MemoryFilePolicy, LeftoversHoldNothingOrTheStartOfAnImage) {
    const std::string sig(kMemorySignature);
    EXPECT_TRUE(isSaveLeftoverContent(""));
    // A save that broke off early may have written just part of the signature, so a beginning of
    // it counts too.
    EXPECT_TRUE(isSaveLeftoverContent(sig.substr(0, 5)));
    EXPECT_TRUE(isSaveLeftoverContent(sig + std::string(40, '\0')));
    EXPECT_FALSE(isSaveLeftoverContent("my own notes"));
    // As long as the signature and equal to it up to the last byte, which is a line feed here
    // instead of the escape character. Such a text file is not taken for an image.
    EXPECT_FALSE(isSaveLeftoverContent("Curvimetry Save File\r\n"));
}

TEST(MemoryFilePolicy, HistoryTextIsUtf8WithOneLinePerHistoryLine) {
    // The literal is split after \xFB because a hex escape runs on over every hex digit that
    // follows and would swallow the 9.
    const std::vector<std::string> lines{
        "Eqn: \xFB"
        "9",
        "Ans: 3", "", "x\xFD\xF1\xE3\xE9\xF3\xF2"};
    EXPECT_EQ(historyText(lines),
              "Eqn: \u221A9\nAns: 3\n\nx\u00B2\u00B1\u03C0\u0398\u2264\u2265\n");
    // No lines give an empty text, unlike partText, which turns an empty part into one line feed.
    EXPECT_EQ(historyText({}), "");
}

TEST(MemoryFilePolicy, CalculatorBlockSizeCountsEveryCarriageReturn) {
    // Even with nothing in it the block holds one byte, the carriage return that ends the input
    // line.
    EXPECT_EQ(calculatorBlockSize("", {}), 1u);
    // Input 3+1 = 4 bytes, then 8+1 = 9, 6+1 = 7 and 0+1 = 1 for the lines, together 21.
    EXPECT_EQ(calculatorBlockSize("2+2", {"Eqn: 2+2", "Ans: 4", ""}), 4u + 9 + 7 + 1);
    // The same count the image writer uses: a history of exactly the limit fits whole.
    const std::vector<std::string> full(kMemoryBlockLimit / 2 - 1, "a");
    const std::size_t size = calculatorBlockSize("", full);
    MemoryImage m;
    m.history = full;
    EXPECT_EQ(size <= kMemoryBlockLimit, writeMemoryImage(m).droppedHistoryLines == 0);
    // With a limit of 32767 there are 16383-1 = 16382 lines of two bytes, and 1+32764 = 32765, two
    // below the limit. The line "bb" added next takes three bytes and so goes over by one.
    EXPECT_EQ(size, kMemoryBlockLimit - 2);
    m.history.push_back("bb");  // one character more than a block holds
    EXPECT_EQ(calculatorBlockSize("", m.history), kMemoryBlockLimit + 1);
    EXPECT_GT(writeMemoryImage(m).droppedHistoryLines, 0);
}

}  // namespace
}  // namespace curv
