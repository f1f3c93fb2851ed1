/*
 * Turns each drawing call into an Op and renders the kept Ops as text on demand. The drawing
 * methods build an Op with makeOp and pass it to record, which counts it, applies the configured
 * failure and stores it. Scale, font size and current position change only when record returns
 * true, so after a failure they stay as the last successful operation left them. lines and text go
 * through lineOf and change nothing.
 */
#include "grapher/RecordingSurface.h"

#include <charconv>
#include <cstdio>

namespace curv {

namespace {

// Kept apart from the double overload: widened to double, the single 0.1 would print as
// 0.10000000149011612. to_chars writes no terminator, so the end comes from result.ptr.
std::string num(float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// The shortest form of a double takes at most 24 characters, so the buffer cannot overflow and the
// error code needs no check.
std::string num(double v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// The point goes into x2 and y2, where lineOf reads single positions; x1 and y1 stay 0 unless the
// caller sets them.
RecordingSurface::Op makeOp(RecordingSurface::OpKind kind, float x = 0, float y = 0,
                            Color color = 0) {
    RecordingSurface::Op op;
    op.kind = kind;
    op.x2 = x;
    op.y2 = y;
    op.color = color;
    return op;
}

// The mask limits the value to six digits, which with "#" and the terminator exactly fill the
// buffer: 0xFF gives "#0000FF".
std::string colour(Color c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buffer;
}

}  // namespace

std::string RecordingSurface::lineOf(const Op& op) const {
    switch (op.kind) {
        case OpKind::Scale:
            return "Scale " + num(op.scale.left) + " " + num(op.scale.top) + " " +
                   num(op.scale.width) + " " + num(op.scale.height);
        case OpKind::Cls:
            return "Cls";
        case OpKind::Font:
            return "Font \"" + op.text + "\" " + num(op.points);
        case OpKind::Line:
            return "Line " + num(op.x1) + " " + num(op.y1) + " " + num(op.x2) + " " + num(op.y2) +
                   " " + colour(op.color);
        case OpKind::LineTo:
            return "LineTo " + num(op.x2) + " " + num(op.y2) + " " + colour(op.color);
        case OpKind::PSet:
            return "PSet " + num(op.x2) + " " + num(op.y2) + " " + colour(op.color);
        case OpKind::Box:
            return "Box " + num(op.x1) + " " + num(op.y1) + " " + num(op.x2) + " " + num(op.y2) +
                   " " + colour(op.color);
        case OpKind::Move:
            return "Move " + num(op.x2) + " " + num(op.y2);
        case OpKind::Print:
            return "Print " + op.text;
        case OpKind::Refresh:
            return "Refresh";
        case OpKind::EndDoc:
            return "EndDoc";
        case OpKind::KillDoc:
            return "KillDoc";
    }
    return {};
}

std::vector<std::string> RecordingSurface::lines() const {
    std::vector<std::string> out;
    out.reserve(ops_.size());
    for (const Op& op : ops_)
        out.push_back(lineOf(op));
    return out;
}

std::string RecordingSurface::text() const {
    std::string out;
    for (const Op& op : ops_) {
        out += lineOf(op);
        out += '\n';
    }
    return out;
}

// Counts every attempt, kept or not. With failFromOp 2, operations 0 and 1 succeed and index 2
// sets failed_, which then refuses all later ones.
bool RecordingSurface::record(Op op) {
    const std::size_t index = attempted_++;
    if (failed_ || (options_.failFromOp && index >= *options_.failFromOp)) {
        failed_ = true;
        return false;
    }
    // Success is reported even when nothing is kept, so the position still advances.
    if (options_.keepOps) ops_.push_back(std::move(op));
    return true;
}

void RecordingSurface::setScale(const UserScale& scale) {
    Op op = makeOp(OpKind::Scale);
    op.scale = scale;
    if (record(std::move(op))) scale_ = scale;
}

void RecordingSurface::cls() {
    record(makeOp(OpKind::Cls));
}

void RecordingSurface::setFont(std::string_view name, double points) {
    Op op = makeOp(OpKind::Font);
    op.text = std::string(name);
    op.points = points;
    if (record(std::move(op))) fontPoints_ = points;
}

void RecordingSurface::line(float x1, float y1, float x2, float y2, Color color) {
    Op op = makeOp(OpKind::Line, x2, y2, color);
    op.x1 = x1;
    op.y1 = y1;
    if (record(std::move(op))) {
        currentX_ = x2;
        currentY_ = y2;
    }
}

// The start must be copied before the position moves on: after moveTo(1, 2), lineTo(3, 4) stores
// (1, 2) as its start.
void RecordingSurface::lineTo(float x, float y, Color color) {
    Op op = makeOp(OpKind::LineTo, x, y, color);
    op.x1 = currentX_;
    op.y1 = currentY_;
    if (record(std::move(op))) {
        currentX_ = x;
        currentY_ = y;
    }
}

void RecordingSurface::pset(float x, float y, Color color) {
    Op op = makeOp(OpKind::PSet, x, y, color);
    if (record(std::move(op))) {
        currentX_ = x;
        currentY_ = y;
    }
}

// Unlike line, leaves the current position alone.
void RecordingSurface::box(float x1, float y1, float x2, float y2, Color color) {
    Op op = makeOp(OpKind::Box, x2, y2, color);
    op.x1 = x1;
    op.y1 = y1;
    record(std::move(op));
}

void RecordingSurface::moveTo(float x, float y) {
    Op op = makeOp(OpKind::Move, x, y);
    if (record(std::move(op))) {
        currentX_ = x;
        currentY_ = y;
    }
}

void RecordingSurface::print(std::string_view text) {
    Op op = makeOp(OpKind::Print, currentX_, currentY_, options_.foreColor);
    op.text = std::string(text);
    if (record(std::move(op))) {
        // The next line starts at the left edge, one line of the font lower: a point is 20
        // twips, and the height of the device in twips spans the scale's height.
        currentX_ = scale_.left;
        // With 8.25 points this is 198 twips; a scale height of 20 over 4005 twips makes the step
        // about 0.989.
        const double lineTwips = fontPoints_ * 20.0 * 1.2;
        currentY_ += static_cast<float>(lineTwips * scale_.height / options_.heightTwips);
    }
}

// A refresh that is not recorded never reaches record, so it does not shift the count failFromOp
// refers to.
void RecordingSurface::refresh() {
    if (options_.recordRefresh) record(makeOp(OpKind::Refresh));
}

void RecordingSurface::endDoc() {
    record(makeOp(OpKind::EndDoc));
}

void RecordingSurface::killDoc() {
    record(makeOp(OpKind::KillDoc));
}

}  // namespace curv
