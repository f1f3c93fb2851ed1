// Any bytes as the graphing page's text: the equation list, each entry's restriction, its kind
// and the point test. No crash, no sanitizer report, and the list keeps its promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "grapher/GraphText.h"
#include "grapher/Parametric.h"

namespace {

[[noreturn]] void fail() {
    std::abort();
}

// A few points to test every restriction with, taken from the input so the fuzzer steers them.
double pointFrom(const std::uint8_t* data, std::size_t size, std::size_t at) {
    double v = 0;
    if (size >= at + sizeof v) std::memcpy(&v, data + size - at - sizeof v, sizeof v);
    return v;
}

bool sides(const curv::RestrictionBound& s, int lo, int hi) {
    return s.code == 0 || (s.code >= lo && s.code <= hi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32767) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = curv::SplitGraphText(text);

    // Every line gives at most two entries.
    std::size_t lines = 1;
    for (char c : text)
        if (c == '\r') ++lines;
    if (entries.size() > 2 * lines) fail();

    const double points[][2] = {
        {0, 0}, {pointFrom(data, size, 0), pointFrom(data, size, 8)}, {-3, 2.5}, {NAN, INFINITY}};
    for (const std::string& entry : entries) {
        // Entries are trimmed, never empty, and keep neither a comment nor a line end.
        if (entry.empty() || entry.front() == ' ' || entry.back() == ' ') fail();
        if (entry.find('\'') != std::string::npos || entry.find('\r') != std::string::npos) fail();
        (void)curv::IsEndEntry(entry);
        (void)curv::KindOf(entry);

        const curv::ParsedEntry parsed = curv::ParseRestriction(entry);
        if (parsed.equation.size() > entry.size()) fail();
        // The parametric reading is an option: without it every kind reads as designed; with
        // it only x=F; y=G lines change, and their prepared halves keep no t but that of tan.
        if (curv::KindOf(parsed.equation, false) != curv::KindOf(parsed.equation)) fail();
        if (const auto parts = curv::SplitParametric(parsed.equation)) {
            if (curv::KindOf(parsed.equation, true) != curv::EntryKind::Parametric) fail();
            if (parts->x.size() + parts->y.size() > parsed.equation.size()) fail();
            for (const std::string& half : {parts->x, parts->y}) {
                const std::string body = curv::ParametricBody(half);
                for (std::size_t at = body.find('t'); at != std::string::npos;
                     at = body.find('t', at + 1))
                    if (body.compare(at, 3, "tan") != 0) fail();
            }
        } else if (curv::KindOf(parsed.equation, true) == curv::EntryKind::Parametric) {
            fail();
        }
        const curv::Restriction& r = parsed.restriction;
        // Ends of a range take "=", "<", "≤"; starts take ">", "≥".
        if (!sides(r.xEnd(), 1, 3) || !sides(r.xStart(), 4, 5) || !sides(r.yEnd(), 1, 3) ||
            !sides(r.yStart(), 4, 5))
            fail();
        const bool unrestricted = entry.find(',') == std::string::npos;
        for (const auto& p : points) {
            const bool allowed = curv::PointAllowed(parsed.restriction, p[0], p[1]);
            if (unrestricted && !allowed) fail();
        }
    }
    return 0;
}
