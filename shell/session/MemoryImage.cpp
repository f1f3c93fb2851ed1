/*
 * Packs the state of a session into the bytes of a memory image and unpacks it again. Writing
 * settles the text blocks first, because the header needs their lengths and positions, then
 * encodes the header and appends the blocks in the order those positions assume. Reading checks
 * the signature, then takes each header field only if its bytes are there and fetches the blocks
 * through a MemoryByteSource. Both directions share one table of offsets and one pair of
 * little-endian helpers, so a change of layout has to keep encoder, decoder and reader in step.
 */
#include "shell/session/MemoryImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace curv {

namespace {

// Byte offsets of the header fields (0-based, packed).
namespace off {
// Each offset is the previous one plus the width of the previous field, with no padding: ShowCoord
// takes one byte at 120, so GraphAcc starts at the odd offset 121. The last field ends at 131 + 2
// = 133, which is kMemoryHeaderSize.
constexpr std::size_t Signature = 0;
constexpr std::size_t Version = 22;
constexpr std::size_t EqnListLen = 24;
constexpr std::size_t EqnListPos = 26;
constexpr std::size_t CalcLen = 30;
constexpr std::size_t CalcPos = 32;
constexpr std::size_t SpareLen = 36;
constexpr std::size_t SparePos = 38;
constexpr std::size_t TrigMode = 42;
constexpr std::size_t ShowWork = 44;
constexpr std::size_t EqnAcc = 46;
constexpr std::size_t XMin = 48;
constexpr std::size_t XMax = 56;
constexpr std::size_t XScl = 64;
constexpr std::size_t YMin = 72;
constexpr std::size_t YMax = 80;
constexpr std::size_t YScl = 88;
constexpr std::size_t TMin = 96;
constexpr std::size_t TMax = 104;
constexpr std::size_t TStep = 112;
constexpr std::size_t ShowCoord = 120;
constexpr std::size_t GraphAcc = 121;
constexpr std::size_t SolverPos = 123;
constexpr std::size_t SolverLen = 127;
constexpr std::size_t VarListIndex = 129;
constexpr std::size_t TextWindowIndex = 131;
}  // namespace off

// Writes the low byte first by shifting, so the result does not depend on the byte order of the
// machine and the target needs no alignment. 300 (0x012C) becomes 2C 01, and -1 as a 16-bit value
// becomes FF FF. The argument's type decides how many bytes are written.
template <typename T>
void putLE(unsigned char* out, T value) {
    using U = std::make_unsigned_t<T>;
    auto bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The bit pattern is stored unchanged, so infinities and negative zero survive the trip as well.
void putDouble(unsigned char* out, double value) {
    putLE(out, std::bit_cast<std::uint64_t>(value));
}

// Each byte is widened to U before the shift; left as a promoted int, it could not be shifted by
// 32 or more for the 64-bit case. The final cast brings back the sign: FF FF read as a signed
// 16-bit value is -1.
template <typename T>
T getLE(const unsigned char* in) {
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<U>(U(in[i]) << (8 * i));
    return static_cast<T>(bits);
}

double getDouble(const unsigned char* in) {
    return std::bit_cast<double>(getLE<std::uint64_t>(in));
}

// The header prefix of a file that may be shorter than the header: a field is there only when
// all of its bytes are.
class HeaderPrefix {
public:
    explicit HeaderPrefix(std::string bytes) : bytes_(std::move(bytes)) {}

    template <typename T>
    std::optional<T> get(std::size_t offset) const {
        // The field's last byte has to be present too: the version at offset 22 needs 24 bytes, so
        // a 23-byte file has no version rather than half of one.
        if (offset + sizeof(T) > bytes_.size()) return std::nullopt;
        return getLE<T>(data() + offset);
    }
    std::optional<double> getD(std::size_t offset) const {
        if (offset + sizeof(double) > bytes_.size()) return std::nullopt;
        return getDouble(data() + offset);
    }

private:
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(bytes_.data());
    }
    std::string bytes_;
};

// Length characters at a 1-based position, cut at the end of the data; a length of 0 or less or
// a position before the first byte gives the empty text.
std::string readBlock(MemoryByteSource& source, std::int32_t position, std::int16_t length) {
    if (length <= 0 || position < 1) return {};
    // Positions count from 1, so 134 means offset 133, the first byte after the header.
    const auto offset = static_cast<std::uint64_t>(position) - 1;
    if (offset >= source.size()) return {};
    return source.read(offset, static_cast<std::size_t>(length));
}

// Whether a block of the header lies within a file of this size. An empty block may stand
// anywhere from the first byte to just past the end.
bool blockFits(std::uint64_t fileSize, std::int32_t position, std::int16_t length) {
    // Negative values have to be refused before the casts below, which would turn them into huge
    // unsigned numbers. A length of 0 passes with position 0 too, so a pair of zero fields does
    // not mark a file as damaged.
    if (length < 0 || position < 0) return false;
    if (length == 0) return true;
    if (position < 1) return false;
    // The sum is made in 64 bits because a large position plus a length can exceed 32 bits. In a
    // 233-byte file a block at 134 may be 100 long (133 + 100 = 233), while 101 reaches past the
    // end.
    return static_cast<std::uint64_t>(position) - 1 + static_cast<std::uint64_t>(length) <=
           fileSize;
}

}  // namespace

// The member types of MemoryImageHeader set the widths here: widening one without moving the
// offsets after it would make its bytes overlap the next field.
std::array<unsigned char, kMemoryHeaderSize> encodeMemoryHeader(const MemoryImageHeader& h) {
    std::array<unsigned char, kMemoryHeaderSize> b{};
    unsigned char* p = b.data();
    std::copy(h.signature.begin(), h.signature.end(), p + off::Signature);
    putLE(p + off::Version, h.version);
    putLE(p + off::EqnListLen, h.eqnListLen);
    putLE(p + off::EqnListPos, h.eqnListPos);
    putLE(p + off::CalcLen, h.calcLen);
    putLE(p + off::CalcPos, h.calcPos);
    putLE(p + off::SpareLen, h.spareLen);
    putLE(p + off::SparePos, h.sparePos);
    putLE(p + off::TrigMode, h.trigMode);
    putLE(p + off::ShowWork, h.showWork);
    putLE(p + off::EqnAcc, h.eqnAcc);
    putDouble(p + off::XMin, h.xMin);
    putDouble(p + off::XMax, h.xMax);
    putDouble(p + off::XScl, h.xScl);
    putDouble(p + off::YMin, h.yMin);
    putDouble(p + off::YMax, h.yMax);
    putDouble(p + off::YScl, h.yScl);
    putDouble(p + off::TMin, h.tMin);
    putDouble(p + off::TMax, h.tMax);
    putDouble(p + off::TStep, h.tStep);
    p[off::ShowCoord] = h.showCoord;
    putLE(p + off::GraphAcc, h.graphAcc);
    putLE(p + off::SolverPos, h.solverPos);
    putLE(p + off::SolverLen, h.solverLen);
    putLE(p + off::VarListIndex, h.varListIndex);
    putLE(p + off::TextWindowIndex, h.textWindowIndex);
    return b;
}

// Needs all 133 bytes, which the fixed-size span demands of the caller, and judges no value. Files
// that may be shorter go through HeaderPrefix in readMemoryImage instead.
MemoryImageHeader decodeMemoryHeader(std::span<const unsigned char, kMemoryHeaderSize> bytes) {
    const unsigned char* p = bytes.data();
    MemoryImageHeader h;
    std::copy(p + off::Signature, p + off::Signature + h.signature.size(), h.signature.begin());
    h.version = getLE<std::int16_t>(p + off::Version);
    h.eqnListLen = getLE<std::int16_t>(p + off::EqnListLen);
    h.eqnListPos = getLE<std::int32_t>(p + off::EqnListPos);
    h.calcLen = getLE<std::int16_t>(p + off::CalcLen);
    h.calcPos = getLE<std::int32_t>(p + off::CalcPos);
    h.spareLen = getLE<std::int16_t>(p + off::SpareLen);
    h.sparePos = getLE<std::int32_t>(p + off::SparePos);
    h.trigMode = getLE<std::int16_t>(p + off::TrigMode);
    h.showWork = getLE<std::int16_t>(p + off::ShowWork);
    h.eqnAcc = getLE<std::int16_t>(p + off::EqnAcc);
    h.xMin = getDouble(p + off::XMin);
    h.xMax = getDouble(p + off::XMax);
    h.xScl = getDouble(p + off::XScl);
    h.yMin = getDouble(p + off::YMin);
    h.yMax = getDouble(p + off::YMax);
    h.yScl = getDouble(p + off::YScl);
    h.tMin = getDouble(p + off::TMin);
    h.tMax = getDouble(p + off::TMax);
    h.tStep = getDouble(p + off::TStep);
    h.showCoord = p[off::ShowCoord];
    h.graphAcc = getLE<std::int16_t>(p + off::GraphAcc);
    h.solverPos = getLE<std::int32_t>(p + off::SolverPos);
    h.solverLen = getLE<std::int16_t>(p + off::SolverLen);
    h.varListIndex = getLE<std::int16_t>(p + off::VarListIndex);
    h.textWindowIndex = getLE<std::int16_t>(p + off::TextWindowIndex);
    return h;
}

std::int16_t storedAccuracy(double value) {
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    // Infinities need no such case, since the clamp brings them to a limit. With the default
    // rounding 74.5 gives 74, 75.5 gives 76, and 40000 gives 32767.
    if (std::isnan(value)) return 0;
    // Halves go to the even neighbour, as the default rounding mode does.
    const double rounded = std::nearbyint(std::clamp(value, lo, hi));
    return static_cast<std::int16_t>(rounded);
}

// "2+2\r4\r5" gives first "2+2" and rest {"4"}; the unfinished "5" is left out, so a block cut
// short does not yield a partial entry.
SplitBlock splitMemoryBlock(std::string_view block) {
    SplitBlock out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = block.find('\r', start);
        if (cr == std::string_view::npos) break;
        std::string piece(block.substr(start, cr - start));
        // Tests whether a first piece exists, not whether it has text: "\rA\r" gives an empty
        // first piece and rest {"A"}.
        if (!out.first)
            out.first = std::move(piece);
        else
            out.rest.push_back(std::move(piece));
        start = cr + 1;
    }
    return out;
}

// Entries must not contain a carriage return themselves, or splitMemoryBlock would return them as
// several entries.
std::string joinMemoryBlock(std::string_view first, const std::vector<std::string>& entries) {
    std::size_t size = first.size() + 1;
    for (const auto& e : entries)
        size += e.size() + 1;
    std::string block;
    block.reserve(size);
    block.append(first).push_back('\r');
    for (const auto& e : entries)
        block.append(e).push_back('\r');
    return block;
}

MemoryWriteResult writeMemoryImage(const MemoryImage& image) {
    MemoryWriteResult result;
    if (image.eqnList.size() > kMemoryBlockLimit) {
        result.error = MemoryWriteError::EquationListTooLong;
        return result;
    }

    // The calculator block keeps the newest history lines that fit, dropping the oldest whole.
    if (image.calcInput.size() + 1 > kMemoryBlockLimit) {
        result.error = MemoryWriteError::CalcInputTooLong;
        return result;
    }
    std::size_t calcSize = image.calcInput.size() + 1;
    std::size_t keepFrom = image.history.size();
    // Runs from the newest line backwards and stops at the first that does not fit, even if an
    // older, shorter one would, so the kept lines are an unbroken tail. With an empty input line
    // and lines of 20000, 15000 and 10000 characters, the size grows from 1 to 10002 to 25003; the
    // oldest would make 45004, so keepFrom ends at 1.
    while (keepFrom > 0 && calcSize + image.history[keepFrom - 1].size() + 1 <= kMemoryBlockLimit) {
        --keepFrom;
        calcSize += image.history[keepFrom].size() + 1;
    }
    const std::vector<std::string> kept(image.history.begin() + static_cast<long>(keepFrom),
                                        image.history.end());
    const std::string calcBlock = joinMemoryBlock(image.calcInput, kept);
    int historyIndex = image.historyIndex;
    if (historyIndex >= 0) {
        // The selection has to follow its line to the new numbering: with 3 lines dropped, index 5
        // becomes 2, while index 2 pointed at a dropped line and becomes -1.
        historyIndex -= static_cast<int>(keepFrom);
        if (historyIndex < 0 || historyIndex >= static_cast<int>(kept.size())) historyIndex = -1;
    }

    const std::string solverBlock = joinMemoryBlock(image.solverInput, image.varList);
    // Unlike the history, the variable list is not shortened. Nothing has been put into
    // result.bytes yet, so the caller gets an error with no partial image.
    if (solverBlock.size() > kMemoryBlockLimit) {
        result.error = MemoryWriteError::SolverTooLong;
        return result;
    }

    MemoryImageHeader h;
    std::copy(kMemorySignature.begin(), kMemorySignature.end(), h.signature.begin());
    h.version = kMemoryVersion;
    h.trigMode = image.degree ? 1 : 0;
    h.showWork = image.showWork ? 1 : 0;
    h.eqnAcc = image.eqnAcc;
    h.xMin = image.range.xMin;
    h.xMax = image.range.xMax;
    h.xScl = image.range.xScl;
    h.yMin = image.range.yMin;
    h.yMax = image.range.yMax;
    h.yScl = image.range.yScl;
    h.tMin = image.range.tMin;
    h.tMax = image.range.tMax;
    h.tStep = image.range.tStep;
    h.graphAcc = image.graphAcc;
    h.showCoord = image.showCoord ? 1 : 0;

    // The first block starts at the 1-based position 134. Each later position is the previous one
    // plus the previous length, so an equation list of 10 bytes puts the calculator block at 144.
    const auto pos = static_cast<std::int32_t>(kMemoryHeaderSize + 1);
    h.eqnListPos = pos;
    h.eqnListLen = static_cast<std::int16_t>(image.eqnList.size());
    h.calcPos = h.eqnListPos + h.eqnListLen;
    h.calcLen = static_cast<std::int16_t>(calcBlock.size());
    // A selected index fits the field: it is below the number of kept lines, and each of those
    // takes at least its carriage return out of a block of at most 32767 bytes.
    h.textWindowIndex = static_cast<std::int16_t>(historyIndex);
    h.solverPos = h.calcPos + h.calcLen;
    h.solverLen = static_cast<std::int16_t>(solverBlock.size());
    // An index the field cannot hold selects nothing.
    h.varListIndex = image.varListIndex >= -1 && image.varListIndex <= 32767
                         ? static_cast<std::int16_t>(image.varListIndex)
                         : std::int16_t{-1};

    const auto header = encodeMemoryHeader(h);
    auto& bytes = result.bytes;
    bytes.reserve(kMemoryHeaderSize + image.eqnList.size() + calcBlock.size() + solverBlock.size());
    bytes.insert(bytes.end(), header.begin(), header.end());
    // The blocks must follow in this order without gaps, since the positions in the header were
    // computed that way.
    bytes.insert(bytes.end(), image.eqnList.begin(), image.eqnList.end());
    bytes.insert(bytes.end(), calcBlock.begin(), calcBlock.end());
    bytes.insert(bytes.end(), solverBlock.begin(), solverBlock.end());
    // keepFrom is the index of the first line kept and therefore also the number of lines dropped
    // before it.
    result.droppedHistoryLines = static_cast<int>(keepFrom);
    return result;
}

std::string MemorySpanSource::read(std::uint64_t offset, std::size_t count) {
    // Has to come before the subtraction, which would wrap around for an offset past the end.
    if (offset >= bytes_.size()) return {};
    const auto avail = static_cast<std::size_t>(bytes_.size() - offset);
    const auto n = std::min(count, avail);
    const auto* first = bytes_.data() + offset;
    return std::string(reinterpret_cast<const char*>(first), n);
}

bool startsWithMemorySignature(std::string_view firstBytes) {
    // Compares only as many bytes as both have, so an empty text passes; readMemoryImage deals
    // with an empty source before it asks.
    const std::size_t n = std::min(firstBytes.size(), kMemorySignature.size());
    return firstBytes.substr(0, n) == kMemorySignature.substr(0, n);
}

LoadedMemoryImage readMemoryImage(MemoryByteSource& source) {
    LoadedMemoryImage out;
    // An empty file is neither foreign nor damaged; it simply holds no field.
    if (source.size() == 0) return out;
    std::string headerBytes = source.read(0, kMemoryHeaderSize);
    // Settings taken from some other file would be nonsense (a random accuracy, infinite tick
    // spacings), so a file that is not an image gives nothing at all.
    if (!startsWithMemorySignature(headerBytes)) {
        out.foreign = true;
        return out;
    }
    const HeaderPrefix h(std::move(headerBytes));

    out.version = h.get<std::int16_t>(off::Version);

    // Equation list: its own block, or in the earlier format the calculator block.
    const bool oldFormat = out.version && *out.version == 0;
    // In version 0 the calculator fields serve twice: the equation list takes the block whole,
    // carriage returns included, and the code below splits the same block into input line and
    // history.
    const auto eqnLen = h.get<std::int16_t>(oldFormat ? off::CalcLen : off::EqnListLen);
    const auto eqnPos = h.get<std::int32_t>(oldFormat ? off::CalcPos : off::EqnListPos);
    if (out.version && eqnLen && eqnPos) {
        // The block is read even when it does not fit, so the caller gets the part that exists
        // together with the damaged mark.
        if (!blockFits(source.size(), *eqnPos, *eqnLen)) out.damaged = true;
        out.eqnList = readBlock(source, *eqnPos, *eqnLen);
    }

    const auto calcLen = h.get<std::int16_t>(off::CalcLen);
    const auto calcPos = h.get<std::int32_t>(off::CalcPos);
    if (calcLen && calcPos) {
        // Set even when the block turns out empty. applyMemoryImage then clears the history but
        // leaves the input line alone, because the split gave no first piece.
        out.calcRead = true;
        if (!blockFits(source.size(), *calcPos, *calcLen)) out.damaged = true;
        SplitBlock split = splitMemoryBlock(readBlock(source, *calcPos, *calcLen));
        out.calcInput = std::move(split.first);
        out.history = std::move(split.rest);
    }

    // From here each setting stands by itself: a file of 50 bytes still gives the angle mode, the
    // show-work flag and the equation accuracy, but no xMin, which needs bytes 48 to 55.
    out.trigMode = h.get<std::int16_t>(off::TrigMode);
    if (auto v = h.get<std::int16_t>(off::ShowWork)) out.showWork = *v != 0;
    out.eqnAcc = h.get<std::int16_t>(off::EqnAcc);
    // The range numbers are passed on as stored, infinities and NaN included; applyMemoryImage
    // leaves out those that are not finite.
    out.xMin = h.getD(off::XMin);
    out.xMax = h.getD(off::XMax);
    out.xScl = h.getD(off::XScl);
    out.yMin = h.getD(off::YMin);
    out.yMax = h.getD(off::YMax);
    out.yScl = h.getD(off::YScl);
    out.tMin = h.getD(off::TMin);
    out.tMax = h.getD(off::TMax);
    out.tStep = h.getD(off::TStep);
    if (auto v = h.get<std::uint8_t>(off::ShowCoord)) out.showCoord = *v != 0;
    out.graphAcc = h.get<std::int16_t>(off::GraphAcc);

    // A missing, zero or negative version gives no solver page and no list selections.
    if (out.version && *out.version > 0) {
        const auto solverPos = h.get<std::int32_t>(off::SolverPos);
        const auto solverLen = h.get<std::int16_t>(off::SolverLen);
        if (solverPos && solverLen) {
            out.solverRead = true;
            if (!blockFits(source.size(), *solverPos, *solverLen)) out.damaged = true;
            SplitBlock split = splitMemoryBlock(readBlock(source, *solverPos, *solverLen));
            out.solverInput = std::move(split.first);
            out.varList = std::move(split.rest);
        }
        // The indexes are not compared with the lists here; applyMemoryImage turns one beyond the
        // end of its list into no selection.
        out.textWindowIndex = h.get<std::int16_t>(off::TextWindowIndex);
        out.varListIndex = h.get<std::int16_t>(off::VarListIndex);
    }
    return out;
}

// The bytes need to live only for the duration of the call, since the result holds its own copies
// of the texts.
LoadedMemoryImage readMemoryImage(std::span<const unsigned char> bytes) {
    MemorySpanSource source(bytes);
    return readMemoryImage(source);
}

}  // namespace curv
