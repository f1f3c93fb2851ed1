#include "shell/session/ChangedFilePolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace curv {
namespace {

FileFingerprint regular(std::uint64_t size, std::int64_t modified, std::string digest) {
    return FileFingerprint{FileKind::Regular, size, modified, std::move(digest)};
}

const FileFingerprint kMissing{};
const FileFingerprint kSaved = regular(135, 1000, "aa11");

struct ChangeCase {
    const char* name;
    std::optional<FileFingerprint> known;
    FileFingerprint now;
    DiskChange change;
    bool ask;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(DiskChangeTest, ComparesWithWhatThisWindowKnew) {
    const ChangeCase& c = GetParam();
    EXPECT_EQ(diskChange(c.known, c.now), c.change);
    EXPECT_EQ(mustAskBeforeSave(diskChange(c.known, c.now)), c.ask);
}

INSTANTIATE_TEST_SUITE_P(
    ChangedFilePolicy, DiskChangeTest,
    testing::Values(
        // Never read or written by this window: the save dialog asks before replacing it.
        ChangeCase{"neverSeen", std::nullopt, kSaved, DiskChange::Unknown, false},
        ChangeCase{"neverSeenMissing", std::nullopt, kMissing, DiskChange::Unknown, false},
        ChangeCase{"same", kSaved, kSaved, DiskChange::Unchanged, false},
        // Written again with the same bytes (or touched): nothing there can be lost.
        ChangeCase{"touched", kSaved, regular(135, 2000, "aa11"), DiskChange::Unchanged, false},
        ChangeCase{"otherBytesSameSize", kSaved, regular(135, 1000, "bb22"), DiskChange::Changed,
                   true},
        ChangeCase{"otherBytesNewTime", kSaved, regular(135, 2000, "bb22"), DiskChange::Changed,
                   true},
        // A digest cannot tell apart files of other sizes that collide; the size can.
        ChangeCase{"otherSize", kSaved, regular(136, 1000, "aa11"), DiskChange::Changed, true},
        // Could not be read now: an empty digest matches no file that was read.
        ChangeCase{"unreadableNow", kSaved, regular(135, 1000, ""), DiskChange::Changed, true},
        ChangeCase{"vanished", kSaved, kMissing, DiskChange::Vanished, true},
        ChangeCase{"appeared", kMissing, kSaved, DiskChange::Appeared, true},
        ChangeCase{"stillMissing", kMissing, kMissing, DiskChange::Unchanged, false},
        // The save refuses these with its own reason; there is nothing to ask.
        ChangeCase{"nowAFolder", kSaved, FileFingerprint{FileKind::Folder, 0, 0, {}},
                   DiskChange::NotAFile, false},
        ChangeCase{"nowAPipe", kSaved, FileFingerprint{FileKind::Fifo, 0, 0, {}},
                   DiskChange::NotAFile, false}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(ChangedFilePolicy, EachAnswerHasOneAction) {
    struct Case {
        ChangedFileAnswer answer;
        SaveMoment moment;
        SaveAction action;
    };
    const Case cases[] = {
        {ChangedFileAnswer::Overwrite, SaveMoment::Command, SaveAction::WriteHere},
        {ChangedFileAnswer::Overwrite, SaveMoment::Exit, SaveAction::WriteHere},
        {ChangedFileAnswer::SaveAs, SaveMoment::Command, SaveAction::AskName},
        {ChangedFileAnswer::SaveAs, SaveMoment::Exit, SaveAction::AskName},
        {ChangedFileAnswer::KeepBoth, SaveMoment::Command, SaveAction::WriteBeside},
        {ChangedFileAnswer::KeepBoth, SaveMoment::Exit, SaveAction::WriteBeside},
        // The window stays open: nothing written, nothing lost.
        {ChangedFileAnswer::Cancel, SaveMoment::Command, SaveAction::DontWrite},
        // The window goes: a session not written now is gone, so both are kept.
        {ChangedFileAnswer::Cancel, SaveMoment::Exit, SaveAction::WriteBeside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveActionFor(c.answer, c.moment), c.action)
            << static_cast<int>(c.answer) << " at " << static_cast<int>(c.moment);
    EXPECT_EQ(saveActionWhenNameCancelled(SaveMoment::Command), SaveAction::DontWrite);
    EXPECT_EQ(saveActionWhenNameCancelled(SaveMoment::Exit), SaveAction::WriteBeside);
}

TEST(ChangedFilePolicy, KeepBothNamesPutTheStampBeforeTheExtension) {
    const FileStamp when{2027, 1, 2, 2, 31};
    struct Case {
        const char* image;
        int n;
        const char* beside;
    };
    const Case cases[] = {
        {"CURVIM.MEM", 1, "CURVIM-20270102-0231.MEM"},
        {"CURVIM.MEM", 2, "CURVIM-20270102-0231-2.MEM"},
        {"/home/u/work/CURVIM.MEM", 1, "/home/u/work/CURVIM-20270102-0231.MEM"},
        {"/home/u/session", 3, "/home/u/session-20270102-0231-3"},
        // A dot in a folder's name is no extension of the file's.
        {"/home/u.v/session", 1, "/home/u.v/session-20270102-0231"},
        // Nor is a leading dot.
        {"/tmp/.curvim", 1, "/tmp/.curvim-20270102-0231"},
        {"a.b.mem", 1, "a.b-20270102-0231.mem"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepBothFileName(c.image, when, c.n), c.beside) << c.image << " " << c.n;
}

TEST(ChangedFilePolicy, KeepBothNamesNeverLookLikeTheProgramsOwnFiles) {
    // The clean-up after a save and the history look-up take only their own names: a session
    // kept beside the image must never be taken for one.
    const std::string beside = keepBothFileName("CURVIM.MEM", FileStamp{2027, 1, 2, 2, 31});
    EXPECT_FALSE(isSaveLeftoverName("CURVIM.MEM", beside));
    EXPECT_FALSE(isHistoryFileName("CURVIM.MEM", beside));
    EXPECT_FALSE(isSaveLeftoverName("CURVIM.MEM", lockFileName("CURVIM.MEM")));
    EXPECT_EQ(lockFileName("/w/CURVIM.MEM"), "/w/CURVIM.MEM.curvimetry-lock");
}

}  // namespace
}  // namespace curv
