#pragma once

// A device the grapher draws on: the graph picture, the printer, an image, a recording. All
// positions are in the device's user scale, whose vertical axis grows downward, so the grapher
// draws the mathematical point (x, y) at (x, -y). Texts are code page 437.

#include <cstdint>
#include <optional>
#include <string_view>

namespace curv {

// A colour as 0xRRGGBB.
using Color = std::uint32_t;

inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kAxisGrey = 0x808080;

// The user scale: (left, top) is the top-left corner of the drawable area, which spans width by
// height units. Single precision, as the graph window is held.
struct UserScale {
    float left = 0.0f;
    float top = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    bool operator==(const UserScale&) const = default;
};

// The room a text takes when printed, in user units, and the room to keep between it and the
// device's edge (a pixel of a screen, so smoothed ink is not cut).
struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
    float marginX = 0.0f;
    float marginY = 0.0f;
};

class Surface {
public:
    virtual ~Surface() = default;

    virtual UserScale scale() const = 0;
    // Does not redraw: what was drawn stays as it is until the next plot.
    virtual void setScale(const UserScale& scale) = 0;

    // Outer size in twips (1/1440 inch). The graph picture is 6615 by 4005 twips whatever its
    // pixels; a printer reports its page.
    virtual double heightTwips() const = 0;
    virtual double widthTwips() const = 0;

    virtual Color foreColor() const = 0;
    virtual Color backColor() const = 0;

    // Clears to the background colour.
    virtual void cls() = 0;
    // Font of later print() output.
    virtual void setFont(std::string_view name, double points) = 0;

    // Segment from (x1, y1) to (x2, y2); the current position becomes (x2, y2).
    virtual void line(float x1, float y1, float x2, float y2, Color color) = 0;
    // Segment from the current position; the current position becomes (x, y).
    virtual void lineTo(float x, float y, Color color) = 0;
    // One point; the current position becomes (x, y).
    virtual void pset(float x, float y, Color color) = 0;
    // A filled box with corners (x1, y1) and (x2, y2), the faithful plot's run of pixels; the
    // current position does not move. A device without boxes draws a line along its middle.
    virtual void box(float x1, float y1, float x2, float y2, Color color) {
        const float x = currentX(), y = currentY();
        line(x1, (y1 + y2) / 2, x2, (y1 + y2) / 2, color);
        moveTo(x, y);
    }
    // Moves the current position without drawing.
    virtual void moveTo(float x, float y) = 0;
    virtual float currentX() const = 0;
    virtual float currentY() const = 0;
    // Text in the foreground colour with its top-left corner at the current position; the
    // position then moves to the start of the next line.
    virtual void print(std::string_view text) = 0;
    // A box filled with a colour, `opacity` from 0 (clear) to 1 (covering): what lies under a
    // legend. Only a device that shows pictures draws it; a recording leaves it out.
    virtual void fillBox(float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                         Color /*color*/, double /*opacity*/) {}
    // The room `text` would take in the current font; nothing where the device cannot tell (a
    // recording), and texts are then placed as designed even at the edge.
    virtual std::optional<TextSize> textSize(std::string_view /*text*/) const {
        return std::nullopt;
    }

    // Shows what has been drawn so far (the picture repaints; other devices may do nothing).
    virtual void refresh() = 0;

    // A document device (printer) begins its document with the first drawing operation;
    // endDoc sends it, killDoc discards it. Other devices do nothing.
    virtual void endDoc() {}
    virtual void killDoc() {}

    // True once an operation has failed (a printer that went away, a full spool). The plot ends
    // at the first failing operation and reports it.
    virtual bool failed() const { return false; }
};

}  // namespace curv
