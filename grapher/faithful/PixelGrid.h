#pragma once

// What the faithful plot knows of each pixel of the picture: surely off every curve, undecided,
// or surely on one. A pixel is the closed box of its part of the window.

#include <cstdint>
#include <vector>

#include "grapher/PlotRange.h"

namespace curv::faithful {

enum class PixelState : std::uint8_t { Off = 0, Undecided = 1, On = 2 };

// A span of pixel indices, first to last inclusive; empty when first > last.
struct IndexSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
};

class PixelGrid {
public:
    PixelGrid(const GraphBounds& window, int columns, int rows)
        : window_(window),
          columns_(columns),
          rows_(rows),
          width_((static_cast<double>(window.xMax) - window.xMin) / columns),
          height_((static_cast<double>(window.yMax) - window.yMin) / rows),
          cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const GraphBounds& window() const { return window_; }

    // Column c spans [left(c), left(c + 1)]; row r (counted from the top) [bottom(r), top(r)].
    double left(int c) const { return window_.xMin + width_ * c; }
    double top(int r) const { return window_.yMax - height_ * r; }
    double bottom(int r) const { return top(r + 1); }

    // The columns and rows a closed range of x or y meets.
    IndexSpan columnsOf(double lo, double hi) const {
        return span((lo - window_.xMin) / width_, (hi - window_.xMin) / width_, columns_);
    }
    IndexSpan rowsOf(double lo, double hi) const {
        return span((window_.yMax - hi) / height_, (window_.yMax - lo) / height_, rows_);
    }

    PixelState at(int c, int r) const { return cells_[index(c, r)]; }
    // A state only ever rises: off, undecided, on.
    void raise(int c, int r, PixelState s) {
        PixelState& cell = cells_[index(c, r)];
        if (s > cell) cell = s;
    }

    long long count(PixelState s) const {
        long long n = 0;
        for (PixelState cell : cells_)
            n += cell == s;
        return n;
    }

private:
    std::size_t index(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(c);
    }
    static IndexSpan span(double lo, double hi, int n) {
        if (!(hi >= 0) || !(lo <= n)) return {};
        const double first = lo < 0 ? 0 : lo;
        const double last = hi >= n ? n - 1 : hi;
        int a = static_cast<int>(first), b = static_cast<int>(last);
        // A range that ends on an edge meets the pixel on the edge's other side too.
        if (a > 0 && first == a) --a;
        if (b >= n) b = n - 1;
        return {a, b};
    }

    GraphBounds window_;
    int columns_;
    int rows_;
    double width_;
    double height_;
    std::vector<PixelState> cells_;
};

}  // namespace curv::faithful
