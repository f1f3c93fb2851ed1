/*
 * Turns typed UTF-8 into code page 437 and back, splits input into lines of bounded length, and
 * sends std::cout to file descriptor 1 through its own buffer. LineReader::next takes bytes from a
 * fixed buffer and calls fill when that is used up; the result that stopped fill is kept and
 * repeated on later calls. In StandardOutput, overflow, xsputn and sync all go through drain, the
 * one place that writes and records an error. outputWritten flushes and then asks the installed
 * buffer for that error.
 */
#include "cli/CliSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <ostream>

#include "engine/Cp437.h"

namespace curv::cli {

namespace {

// Control characters (C0, DEL and C1) would act on the terminal if they were shown, so they are
// named by their code alone.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string codeOf(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

}  // namespace

LineText toExpressionText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = cp437::decodeUtf8(utf8.substr(i), length);
        if (length == 0) return {std::nullopt, "not valid UTF-8"};
        // Tested before the code page lookup, whose message repeats the character itself; a
        // control character must not reach the terminal that way.
        if (isControl(c)) {
            return {std::nullopt,
                    "the control character " + codeOf(c) + " has no place in the notation"};
        }
        const auto byte = cp437::fromUnicode(c);
        if (!byte) {
            return {std::nullopt, "the character " + codeOf(c) + " (" +
                                      std::string(utf8.substr(i, length)) +
                                      ") has no place in code page 437"};
        }
        text.push_back(static_cast<char>(*byte));
        i += length;
    }
    // Counts characters, not input bytes, since each one became a single byte of text: "é" is two
    // bytes in UTF-8 but counts once.
    if (text.size() > kMaxLineLength) {
        return {std::nullopt, "longer than " + std::to_string(kMaxLineLength) + " characters"};
    }
    return {std::move(text), {}};
}

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = cp437::decodeUtf8(text.substr(i), length);
        if (length == 0) {
            char byte[8];
            // Without the cast a negative char would be widened with its sign and print as
            // FFFFFFFF instead of FF, overrunning the eight bytes. Only this one byte is passed
            // over, so "a\xFFb" becomes "a<0xFF>b".
            std::snprintf(byte, sizeof byte, "<0x%02X>", static_cast<unsigned char>(text[i]));
            shown += byte;
            ++i;
            continue;
        }
        if (isControl(c)) {
            shown += "<" + codeOf(c) + ">";
        } else {
            shown.append(text.substr(i, length));
        }
        i += length;
    }
    return shown;
}

std::string becauseOf(int error) {
    if (error == 0) return {};
    return std::string(": ") + std::strerror(error);
}

std::string_view withoutTrailingCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void printLine(std::ostream& out, std::string_view cp437Text) {
    out << cp437::toUtf8(cp437Text) << '\n';
}

void PrintedWork::traceLine(std::string_view line) {
    printLine(std::cout, line);
}

LineReader::LineReader(int fd, std::size_t maxBytes, const std::atomic<bool>& interrupt)
    : fd_(fd), maxBytes_(maxBytes), interrupt_(interrupt), buffer_(64 * 1024) {}

// Overwrites the buffer from its start, so it may be called only when pos_ has reached end_.
bool LineReader::fill() {
    while (true) {
        if (interrupt_.load()) {
            last_ = Result::Interrupted;
            return false;
        }
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            last_ = Result::End;
            return false;
        }
        // EINTR goes round to the flag test again: a signal that set the flag ends the input, any
        // other just repeats the read.
        if (errno != EINTR) {
            last_ = Result::Failed;
            return false;
        }
    }
}

// A line may span several fills and is gathered piece by piece. With "a\nb" as the whole input,
// the calls give Line "a", Line "b", then End.
LineReader::Result LineReader::next(std::string& line) {
    line.clear();
    if (finished_) return last_;
    bool any = false;  // something of this line was read (an empty line still counts)
    bool tooLong = false;
    while (true) {
        if (pos_ == end_ && !fill()) {
            finished_ = true;
            // A last line without "\n" still counts, unless reading was broken off.
            if (last_ == Result::End && any) return tooLong ? Result::TooLong : Result::Line;
            return last_;
        }
        const char* from = buffer_.data() + pos_;
        const char* stop = buffer_.data() + end_;
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', stop - from));
        const char* until = newline ? newline : stop;
        any = true;
        if (!tooLong) {
            const auto n = static_cast<std::size_t>(until - from);
            // Checked before appending, so the line never holds more than maxBytes_; the rest is
            // still scanned for its newline, so the next call starts on a fresh line.
            if (line.size() + n > maxBytes_) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(from, n);
            }
        }
        pos_ = static_cast<std::size_t>(until - buffer_.data());
        if (newline) {
            ++pos_;
            return tooLong ? Result::TooLong : Result::Line;
        }
    }
}

StandardOutput::StandardOutput() : buffer_(64 * 1024) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    previous_ = std::cout.rdbuf(this);
    previousFlags_ = std::cout.flags();
    // On a terminal what is written shows at once, as the work of a long solve comes.
    if (::isatty(1) == 1) std::cout.setf(std::ios::unitbuf);
}

StandardOutput::~StandardOutput() {
    // Must come before the buffer is handed back, because the pending bytes live in this object.
    drain();
    std::cout.flags(previousFlags_);
    std::cout.rdbuf(previous_);
}

bool StandardOutput::drain() {
    if (error_ != 0) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        errno = error_;
        return false;
    }
    const char* from = pbase();
    const char* const end = pptr();
    while (from < end) {
        const ssize_t wrote = ::write(1, from, static_cast<std::size_t>(end - from));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in; error_ must become nonzero
            // for later calls to stop at the test above.
            error_ = wrote < 0 ? errno : EIO;
            setp(buffer_.data(), buffer_.data() + buffer_.size());
            errno = error_;
            return false;
        }
        from += wrote;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

// An eof argument asks only for room, and not_eof reports success without storing anything.
StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

// Fills the buffer in pieces: 100000 bytes into an empty one go as 65536, a drain, then 34464. A
// count below n tells the stream that writing failed.
std::streamsize StandardOutput::xsputn(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr() && !drain()) break;
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(room));
        pbump(static_cast<int>(room));
        done += room;
    }
    return done;
}

int StandardOutput::sync() {
    return drain() ? 0 : -1;
}

bool outputWritten(std::string_view program) {
    // Cleared so that an errno left by some earlier call is not given as the reason.
    errno = 0;
    std::cout.flush();
    const bool outOk = static_cast<bool>(std::cout);
    if (!outOk) {
        // The reason of the write that failed first, however long ago that was.
        const auto* own = dynamic_cast<const StandardOutput*>(std::cout.rdbuf());
        const int why = own && own->error() != 0 ? own->error() : errno;
        std::cerr << program << ": could not write to standard output" << becauseOf(why) << "\n";
    }
    std::cerr.flush();
    return outOk && static_cast<bool>(std::cerr);
}

}  // namespace curv::cli
