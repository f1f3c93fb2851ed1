#pragma once

// How the picture looks beyond its designed drawing, each off unless chosen: a colour for each
// equation, a grid at the tick spacings, a legend of the colours. Every medium draws them alike.

namespace curv {

struct PictureLooks {
    bool colours = false;
    bool grid = false;
    // Drawn only with the colours, which it names.
    bool legend = false;

    bool operator==(const PictureLooks&) const = default;
};

}  // namespace curv
