#pragma once

// The memory image file: a packed little-endian header of 133 bytes followed by three text blocks
// (equation list, calculator page, solver page). This is the byte format only: no file, no
// widget. Texts are code page 437 bytes, one byte per character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace curv {

inline constexpr std::size_t kMemoryHeaderSize = 133;
// Every block length is a signed 16-bit number.
inline constexpr std::size_t kMemoryBlockLimit = 32767;
// "Curvimetry Save File", a carriage return and an escape: 22 bytes. They are kept in one named
// array that the view points into: two mentions of the same string literal need not be one
// object, and a compiler may fold the view's begin and end from different copies, which makes a
// range of them with no size.
inline constexpr char kMemorySignatureBytes[] = "Curvimetry Save File\r\x1b";
inline constexpr std::string_view kMemorySignature{kMemorySignatureBytes, 22};
inline constexpr std::int16_t kMemoryVersion = 1;

// The header exactly as stored. Positions are 1-based byte positions in the file.
struct MemoryImageHeader {
    std::array<char, 22> signature{};
    std::int16_t version = 0;
    std::int16_t eqnListLen = 0;
    std::int32_t eqnListPos = 0;
    std::int16_t calcLen = 0;
    std::int32_t calcPos = 0;
    std::int16_t spareLen = 0;  // reserved, written as 0
    std::int32_t sparePos = 0;  // reserved, written as 0
    std::int16_t trigMode = 0;  // 1 Degree, 0 Radian
    std::int16_t showWork = 0;
    std::int16_t eqnAcc = 0;
    double xMin = 0, xMax = 0, xScl = 0, yMin = 0, yMax = 0, yScl = 0;
    double tMin = 0, tMax = 0, tStep = 0;
    std::uint8_t showCoord = 0;
    std::int16_t graphAcc = 0;
    std::int32_t solverPos = 0;
    std::int16_t solverLen = 0;
    std::int16_t varListIndex = 0;
    std::int16_t textWindowIndex = 0;
};

std::array<unsigned char, kMemoryHeaderSize> encodeMemoryHeader(const MemoryImageHeader& header);
// The header of a complete 133-byte prefix.
MemoryImageHeader decodeMemoryHeader(std::span<const unsigned char, kMemoryHeaderSize> bytes);

// The nine numbers of the Graphing Range dialog's boxes.
struct GraphRangeValues {
    double xMin = -10, xMax = 10, xScl = 1;
    double yMin = -10, yMax = 10, yScl = 1;
    double tMin = 0, tMax = 360, tStep = 1;
};

// Everything a save stores, in the form it is stored.
struct MemoryImage {
    std::string eqnList;               // InputLine(1), line breaks included
    std::string calcInput;             // InputLine(0)
    std::vector<std::string> history;  // TextWindow, first to last
    int historyIndex = -1;
    std::string solverInput;  // InputLine(2)
    std::vector<std::string> varList;
    int varListIndex = -1;
    bool degree = true;  // TrigMode(1) selected
    bool showWork = false;
    std::int16_t eqnAcc = 75;
    GraphRangeValues range;
    bool showCoord = true;
    std::int16_t graphAcc = 55;
};

// An accuracy value as the header holds it: nearest integer (halves to even), clamped to the
// signed 16-bit range.
std::int16_t storedAccuracy(double value);

enum class MemoryWriteError {
    None,
    EquationListTooLong,  // the equation list block would exceed kMemoryBlockLimit
    CalcInputTooLong,     // even with no history line the calculator block would not fit
    SolverTooLong,        // the solver block would exceed kMemoryBlockLimit
};

struct MemoryWriteResult {
    std::vector<unsigned char> bytes;  // empty when error is not None
    MemoryWriteError error = MemoryWriteError::None;
    int droppedHistoryLines = 0;  // oldest history lines left out so that the block fits
};

// Header followed by the three blocks. A calculator block that would be too long loses its oldest
// history lines, whole, until it fits; any other block that cannot fit fails the whole image.
MemoryWriteResult writeMemoryImage(const MemoryImage& image);

// A block split at carriage returns: the text before the first one, then every later piece. Text
// after the last carriage return is dropped; a block without one gives no first piece.
struct SplitBlock {
    std::optional<std::string> first;
    std::vector<std::string> rest;
};
SplitBlock splitMemoryBlock(std::string_view block);
// The inverse: first, then every entry, each followed by a carriage return.
std::string joinMemoryBlock(std::string_view first, const std::vector<std::string>& entries);

// Random access to the bytes of an image, so a large file need not be read whole.
class MemoryByteSource {
public:
    virtual ~MemoryByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Up to count bytes from the 0-based offset; fewer at the end of the data.
    virtual std::string read(std::uint64_t offset, std::size_t count) = 0;
};

class MemorySpanSource : public MemoryByteSource {
public:
    explicit MemorySpanSource(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t count) override;

private:
    std::span<const unsigned char> bytes_;
};

// Whether the first bytes of a file are the signature. A file cut inside the signature passes
// when the bytes it has are the signature's own, so a truncated image still loads what it holds.
bool startsWithMemorySignature(std::string_view firstBytes);

// What a read found. Every field is present only when the file held it: a page or setting whose
// part is missing (an empty file, a header cut short, a block of an older version) is left as it
// was. Blocks are cut at the end of the file; a negative length or a position before the file
// reads as an empty block. A file that does not begin with the signature is not read at all.
struct LoadedMemoryImage {
    bool foreign = false;  // not a memory image: nothing else is filled in
    // The header places a block that is read where the file has none: a negative length or
    // position, or a block that reaches past the end of the file. What could be read is still
    // filled in, but the file is damaged and is not to be loaded.
    bool damaged = false;
    std::optional<std::int16_t> version;
    std::optional<std::string> eqnList;  // InputLine(1)
    // The calculator block was read: the history is emptied and refilled from historyLines;
    // calcInput is there only when the block held a carriage return.
    bool calcRead = false;
    std::optional<std::string> calcInput;
    std::vector<std::string> history;
    std::optional<std::int16_t> trigMode;
    std::optional<bool> showWork;
    std::optional<std::int16_t> eqnAcc;
    std::optional<double> xMin, xMax, xScl, yMin, yMax, yScl, tMin, tMax, tStep;
    std::optional<std::int16_t> graphAcc;
    std::optional<bool> showCoord;
    // Solver page, read only for a version above 0.
    bool solverRead = false;
    std::optional<std::string> solverInput;
    std::vector<std::string> varList;
    std::optional<std::int16_t> textWindowIndex;
    std::optional<std::int16_t> varListIndex;
};

LoadedMemoryImage readMemoryImage(MemoryByteSource& source);
LoadedMemoryImage readMemoryImage(std::span<const unsigned char> bytes);

}  // namespace curv
