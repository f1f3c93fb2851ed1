// A very long history saved to a memory image: the newest lines that fit are kept whole, the
// rest are counted, and the image reads back to exactly what was kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/session/MemoryImage.h"

namespace curv {
namespace {

// Lines of varying length, as a long session of typed commands and answers leaves them.
std::vector<std::string> longSession(int lines) {
    std::vector<std::string> history;
    history.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        if (i % 3 == 0)
            history.push_back("Eqn: " + std::to_string(i) + "+1");
        else if (i % 3 == 1)
            history.push_back("Ans: " + std::to_string(i));
        else
            history.emplace_back();  // the empty line that closes each command
    }
    return history;
}

struct StressCase {
    const char* name;
    int lines;
    int selected;  // in the full history
    std::size_t inputLength;
};

void PrintTo(const StressCase& c, std::ostream* os) {
    *os << c.name;
}

class LongHistory : public ::testing::TestWithParam<StressCase> {};

TEST_P(LongHistory, KeepsTheNewestLinesThatFit) {
    const StressCase& c = GetParam();
    MemoryImage image;
    image.calcInput = std::string(c.inputLength, '7');
    image.history = longSession(c.lines);
    image.historyIndex = c.selected;
    image.eqnList = "y=x^2\r\ny=2x";

    const MemoryWriteResult w = writeMemoryImage(image);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    ASSERT_GT(w.droppedHistoryLines, 0);
    ASSERT_LT(w.droppedHistoryLines, c.lines);

    const LoadedMemoryImage back = readMemoryImage(w.bytes);
    ASSERT_TRUE(back.calcRead);
    EXPECT_EQ(back.calcInput, image.calcInput);
    EXPECT_EQ(back.eqnList, image.eqnList);
    const std::vector<std::string> kept(image.history.begin() + w.droppedHistoryLines,
                                        image.history.end());
    EXPECT_EQ(back.history, kept);

    // The block is as full as it may be: one more (older) line would not have fitted.
    std::size_t block = image.calcInput.size() + 1;
    for (const auto& line : kept)
        block += line.size() + 1;
    EXPECT_LE(block, kMemoryBlockLimit);
    EXPECT_GT(block + image.history[w.droppedHistoryLines - 1].size() + 1, kMemoryBlockLimit);

    // The selection follows its line when the line was kept, and is cleared when it was not.
    const int expected =
        c.selected >= w.droppedHistoryLines ? c.selected - w.droppedHistoryLines : -1;
    ASSERT_TRUE(back.textWindowIndex.has_value());
    EXPECT_EQ(*back.textWindowIndex, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stress, LongHistory,
    ::testing::Values(StressCase{"HundredThousandLinesNewestSelected", 100000, 99998, 3},
                      StressCase{"HundredThousandLinesOldestSelected", 100000, 0, 0},
                      StressCase{"HundredThousandLinesNothingSelected", 100000, -1, 0},
                      StressCase{"LongInputLineLeavesRoomForFewLines", 100000, 99999, 32000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongHistory, InputLineThatFillsTheBlockLeavesNoHistory) {
    MemoryImage image;
    image.calcInput = std::string(kMemoryBlockLimit - 1, '1');
    image.history = longSession(100000);
    const MemoryWriteResult w = writeMemoryImage(image);
    ASSERT_EQ(w.error, MemoryWriteError::None);
    EXPECT_EQ(w.droppedHistoryLines, 100000);
    const LoadedMemoryImage back = readMemoryImage(w.bytes);
    EXPECT_EQ(back.calcInput, image.calcInput);
    EXPECT_TRUE(back.history.empty());
}

}  // namespace
}  // namespace curv
