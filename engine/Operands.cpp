// The operand scans and the splice shared by every operator pass. There is no tokenizer: each
// operand is found by walking outward from its operator over the characters a number is made of.

#include <cstring>

#include "engine/Program.h"

namespace curv::detail {

namespace {

bool continuesNumber(char c) {
    return isDigitOrPoint(c) || c == 'E' || c == 'e';
}

// The leading number of chars[b, e), where slots[0, count) are the slots that may touch it
// (positions counted from base), and what it stands for while recording.
Operand readSpan(const char* chars, std::size_t b, std::size_t e, const Slot* slots,
                 std::size_t count, std::size_t base, Recorder* rec) {
    const Slot* hit = nullptr;
    std::size_t hits = 0;
    bool registers = false;
    for (std::size_t k = 0; k < count; ++k) {
        const Slot& s = slots[k];
        if (s.end - base > b && s.pos - base < e) {
            if (hit == nullptr) hit = &s;
            ++hits;
            registers |= s.reg != kConstant;
        }
    }
    Operand out;
    if (hits == 1 && hit->pos - base == b && hit->end - base == e) {
        out.value = hit->value;
    } else {
        out.value = leadingNumber(std::string_view(chars + b, e - b));
    }
    if (rec == nullptr || !registers) return out;
    // The operand is a register when it is the register's number, whole, with at most blanks and
    // one sign before it, and nothing after it that a number could go on with; or a negative
    // register's number without its sign.
    const std::size_t p = hit->pos - base;
    const std::size_t q = hit->end - base;
    if (hits != 1 || q > e || (q < e && continuesNumber(chars[q]))) {
        rec->fail();
        return out;
    }
    bool negated = false;
    if (b <= p) {
        std::size_t k = b;
        while (k < p && chars[k] == ' ')
            ++k;
        if (k < p && isSign(chars[k])) {
            negated = chars[k] == '-';
            if (chars[p] == '-') {
                rec->fail();
                return out;
            }
            ++k;
        }
        if (k != p) {
            rec->fail();
            return out;
        }
    } else if (b == p + 1 && chars[p] == '-') {
        negated = true;
    } else {
        rec->fail();
        return out;
    }
    out.kind = negated ? Operand::Negated : Operand::Register;
    out.reg = static_cast<std::uint32_t>(hit->reg);
    return out;
}

}  // namespace

Stream::Stream(const View& in, Text& out, Recorder* rec, HeldValue* last)
    : in_(in), out_(out), rec_(rec), last_(last) {
    out_.clear();
}

void Stream::writePending() {
    pending_ = false;
    const std::size_t pos = out_.chars.size();
    std::size_t size = 0;
    writeHeld(pendingNumber_, out_.chars.room(kNumberRoom), size);
    out_.chars.grewBy(size);
    out_.slots.push_back({pos, pos + size, pendingValue_, kConstant});
}

void Stream::copyTo(std::size_t k) {
    if (k <= i_) return;
    settle();
    const std::size_t shift = out_.chars.size();
    out_.chars.append(in_.chars + i_, k - i_);
    while (cursor_ < in_.slotCount) {
        const Slot& s = in_.slots[cursor_];
        const std::size_t pos = s.pos - in_.base;
        if (pos >= k) break;
        if (s.end - in_.base > k) {
            // Cut by the position: its first characters are now plain text.
            if (s.reg != kConstant && rec_ != nullptr) rec_->fail();
            ++cursor_;
            break;
        }
        if (pos >= i_) {
            out_.slots.push_back({pos - i_ + shift, s.end - in_.base - i_ + shift, s.value, s.reg});
        } else if (s.reg != kConstant && rec_ != nullptr) {
            rec_->fail();
        }
        ++cursor_;
    }
    i_ = k;
}

void Stream::skipInput(std::size_t to) {
    while (cursor_ < in_.slotCount && in_.slots[cursor_].pos - in_.base < to) {
        const Slot& s = in_.slots[cursor_];
        if (s.end - in_.base > to && s.reg != kConstant && rec_ != nullptr) rec_->fail();
        ++cursor_;
    }
    i_ = to;
}

void Stream::dropOutput(std::size_t from) {
    if (pending_) {
        // Taken back whole, never written; or cut, which needs its text.
        if (from <= out_.chars.size()) {
            pending_ = false;
        } else {
            writePending();
        }
    }
    out_.chars.resize(from);
    while (!out_.slots.empty() && out_.slots.back().end > from) {
        const Slot& s = out_.slots.back();
        if (s.pos < from && s.reg != kConstant && rec_ != nullptr) rec_->fail();
        out_.slots.pop_back();
    }
}

std::size_t Stream::scanLeft() const {
    const char* t = out_.chars.data();
    std::size_t n = out_.chars.size();  // the operand so far is t[n, size)
    if (pending_ && pendingValue_ < 0) {
        // The result not written yet is walked over whole, as below; when negative, its "-"
        // stands at n and is decided as the walk decides a sign.
        const std::size_t sign = n;
        if (sign == 0) return sign;
        const char before = t[sign - 1];
        if (isDigitOrPoint(before)) return sign + 1;
        if (before != 'E') return sign;
    }
    // A number the evaluator wrote at the end is walked over whole: inside it every character is
    // one the walk goes on over (digits, the point, an "E" and the sign after it), up to the "-"
    // it starts with when its value is negative, which the walk must look at.
    if (!out_.slots.empty()) {
        const Slot& s = out_.slots.back();
        if (s.end == n) n = s.pos + (s.value < 0 ? 1 : 0);
    }
    while (n > 0) {
        const char c = t[n - 1];
        if (isNumberChar(c)) {
            --n;
            continue;
        }
        if (isSign(c)) {
            const std::size_t sign = n - 1;
            if (sign == 0) return sign;
            const char before = t[sign - 1];
            if (isDigitOrPoint(before)) return n;
            if (before == 'E') {
                --n;
                continue;
            }
            return sign;
        }
        return n;
    }
    return 0;
}

std::size_t Stream::scanRight(std::size_t from) const {
    const char* t = in_.chars;
    std::size_t k = from;
    // A number the evaluator wrote that starts right there is walked over whole: its "-" comes
    // first, and every other character of it is one the walk goes on over. The first slot not
    // behind the position is the only one that can start there (the operator or name before it
    // is no number).
    if (cursor_ < in_.slotCount && in_.slots[cursor_].pos - in_.base == from)
        k = in_.slots[cursor_].end - in_.base;
    while (k < in_.size) {
        const char c = t[k];
        if (isNumberChar(c) || (isSign(c) && (k == from || t[k - 1] == 'E'))) {
            ++k;
            continue;
        }
        break;
    }
    return k;
}

Operand Stream::readOutput(std::size_t b) {
    if (pending_) {
        // The result not written yet, whole or without its "-"; anything else reads its text.
        const std::size_t pos = out_.chars.size();
        if (b == pos) return {Operand::Constant, 0, pendingValue_};
        if (b == pos + 1 && pendingValue_ < 0) return {Operand::Constant, 0, -pendingValue_};
        writePending();
    }
    if (rec_ == nullptr) {
        // The slots never overlap, so the one the operand can be whole is the last.
        const std::size_t size = out_.chars.size();
        if (!out_.slots.empty()) {
            const Slot& s = out_.slots.back();
            if (s.pos == b && s.end == size) return {Operand::Constant, 0, s.value};
        }
        return {Operand::Constant, 0, leadingNumber({out_.chars.data() + b, size - b})};
    }
    std::size_t first = out_.slots.size();
    while (first > 0 && out_.slots[first - 1].end > b)
        --first;
    return readSpan(out_.chars.data(), b, out_.chars.size(), out_.slots.data() + first,
                    out_.slots.size() - first, 0, rec_);
}

Operand Stream::readInput(std::size_t b, std::size_t e) const {
    if (rec_ == nullptr) {
        // The operand can be whole only the first slot from b on.
        for (std::size_t k = cursor_; k < in_.slotCount; ++k) {
            const Slot& s = in_.slots[k];
            const std::size_t p = s.pos - in_.base;
            if (p < b) continue;
            if (p == b && s.end - in_.base == e) return {Operand::Constant, 0, s.value};
            break;
        }
        return {Operand::Constant, 0, leadingNumber({in_.chars + b, e - b})};
    }
    std::size_t last = cursor_;
    while (last < in_.slotCount && in_.slots[last].pos - in_.base < e)
        ++last;
    return readSpan(in_.chars, b, e, in_.slots + cursor_, last - cursor_, in_.base, rec_);
}

void Stream::splice(std::size_t outFrom, std::size_t inTo, std::string_view prefix, OpKind kind,
                    Fn fn, const Operand& a, const Operand& b, double result, bool star,
                    bool likelyTaken) {
    dropOutput(outFrom);
    skipInput(inTo);
    out_.chars.append(prefix);
    if (likelyTaken && rec_ == nullptr && !star) {
        pending_ = true;
        pendingValue_ = holdNumber(result, pendingNumber_);
        return;
    }
    std::size_t size = 0;
    const double readBack = writeNumber(result, out_.chars.room(kNumberRoom), size);
    const std::int32_t reg = rec_ != nullptr ? rec_->op(kind, fn, a, b, readBack) : kConstant;
    const std::size_t pos = out_.chars.size();
    out_.chars.grewBy(size);
    out_.slots.push_back({pos, pos + size, readBack, reg});
    if (star) out_.chars.push_back('*');
}

void Stream::spliceNothing(std::size_t outFrom, std::size_t inTo, std::string_view prefix) {
    dropOutput(outFrom);
    skipInput(inTo);
    out_.chars.append(prefix);
}

Operand readView(const View& v, Recorder* rec) {
    if (rec == nullptr) {
        // The view can be one whole slot only its first.
        if (v.slotCount > 0 && v.slots[0].pos == v.base && v.slots[0].end - v.base == v.size)
            return {Operand::Constant, 0, v.slots[0].value};
        return {Operand::Constant, 0, leadingNumber(v.text())};
    }
    return readSpan(v.chars, 0, v.size, v.slots, v.slotCount, v.base, rec);
}

}  // namespace curv::detail
