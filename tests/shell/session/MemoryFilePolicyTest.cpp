#include "shell/session/MemoryFilePolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/session/MemoryImage.h"

namespace curv {
namespace {

const FileStamp kStamp{2026, 12, 16, 9, 12};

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
    EXPECT_EQ(keptFileName("/home/u/work.mem", KeepReason::Foreign, FileStamp{2027, 1, 2, 23, 5}),
              "/home/u/work.mem.foreign-20270102-2305");
    EXPECT_EQ(historyFileName("CURVIM.MEM", kStamp), "CURVIM.MEM.history-20261216-0912.txt");
}

TEST(MemoryFilePolicy, NumberedNamesKeepTheTextEnding) {
    const std::string h = historyFileName("CURVIM.MEM", kStamp);
    EXPECT_EQ(numberedFileName(h, 1), h);
    EXPECT_EQ(numberedFileName(h, 2), "CURVIM.MEM.history-20261216-0912-2.txt");
    EXPECT_EQ(numberedFileName("CURVIM.MEM.unreadable-20261216-0912", 13),
              "CURVIM.MEM.unreadable-20261216-0912-13");
}

TEST(MemoryFilePolicy, HistoryFileNamesAreRecognised) {
    struct Case {
        const char* name;
        bool history;
    };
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

TEST(MemoryFilePolicy, SaveLeftoversAreTheImageNameADotAndSixLetters) {
    struct Case {
        const char* name;
        bool leftover;
    };
    const Case cases[] = {
        {"CURVIM.MEM.qWzkRb", true},
        {"CURVIM.MEM.aBcdEf", true},
        {"CURVIM.MEM.abcdeF", true},
        {"CURVIM.MEM.abcdef", false},  // reads like a word: the user's own copy
        {"CURVIM.MEM.backup", false},
        {"CURVIM.MEM.BACKUP", false},
        {"CURVIM.MEM.Backup", false},
        {"CURVIM.MEM.abc12f", false},   // digits are not in the temporary names
        {"CURVIM.MEM.abcdefg", false},  // seven letters
        {"CURVIM.MEM.abcde", false},    // five
        {"CURVIM.MEM-abcdef", false},   // no dot
        {"OTHER.MEM.abcdef", false},    // another image's
        {"CURVIM.MEMX.abcdef", false},  // a longer name
        {"XCURVIM.MEM.abcdef", false},  // another prefix
        {"CURVIM.MEM", false},          // the image itself
        {"CURVIM.MEM.bak", false},
        {"CURVIM.MEM.unreadable-20261216-0912", false},
        {"CURVIM.MEM.ab\xC3\xA9"
         "de",
         false},  // not ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSaveLeftoverName("CURVIM.MEM", c.name), c.leftover) << c.name;
    EXPECT_FALSE(isSaveLeftoverName("", ".abcdef"));
}

TEST(MemoryFilePolicy, LeftoversHoldNothingOrTheStartOfAnImage) {
    const std::string sig(kMemorySignature);
    EXPECT_TRUE(isSaveLeftoverContent(""));
    EXPECT_TRUE(isSaveLeftoverContent(sig.substr(0, 5)));
    EXPECT_TRUE(isSaveLeftoverContent(sig + std::string(40, '\0')));
    EXPECT_FALSE(isSaveLeftoverContent("my own notes"));
    EXPECT_FALSE(isSaveLeftoverContent("Curvimetry Save File\r\n"));
}

TEST(MemoryFilePolicy, HistoryTextIsUtf8WithOneLinePerHistoryLine) {
    const std::vector<std::string> lines{
        "Eqn: \xFB"
        "9",
        "Ans: 3", "", "x\xFD\xF1\xE3\xE9\xF3\xF2"};
    EXPECT_EQ(historyText(lines),
              "Eqn: \u221A9\nAns: 3\n\nx\u00B2\u00B1\u03C0\u0398\u2264\u2265\n");
    EXPECT_EQ(historyText({}), "");
}

TEST(MemoryFilePolicy, CalculatorBlockSizeCountsEveryCarriageReturn) {
    EXPECT_EQ(calculatorBlockSize("", {}), 1u);
    EXPECT_EQ(calculatorBlockSize("2+2", {"Eqn: 2+2", "Ans: 4", ""}), 4u + 9 + 7 + 1);
    // The same count the image writer uses: a history of exactly the limit fits whole.
    const std::vector<std::string> full(kMemoryBlockLimit / 2 - 1, "a");
    const std::size_t size = calculatorBlockSize("", full);
    MemoryImage m;
    m.history = full;
    EXPECT_EQ(size <= kMemoryBlockLimit, writeMemoryImage(m).droppedHistoryLines == 0);
    EXPECT_EQ(size, kMemoryBlockLimit - 2);
    m.history.push_back("bb");  // one character more than a block holds
    EXPECT_EQ(calculatorBlockSize("", m.history), kMemoryBlockLimit + 1);
    EXPECT_GT(writeMemoryImage(m).droppedHistoryLines, 0);
}

}  // namespace
}  // namespace curv
