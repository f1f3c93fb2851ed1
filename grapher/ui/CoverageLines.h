#pragma once

// Thin antialiased polylines drawn straight into 32-bit premultiplied ARGB pixels: the graph
// picture's curves, without the general stroker of a painter.
//
// Each pixel gets the area of it that the polyline's pen covers (a box filter, as an
// antialiasing painter gives), then one source-over blend of the colour. The pen of a segment is
// a band of the pen's width about it, cut off where the segment meets its neighbours:
// - two segments that both run rightwards and flatter than a diagonal (or leftwards, or both
//   steeper, up or down) are cut on the column (or row) line through the point they share;
// - other joins are cut on their mitre line, turns sharper than 120 degrees being squared off
//   as two square caps;
// - the ends have square caps.
// The pieces of neighbouring segments so fit edge to edge and their coverage adds up: a curve
// shows no darker beads where its segments meet, and no lighter ones. Where the polyline comes
// back over itself (it crosses itself, or closes) the pixel keeps the larger coverage, so a
// crossing is not darker than the line either.

#include <cstdint>
#include <vector>

namespace curv::ui {

class CoverageLines {
public:
    // The pixels: rows of stride 32-bit pixels; only those within [clipLeft, clipRight) by
    // [clipTop, clipBottom) are ever read or written.
    struct Pixels {
        std::uint32_t* bits = nullptr;
        int stride = 0;
        int clipLeft = 0;
        int clipTop = 0;
        int clipRight = 0;
        int clipBottom = 0;
    };

    explicit CoverageLines(const Pixels& pixels);
    ~CoverageLines();
    CoverageLines(const CoverageLines&) = delete;
    CoverageLines& operator=(const CoverageLines&) = delete;

    // The widest pen drawn here, in pixels.
    static constexpr double kWidestPen = 6.0;

    // Starts a polyline of an opaque colour (0xAARRGGBB, alpha 255) and a pen width in pixels
    // (more than 0, at most kWidestPen).
    void begin(std::uint32_t color, double width);
    // The next point, in pixel coordinates (a pixel's centre is at half-integers). Points that
    // repeat the one before, or are not finite, are passed over.
    void add(double x, double y);
    // Blends the polyline into the pixels. A polyline whose points all coincide is a square of
    // the pen's width, as a square cap gives it.
    void end();

private:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    // Where a segment's pen stops: the half-plane (p - at) . normal <= 0 keeps it.
    struct Cut {
        Point at;
        Point normal;
    };
    struct Segment {
        Point a;
        Point b;
        bool alongX = true;  // the major axis: |dx| >= |dy|
        int dir = 1;         // +1 when the major coordinate grows from a to b
        Cut start;
        Cut end;
        std::uint16_t index = 0;  // neighbours differ by 1
    };

    Segment makeSegment(Point a, Point b) const;
    Cut squareCap(const Segment& s, bool atEnd) const;
    // Cuts the pending segment's end and the next one's start where they meet.
    void join(Segment& before, Segment& after) const;
    void drawSegment(const Segment& s);
    // Adds to a pixel within the clip.
    void cover(int x, int y, double coverage, std::uint16_t index);
    void drawSquare(Point centre);

    Pixels pixels_;
    // Per pixel of the clip's rows, what the polyline covers of it (see cover()); 0 where it
    // has not been.
    std::vector<std::uint64_t>& mask_;
    std::vector<std::uint32_t>& marked_;  // mask indexes that are not 0

    std::uint32_t color_ = 0;
    double width_ = 1.0;
    int points_ = 0;
    Point last_;
    Segment pending_;
    bool havePending_ = false;
    bool unmasked_ = false;  // coverage goes straight into the pixels
};

}  // namespace curv::ui
