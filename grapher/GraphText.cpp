/*
 * Turns a graphing text into entries, splits each entry into an equation and its bounds on x and
 * y, and tests points against those bounds. SplitGraphText() comes first because it trims the
 * entries: IsEndEntry() and KindOf() compare from the first character and accept no leading space.
 * ParseRestriction() then stores bounds under the codes 1 to 5 for =, <, ≤, > and ≥, which
 * PointAllowed() evaluates. No state is kept between calls.
 */
#include "grapher/GraphText.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "grapher/SingleText.h"

namespace curv {

namespace {

constexpr char kCR = '\r';

std::string_view trimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

std::string_view trimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

std::string_view trim(std::string_view s) {
    return trimRight(trimLeft(s));
}

// Code of an operator character in a list of five, 0 when it is none of them.
int operatorCode(char c, std::string_view list) {
    std::size_t at = list.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The after-side list and its mirror for a number that stands before the letter: "2<x" means
// x > 2, so "<" there gives the code of ">".
constexpr char kOperators[] = {'=', '<', glyph::LessEq, '>', glyph::GreaterEq, 0};
// Matches kOperators position by position. A code is the index plus one, so both lists and the
// switch in passes() must change together.
constexpr char kMirrored[] = {'=', '>', glyph::GreaterEq, '<', glyph::LessEq, 0};

// An end bound ("=", "<", "≤") goes into `end`, a start bound into the one after it.
void store(Restriction& r, int end, int code, double bound) {
    if (code == 0) return;
    r.bounds[code <= 3 ? end : end + 1] = RestrictionBound{code, bound};
}

// Reads the bounds on either side of the first occurrence of the letter; later occurrences are
// ignored. For "-2<x<3" the letter is at 3: the "<" after it gives code 2 with bound 3 in the end
// slot, and the "<" before it gives code 4 with bound -2 in the start slot.
void parseLetter(std::string_view rest, char letter, int end, Restriction& r) {
    std::size_t at = rest.find(letter);
    if (at == std::string_view::npos) return;
    const bool first = at == 0;
    const bool last = at + 1 == rest.size();
    // After the letter: "x<3". The bound starts two characters after the letter.
    if (first || !last) {
        if (at + 1 < rest.size()) {
            int code = operatorCode(rest[at + 1], kOperators);
            if (code != 0) {
                std::string_view after = at + 2 <= rest.size() ? rest.substr(at + 2) : "";
                store(r, end, code, leadingNumber(after));
            }
        }
    }
    // Before the letter: "-2<x". Written last, so it wins a bound both sides want.
    if (!first) {
        int code = operatorCode(rest[at - 1], kMirrored);
        if (code != 0) store(r, end, code, leadingNumber(rest.substr(0, at - 1)));
    }
}

// The bound is rounded to single precision like the value. Left as a double, a typed 0.1 would not
// equal a coordinate of 0.1 held as a float. Code 0 sets no limit.
bool passes(const RestrictionBound& b, float value) {
    const float bound = toSingle(b.bound);
    switch (b.code) {
        case 1:
            return value == bound;
        case 2:
            return value < bound;
        case 3:
            return value <= bound;
        case 4:
            return value > bound;
        case 5:
            return value >= bound;
        default:
            return true;
    }
}

}  // namespace

std::vector<std::string> SplitGraphText(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t cr = text.find(kCR, begin);
        std::size_t end = cr == std::string_view::npos ? text.size() : cr;
        std::string_view line = trim(text.substr(begin, end - begin));
        // The quote is cut off before the ± search, so a ± inside a remark does not double the
        // entry. A line holding only a remark becomes empty and is dropped.
        if (std::size_t quote = line.find('\''); quote != std::string_view::npos) {
            line = trimRight(line.substr(0, quote));
        }
        if (!line.empty()) {
            std::size_t pm = line.find(glyph::PlusMinus);
            if (pm == std::string_view::npos) {
                entries.emplace_back(line);
            } else {
                // One line becomes two neighbouring entries, plus first: "y=±x" gives "y=+x" and
                // "y=-x".
                std::string plus(line);
                std::string minus(line);
                plus[pm] = '+';
                minus[pm] = '-';
                entries.push_back(std::move(plus));
                entries.push_back(std::move(minus));
            }
        }
        // The last line may lack a CR. Without this break, npos + 2 would wrap round to 1 and the
        // loop would read the text again.
        if (cr == std::string_view::npos) break;
        begin = cr + 2;  // skips the LF that follows the CR
    }
    return entries;
}

// The casts matter because std::tolower is undefined for negative char values, which code page
// characters can have.
bool IsEndEntry(std::string_view entry) {
    return entry.size() == 3 && std::tolower(static_cast<unsigned char>(entry[0])) == 'e' &&
           std::tolower(static_cast<unsigned char>(entry[1])) == 'n' &&
           std::tolower(static_cast<unsigned char>(entry[2])) == 'd';
}

// Only the first comma separates, so "y=x, 0<x,y<4" leaves "0<x,y<4" to be searched once for each
// letter.
ParsedEntry ParseRestriction(std::string_view entry) {
    ParsedEntry parsed;
    std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) {
        parsed.equation = std::string(entry);
        return parsed;
    }
    parsed.equation = std::string(trim(entry.substr(0, comma)));
    std::string_view rest = trim(entry.substr(comma + 1));
    parseLetter(rest, 'x', Restriction::XEnd, parsed.restriction);
    parseLetter(rest, 'y', Restriction::YEnd, parsed.restriction);
    return parsed;
}

// The match is case-sensitive and needs "=" as the second character, so "Y=x" and "y =x" count as
// implicit.
EntryKind KindOf(std::string_view entry) {
    if (entry.starts_with("y=")) return EntryKind::YOfX;
    if (entry.starts_with("x=")) return EntryKind::XOfY;
    if (entry.starts_with("r=")) return EntryKind::Polar;
    return EntryKind::Implicit;
}

// All four slots must pass. With -2<x<3, x = 2 is allowed and x = 3 is not.
bool PointAllowed(const Restriction& restriction, double x, double y) {
    const float fx = toSingle(x);
    const float fy = toSingle(y);
    return passes(restriction.xEnd(), fx) && passes(restriction.xStart(), fx) &&
           passes(restriction.yEnd(), fy) && passes(restriction.yStart(), fy);
}

}  // namespace curv
