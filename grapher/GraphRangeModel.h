#pragma once

// The range dialog's nine boxes as a plain model: their texts as typed, with labels and standard
// texts, the change listener and the PlotRange the boxes apply to. The range dialog and the
// memory image work on the texts; the plot routine reads only the PlotRange.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "grapher/PlotRange.h"
#include "grapher/RangeBoxTexts.h"

namespace curv {

class GraphRangeModel {
public:
    // The "&Standard" texts ("-10", "10", "1", ..., "0", "360", "1") and the dialog's labels
    // ("xMinimum:", ..., code page 437 "ΘMin:").
    static std::string_view standardText(RangeBox box);
    static std::string_view label(RangeBox box);

    // Starts with the standard texts and the standard plot range.
    GraphRangeModel();

    // Called after every change of a box's text; the graphing page marks its graph dirty here.
    // The listener belongs to this model: a copy starts without one, and an assignment keeps
    // the one the target has.
    void setChangeListener(std::function<void()> changed) { changed_ = std::move(changed); }
    GraphRangeModel(const GraphRangeModel& other);
    GraphRangeModel& operator=(const GraphRangeModel& other);

    const std::string& text(RangeBox box) const { return texts_[boxIndex(box)]; }
    // A change of any box is told to the change listener: the window boxes because the next OK
    // may move the window, the Θ boxes because the next polar plot reads them. A Θ box is in
    // force as typed: the plot range's Θ values are read from it (leading-number rule) here.
    void setText(RangeBox box, std::string text);

    // What the boxes apply to and a plot reads. The window and the spacings may also be set
    // directly (zoom and pan, a loaded memory image, the command line); the Θ range only
    // follows the Θ boxes.
    const PlotRange& plotRange() const { return plot_; }
    PlotRange& plotRange() { return plot_; }

    // Dialog activated: the four window boxes and the two spacing boxes show what is in force,
    // in display form; the Θ boxes stay as typed.
    void activate();
    // OK: applies the six window and spacing boxes (leading-number rule). Gives the status line
    // text for an axis that was left unchanged, empty when all was applied.
    std::string applyOk();
    // "&Standard": the standard texts into all nine boxes; the window and spacings are not
    // applied until OK, the Θ range at once.
    void standard();

private:
    void readTheta();

    std::array<std::string, kRangeBoxCount> texts_;
    PlotRange plot_;
    std::function<void()> changed_;
};

}  // namespace curv
