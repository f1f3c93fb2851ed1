#pragma once

// Shared by the passes of the evaluator.
//
// Each pass reads the text of one part and writes a new text, left to right, in one go: the
// text before the pass's position is what it has written (the head of every splice), the text
// after it is what it has not read yet (every rest). A splice is then "drop the left operand
// from the end of the output, write the result, skip the right operand of the input", which
// costs the length of what it writes, so a pass costs time linear in the length of the text.
//
// Numbers the evaluator writes are remembered with their values (slots), so that an operand that
// is exactly such a number is not read again. While a program is being recorded (see
// Program.h), each slot also names the register that holds its value in the program.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Compute.h"
#include "engine/Engine.h"

namespace curv::detail {

inline bool isDigitOrPoint(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}
// Characters a number in expression text is made of (the exponent mark is a capital only).
inline bool isNumberChar(char c) {
    return isDigitOrPoint(c) || c == 'E';
}
inline bool isSign(char c) {
    return c == '+' || c == '-';
}

// A number written as text without allocating: the number text form, or the signed text form.
struct NumberChars {
    char data[40];
    std::size_t size = 0;
    double readBack = 0.0;  // leadingNumber of the text
    std::string_view view() const { return {data, size}; }
};
NumberChars formatNumber(double value, bool withBlank);
// The number text form written straight into out, which has room for kNumberRoom characters;
// its length goes to size. Returns what the text reads back as.
inline constexpr std::size_t kNumberRoom = sizeof NumberChars::data;
double writeNumber(double value, char* out, std::size_t& size);
// A number whose text is written later, if at all: holdNumber works out what the text will read
// back as (returned) and keeps what writing it needs; writeHeld then writes the number text form
// as writeNumber does.
struct HeldNumber {
    double value = 0.0;
    std::uint64_t m = 0;  // the 15 digits, when quick
    int e = 0;            // the decimal exponent of the first
    bool quick = false;
};
double holdNumber(double value, HeldNumber& held);
void writeHeld(const HeldNumber& held, char* out, std::size_t& size);

// The value the number text of value reads back as: value rounded to 15 significant digits (a
// zero of either sign reads as +0).
double roundedValue(double value);

// A number in the text the evaluator wrote, or a value put in place of a letter: text[pos, end).
struct Slot {
    std::size_t pos;
    std::size_t end;
    double value;      // what the text reads back as
    std::int32_t reg;  // register of a recorded program, or kConstant
};
inline constexpr std::int32_t kConstant = -1;
// Put in place of a letter without being remembered as a slot.
inline constexpr std::int32_t kNotANumber = -2;

// A growable array of plain values (characters, slots) for the working texts. The passes add to
// it a few elements at a time, many times over: adding is inline, and only growing is a call.
// Its memory is kept from one evaluation to the next.
template <typename T>
class Buffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    Buffer(Buffer&& other) noexcept { swap(other); }
    Buffer& operator=(Buffer&& other) noexcept {
        swap(other);
        return *this;
    }
    ~Buffer() { std::free(heap_); }

    void swap(Buffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(heap_, other.heap_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t k) { return data_[k]; }
    const T& operator[](std::size_t k) const { return data_[k]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void clear() { size_ = 0; }
    // Only ever to a size it has had.
    void resize(std::size_t n) { size_ = n; }
    void pop_back() { --size_; }
    void reserve(std::size_t n) {
        if (n > capacity_) [[unlikely]]
            grow(n);
    }
    void push_back(const T& v) {
        reserve(size_ + 1);
        data_[size_++] = v;
    }
    void append(const T* p, std::size_t n) {
        reserve(size_ + n);
        if (n != 0) std::memcpy(data_ + size_, p, n * sizeof(T));
        size_ += n;
    }
    // Room for n more elements written straight in; the size does not change.
    T* room(std::size_t n) {
        reserve(size_ + n);
        return data_ + size_;
    }
    void grewBy(std::size_t n) { size_ += n; }
    // Gives the memory back.
    void release() { Buffer().swap(*this); }

private:
    [[gnu::noinline]] void grow(std::size_t n) {
        std::size_t c = capacity_ < 32 ? 32 : capacity_ * 2;
        while (c < n)
            c *= 2;
        T* p = static_cast<T*>(std::malloc(c * sizeof(T)));
        if (p == nullptr) throw std::bad_alloc();
        if (size_ != 0) std::memcpy(p, data_, size_ * sizeof(T));
        std::free(heap_);
        data_ = p;
        heap_ = p;
        capacity_ = c;
    }

    // Before the first growth the data is a shared empty array, never null (as a string's
    // data never is), and never written: every write reserves room first.
    static T* noData() {
        static T none[1] = {};
        return none;
    }

    T* data_ = noData();
    void* heap_ = nullptr;  // data_ once it is memory of its own
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The characters of a working text.
class Chars : public Buffer<char> {
public:
    using Buffer<char>::append;
    void append(std::string_view s) { append(s.data(), s.size()); }
    void assign(std::string_view s) {
        clear();
        append(s);
    }
    std::string_view view() const { return {data(), size()}; }
    std::size_t find(std::string_view s) const { return view().find(s); }
};

// Text with the slots in it, in order of position.
struct Text {
    Chars chars;
    Buffer<Slot> slots;
    void clear() {
        chars.clear();
        slots.clear();
    }
};

// A piece of a Text: chars[0, size) with its slots; slot positions are counted from `base`.
struct View {
    const char* chars = nullptr;
    std::size_t size = 0;
    const Slot* slots = nullptr;
    std::size_t slotCount = 0;
    std::size_t base = 0;
    std::string_view text() const { return {chars, size}; }
};
inline View viewOf(const Text& t) {
    return {t.chars.data(), t.chars.size(), t.slots.data(), t.slots.size(), 0};
}

// What an operand stands for in a recorded program: a number fixed by the text, or a register,
// possibly negated ("-" written before it, or a negative number read without its sign).
struct Operand {
    enum Kind : std::uint8_t { Constant, Register, Negated };
    Kind kind = Constant;
    std::uint32_t reg = 0;
    double value = 0.0;  // the value in this evaluation
};

class Recorder;

// The value of the whole evaluation, when the top level's last pass leaves nothing but its last
// result, which then is never written (nothing traced or recorded reads it).
struct HeldValue {
    bool held = false;
    double value = 0.0;
};

// One pass over a part: reads `in` from left to right and writes `out`. Given `last`, the pass is
// the top level's last: its last result is held back even with nothing after it, and when the
// text left is just that result, finish puts its value in *last and leaves `out` empty.
class Stream {
public:
    Stream(const View& in, Text& out, Recorder* rec, HeldValue* last = nullptr);

    std::size_t size() const { return in_.size; }
    char at(std::size_t k) const { return in_.chars[k]; }
    const char* data() const { return in_.chars; }
    const char* outputData() {
        settle();
        return out_.chars.data();
    }
    std::size_t outputSize() {
        settle();
        return out_.chars.size();
    }
    std::size_t position() const { return i_; }

    // Copies the input up to k (exclusive) to the output.
    void copyTo(std::size_t k);
    // True when the pass is the top level's last (see HeldValue).
    bool holdsLast() const { return last_ != nullptr; }
    // Copies the rest of the input.
    void finish() {
        if (last_ != nullptr && pending_ && i_ == in_.size && out_.chars.empty()) {
            pending_ = false;
            last_->held = true;
            last_->value = pendingValue_;
            return;
        }
        settle();
        copyTo(in_.size);
    }

    // Start (in the output) of the operand that ends at the end of the output: walks left over
    // number characters; a sign belongs unless a digit or point stands before it, and after an
    // "E" it is the exponent's.
    std::size_t scanLeft() const;
    // End (in the input) of the operand that starts at `from`, the character right after an
    // operator or a name: a sign belongs only as its first character or right after an "E".
    std::size_t scanRight(std::size_t from) const;

    // The leading number of output[b, end) and of input[b, e), with what it stands for.
    Operand readOutput(std::size_t b);
    Operand readInput(std::size_t b, std::size_t e) const;

    // True when the input at k begins with a digit or ".", which a value written before it must
    // be multiplied with.
    bool starAt(std::size_t k) const { return k < in_.size && isDigitOrPoint(in_.chars[k]); }
    char lastOutput() {
        settle();
        return out_.chars.back();
    }
    bool outputEmpty() {
        settle();
        return out_.chars.empty();
    }

    // output[outFrom, end) and input[position, inTo) are replaced by prefix, the number text of
    // the result and, when star, a "*". The result comes from compute() on the operands.
    // likelyTaken: the result is likely the next operator's left operand, so its text may be held
    // back until something needs it (outside a recording; see pending_).
    void splice(std::size_t outFrom, std::size_t inTo, std::string_view prefix, OpKind kind, Fn fn,
                const Operand& a, const Operand& b, double result, bool star,
                bool likelyTaken = false);
    // The same with nothing written for the result (fnInt).
    void spliceNothing(std::size_t outFrom, std::size_t inTo, std::string_view prefix);
    // Takes back the output from `from` on, and skips the input up to `to`: the function pass
    // needs both for a name that removing fnInt joined from text on either side.
    void dropOutput(std::size_t from);
    void skipInput(std::size_t to);

private:
    // Writes the result held back by splice, if any.
    void settle() {
        if (pending_) [[unlikely]]
            writePending();
    }
    void writePending();

    View in_;
    Text& out_;
    Recorder* rec_;
    std::size_t i_ = 0;
    std::size_t cursor_ = 0;  // first input slot not yet behind the position
    // A result at the end of the output whose text is not written yet: outside a recording, a
    // result that the next operator takes as its left operand is taken back before anything
    // reads its characters, so it is written only once something else needs the output. Until
    // then nothing is added after it and the output ends where it starts.
    bool pending_ = false;
    HeldValue* last_;
    HeldNumber pendingNumber_;
    double pendingValue_ = 0.0;  // what its text reads back as
};

// The passes, in the order the evaluator runs them. Each reads `in` and writes `out`, and
// returns the code that ends the evaluation, or CalcError::None to go on.
// The function pass also needs a buffer of its own (one sub-pass per name).
CalcError functionPass(const View& in, Text& out, Text& scratch, Recorder* rec,
                       const EvalContext& ctx);
CalcError rootSquarePass(const View& in, Text& out, Recorder* rec);
CalcError powerPass(const View& in, Text& out, Recorder* rec);
CalcError percentagePass(const View& in, Text& out, Recorder* rec);
// The last two may be the top level's last pass (`last`, as Stream takes it).
CalcError multiplyDividePass(const View& in, Text& out, Recorder* rec, HeldValue* last = nullptr);
CalcError addSubtractPass(const View& in, Text& out, Recorder* rec, HeldValue* last = nullptr);

// The function name that starts at text[0, n), if any: its length and function.
bool functionNameAt(const char* text, std::size_t n, std::size_t& length, Fn& fn);

// The leading number of a whole view, with what it stands for.
Operand readView(const View& v, Recorder* rec);

// Whole-text rewrites that run once before the parenthesis pass.
void rewriteEquation(std::string& text);
void removeDif(std::string& text);

}  // namespace curv::detail
