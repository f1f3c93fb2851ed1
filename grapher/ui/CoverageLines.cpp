#include "grapher/ui/CoverageLines.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace curv::ui {

namespace {

// The coverage mask of one polyline and the list of its marked pixels, kept between polylines
// (all zero and empty then) so a plot does not clear a picture-sized mask for every curve. Only
// one polyline at a time uses it: from begin() to end(), within one call of the canvas.
struct Scratch {
    std::vector<std::uint64_t> mask;
    std::vector<std::uint32_t> marked;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// A mask larger than this (a large exported picture) is given back after use.
constexpr std::size_t kKeptMaskPixels = std::size_t{1} << 21;

// Coverage in 4096ths of a pixel. A pixel of the mask holds the coverage the polyline's last
// neighbouring segments add up to (bits 0-15), the most that earlier segments of it gave the
// pixel (bits 16-31), and the index of the last segment there (bits 32-47).
constexpr double kFull = 4096.0;
constexpr std::uint64_t kWhole = 4096;

inline std::uint64_t pack(std::uint64_t sum, std::uint64_t most, std::uint16_t index) {
    return sum | (most << 16) | (std::uint64_t{index} << 32);
}

// The mean over s in [0, 1] of clamp(a + (b - a) s, 0, 1): the share of a pixel's width that is
// under an edge whose height above the pixel's lower side goes from a to b across it.
inline double rampArea(double a, double b) {
    if (a > b) std::swap(a, b);
    if (b <= 0.0) return 0.0;
    if (a >= 1.0) return 1.0;
    if (a >= 0.0 && b <= 1.0) return 0.5 * (a + b);
    const double d = b - a;  // > 0: the edge leaves the pixel's span
    const double t0 = a < 0.0 ? -a / d : 0.0;
    const double t1 = b > 1.0 ? (1.0 - a) / d : 1.0;
    return (t1 - t0) * (a + d * 0.5 * (t0 + t1)) + (1.0 - t1);
}

// Source-over of an opaque premultiplied colour with coverage c (0..255) on a premultiplied
// pixel, all four channels rounded alike.
inline std::uint32_t blend(std::uint32_t dst, std::uint32_t src, std::uint32_t c) {
    if (c >= 255) return src;
    const std::uint32_t k = 255 - c;
    std::uint32_t rb = (src & 0x00FF00FFu) * c + (dst & 0x00FF00FFu) * k;
    std::uint32_t ag = ((src >> 8) & 0x00FF00FFu) * c + ((dst >> 8) & 0x00FF00FFu) * k;
    // x / 255 rounded, for x up to 255 * 255 in each 16-bit half.
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return ag | rb;
}

// floor and ceil of values well within int's range, without the library's general case.
inline int floorInt(double v) {
    const int i = static_cast<int>(v);
    return i - (v < i);
}

inline int ceilInt(double v) {
    const int i = static_cast<int>(v);
    return i + (v > i);
}

// A line v = c0 + c1 u across the segment's major axis u.
struct Edge {
    double c0;
    double c1;
    double at(double u) const { return c0 + c1 * u; }
};

}  // namespace

CoverageLines::CoverageLines(const Pixels& pixels)
    : pixels_(pixels), mask_(scratch().mask), marked_(scratch().marked) {
    pixels_.clipLeft = std::max(0, pixels_.clipLeft);
    pixels_.clipTop = std::max(0, pixels_.clipTop);
    pixels_.clipRight = std::min(pixels_.clipRight, pixels_.stride);
}

CoverageLines::~CoverageLines() {
    // Leave the scratch as it was found, even for a polyline begun and never ended.
    for (const std::uint32_t i : marked_)
        mask_[i] = 0;
    marked_.clear();
    if (mask_.size() > kKeptMaskPixels) {
        mask_.clear();
        mask_.shrink_to_fit();
    }
}

void CoverageLines::begin(std::uint32_t color, double width) {
    assert((color >> 24) == 0xFF);
    assert(width > 0.0 && width <= kWidestPen);
    color_ = color;
    width_ = width;
    points_ = 0;
    havePending_ = false;
    const std::size_t needed = static_cast<std::size_t>(std::max(0, pixels_.clipBottom)) *
                               static_cast<std::size_t>(std::max(0, pixels_.stride));
    if (mask_.size() < needed) mask_.resize(needed, 0);
}

CoverageLines::Segment CoverageLines::makeSegment(Point a, Point b) const {
    Segment s;
    s.a = a;
    s.b = b;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    s.alongX = std::abs(dx) >= std::abs(dy);
    s.dir = (s.alongX ? dx : dy) > 0.0 ? 1 : -1;
    return s;
}

CoverageLines::Cut CoverageLines::squareCap(const Segment& s, bool atEnd) const {
    const double dx = s.b.x - s.a.x;
    const double dy = s.b.y - s.a.y;
    const double k = 0.5 * width_ / std::hypot(dx, dy);
    if (atEnd) return Cut{{s.b.x + k * dx, s.b.y + k * dy}, {dx, dy}};
    return Cut{{s.a.x - k * dx, s.a.y - k * dy}, {-dx, -dy}};
}

void CoverageLines::join(Segment& before, Segment& after) const {
    const Point p = before.b;
    if (before.alongX == after.alongX && before.dir == after.dir) {
        // One run: cut on the column (row) line through p.
        const Point n = before.alongX ? Point{static_cast<double>(before.dir), 0.0}
                                      : Point{0.0, static_cast<double>(before.dir)};
        before.end = Cut{p, n};
        after.start = Cut{p, {-n.x, -n.y}};
        after.index = static_cast<std::uint16_t>(before.index + 1);
        return;
    }
    const double l1 = std::hypot(before.b.x - before.a.x, before.b.y - before.a.y);
    const double l2 = std::hypot(after.b.x - after.a.x, after.b.y - after.a.y);
    const Point n{(before.b.x - before.a.x) / l1 + (after.b.x - after.a.x) / l2,
                  (before.b.y - before.a.y) / l1 + (after.b.y - after.a.y) / l2};
    // The mitre reaches 1 / cos(turn / 2) half widths from p, and |n| = 2 cos(turn / 2): up to
    // two half widths (a turn of 120 degrees), as a painter's default mitre limit allows.
    if (n.x * n.x + n.y * n.y >= 1.0) {
        before.end = Cut{p, n};
        after.start = Cut{p, {-n.x, -n.y}};
        after.index = static_cast<std::uint16_t>(before.index + 1);
    } else {
        // Sharper: square caps that overlap, the overlap covered once.
        before.end = squareCap(before, true);
        after.start = squareCap(after, false);
        after.index = static_cast<std::uint16_t>(before.index + 2);
    }
}

void CoverageLines::add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const Point p{x, y};
    if (points_++ == 0) {
        last_ = p;
        return;
    }
    if (p.x == last_.x && p.y == last_.y) return;
    Segment next = makeSegment(last_, p);
    last_ = p;
    if (havePending_) {
        join(pending_, next);
        drawSegment(pending_);
    } else {
        next.start = squareCap(next, false);
        next.index = 0;
    }
    pending_ = next;
    havePending_ = true;
}

void CoverageLines::end() {
    if (havePending_) {
        pending_.end = squareCap(pending_, true);
        // A lone level or upright segment (an axis, a tick) covers each pixel in one piece: it
        // goes straight into the pixels.
        unmasked_ =
            pending_.index == 0 && (pending_.a.x == pending_.b.x || pending_.a.y == pending_.b.y);
        drawSegment(pending_);
        unmasked_ = false;
    } else if (points_ >= 2) {
        drawSquare(last_);
    }
    havePending_ = false;
    points_ = 0;

    std::uint32_t* bits = pixels_.bits;
    std::uint64_t* mask = mask_.data();
    for (const std::uint32_t i : marked_) {
        const std::uint64_t m = mask[i];
        const std::uint64_t c = std::max(m & 0xFFFF, (m >> 16) & 0xFFFF);
        bits[i] = blend(bits[i], color_, static_cast<std::uint32_t>((c * 255 + 2048) >> 12));
        mask[i] = 0;
    }
    marked_.clear();
}

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void
CoverageLines::cover(int x, int y, double coverage, std::uint16_t index) {
    const auto add = std::min(static_cast<std::uint64_t>(coverage * kFull + 0.5), kWhole);
    if (add == 0) return;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_.stride) +
                          static_cast<std::size_t>(x);
    if (unmasked_) {
        pixels_.bits[i] =
            blend(pixels_.bits[i], color_, static_cast<std::uint32_t>((add * 255 + 2048) >> 12));
        return;
    }
    std::uint64_t& m = mask_[i];
    if (m == 0) {
        marked_.push_back(static_cast<std::uint32_t>(i));
        m = pack(add, 0, index);
        return;
    }
    const std::uint64_t sum = m & 0xFFFF;
    const std::uint64_t most = (m >> 16) & 0xFFFF;
    const auto lastIndex = static_cast<std::uint16_t>(m >> 32);
    if (static_cast<std::uint16_t>(index - lastIndex) <= 1) {
        // The same segment or its neighbour: pieces side by side, which add up.
        m = pack(std::min(sum + add, kWhole), most, index);
    } else {
        // The polyline back over the pixel: it is covered as much as either time covers it.
        m = pack(add, std::max(most, sum), index);
    }
}

void CoverageLines::drawSegment(const Segment& s) {
    // Along the major axis u, across it v: the pen covers v within h of the centre line
    // v = c0 + m u, between the cuts.
    const bool alongX = s.alongX;
    auto uv = [alongX](Point p) { return alongX ? p : Point{p.y, p.x}; };
    const Point a = uv(s.a);
    const Point b = uv(s.b);
    const double m = (b.y - a.y) / (b.x - a.x);
    const double h = 0.5 * width_ * std::sqrt(1.0 + m * m);
    const double centre = a.y - m * a.x;

    Edge uppers[3] = {{centre + h, m}};  // v <= each
    Edge lowers[3] = {{centre - h, m}};  // v >= each
    int upperCount = 1;
    int lowerCount = 1;
    double u0 = -1e9;
    double u1 = 1e9;
    for (const Cut* cut : {&s.start, &s.end}) {
        const Point q = uv(cut->at);
        const Point n = uv(cut->normal);
        // The side of the cut the band runs off to: +u when negative.
        const double along = n.x + m * n.y;
        if (std::abs(n.y) <= 1e-12 * std::abs(n.x)) {
            if (n.x > 0.0) {
                u1 = std::min(u1, q.x);
            } else {
                u0 = std::max(u0, q.x);
            }
            continue;
        }
        if (std::abs(along) <= 1e-12 * (std::abs(n.x) + std::abs(n.y))) continue;
        const Edge e{q.y + q.x * n.x / n.y, -n.x / n.y};
        if (n.y > 0.0) {
            uppers[upperCount++] = e;
        } else {
            lowers[lowerCount++] = e;
        }
        // Where the cut crosses the band's edges bounds the piece.
        const double uHi = (centre + h - e.c0) / (e.c1 - m);
        const double uLo = (centre - h - e.c0) / (e.c1 - m);
        if (along < 0.0) {
            u0 = std::max(u0, std::min(uHi, uLo));
        } else {
            u1 = std::min(u1, std::max(uHi, uLo));
        }
    }
    if (!(u0 < u1)) return;

    // Where the bounding lines cross one another, the lowest upper or highest lower one may
    // change: pieces are split there.
    double breaks[6];
    int breakCount = 0;
    if (upperCount + lowerCount > 2) {
        Edge all[6];
        int count = 0;
        for (int i = 0; i < upperCount; ++i)
            all[count++] = uppers[i];
        for (int i = 0; i < lowerCount; ++i)
            all[count++] = lowers[i];
        for (int i = 0; i < count; ++i) {
            for (int j = i + 1; j < count; ++j) {
                const double dc = all[i].c1 - all[j].c1;
                if (dc == 0.0) continue;
                const double u = (all[j].c0 - all[i].c0) / dc;
                if (u > u0 && u < u1 && breakCount < 6) breaks[breakCount++] = u;
            }
        }
        for (int i = 1; i < breakCount; ++i)
            for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j)
                std::swap(breaks[j - 1], breaks[j]);
    }

    // Coverage of the pixel at (u, v) along and across the major axis.
    auto coverAt = [&](int u, int v, double coverage) {
        if (alongX) {
            cover(u, v, coverage, s.index);
        } else {
            cover(v, u, coverage, s.index);
        }
    };

    const int clipU0 = alongX ? pixels_.clipLeft : pixels_.clipTop;
    const int clipU1 = alongX ? pixels_.clipRight : pixels_.clipBottom;
    const int clipV0 = alongX ? pixels_.clipTop : pixels_.clipLeft;
    const int clipV1 = alongX ? pixels_.clipBottom : pixels_.clipRight;
    u0 = std::max(u0, clipU0 - 1.0);
    u1 = std::min(u1, clipU1 + 1.0);
    if (!(u0 < u1)) return;
    const int first = std::max(floorInt(u0), clipU0);
    const int last = std::min(ceilInt(u1) - 1, clipU1 - 1);

    if (m == 0.0 && upperCount == 1 && lowerCount == 1) {
        // Level (in u): every column covers the same rows, in proportion to its width.
        constexpr int kMostRows = 8;
        const double top = uppers[0].c0;
        const double bottom = lowers[0].c0;
        const int rowFirst = std::max(floorInt(bottom), clipV0);
        const int rowLast = std::min(ceilInt(top) - 1, clipV1 - 1);
        if (rowLast - rowFirst < kMostRows) {
            double shares[kMostRows];
            for (int r = rowFirst; r <= rowLast; ++r)
                shares[r - rowFirst] = std::min(top, r + 1.0) - std::max(bottom, r + 0.0);
            for (int c = first; c <= last; ++c) {
                const double span = std::min(u1, c + 1.0) - std::max(u0, c + 0.0);
                for (int r = rowFirst; r <= rowLast; ++r) {
                    const double share = span * shares[r - rowFirst];
                    coverAt(c, r, share);
                }
            }
            return;
        }
    }

    // The covered part of rows over [ua, ub], where the lowest upper and the highest lower line
    // are each one line.
    auto piece = [&](int column, double ua, double ub) {
        double top0 = uppers[0].at(ua);
        double top1 = uppers[0].at(ub);
        double bot0 = lowers[0].at(ua);
        double bot1 = lowers[0].at(ub);
        if (upperCount + lowerCount > 2) {
            const double mid = 0.5 * (ua + ub);
            int up = 0;
            int low = 0;
            for (int i = 1; i < upperCount; ++i)
                if (uppers[i].at(mid) < uppers[up].at(mid)) up = i;
            for (int i = 1; i < lowerCount; ++i)
                if (lowers[i].at(mid) > lowers[low].at(mid)) low = i;
            if (uppers[up].at(mid) <= lowers[low].at(mid)) return;
            top0 = uppers[up].at(ua);
            top1 = uppers[up].at(ub);
            bot0 = lowers[low].at(ua);
            bot1 = lowers[low].at(ub);
        }
        const double span = ub - ua;
        const double topLow = std::min(top0, top1);
        const double botHigh = std::max(bot0, bot1);
        const int rowFirst = std::max(floorInt(std::min(bot0, bot1)), clipV0);
        const int rowLast = std::min(ceilInt(std::max(top0, top1)) - 1, clipV1 - 1);
        for (int r = rowFirst; r <= rowLast; ++r) {
            // The share of the row under the upper edge less that under the lower one; rows
            // wholly under the upper edge or wholly over the lower one need no more.
            const double row = r;
            const double under = row + 1.0 <= topLow ? 1.0 : rampArea(top0 - row, top1 - row);
            const double over = row >= botHigh ? 0.0 : rampArea(bot0 - row, bot1 - row);
            const double c = under - over;
            if (c > 0.0) {
                coverAt(column, r, span * c);
            }
        }
    };

    int nextBreak = 0;
    for (int c = first; c <= last; ++c) {
        double ua = std::max(u0, static_cast<double>(c));
        const double columnEnd = std::min(u1, c + 1.0);
        while (nextBreak < breakCount && breaks[nextBreak] <= ua)
            ++nextBreak;
        // The column in pieces between the breaks in it.
        while (ua < columnEnd) {
            double ub = columnEnd;
            if (nextBreak < breakCount && breaks[nextBreak] < columnEnd) ub = breaks[nextBreak++];
            if (ub > ua) piece(c, ua, ub);
            ua = ub;
        }
    }
}

void CoverageLines::drawSquare(Point centre) {
    const double h = 0.5 * width_;
    const double x0 = centre.x - h;
    const double x1 = centre.x + h;
    const double y0 = centre.y - h;
    const double y1 = centre.y + h;
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        const double cy = std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y));
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            const double cx = std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x));
            if (x >= pixels_.clipLeft && x < pixels_.clipRight && y >= pixels_.clipTop &&
                y < pixels_.clipBottom)
                cover(x, y, cx * cy, 0);
        }
    }
}

}  // namespace curv::ui
