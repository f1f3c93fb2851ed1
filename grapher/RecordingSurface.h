#pragma once

// A surface that draws nothing and records every operation, for tests, benchmarks and the
// command-line plotter. Each operation is one line of text:
//
//   Scale <left> <top> <width> <height>   user scale set
//   Cls                                   cleared
//   Font "<name>" <points>                font of later Print output
//   Line <x1> <y1> <x2> <y2> #RRGGBB      segment with its start
//   LineTo <x> <y> #RRGGBB                segment from the current position
//   PSet <x> <y> #RRGGBB                  one point
//   Box <x1> <y1> <x2> <y2> #RRGGBB       filled box between two corners
//   Move <x> <y>                          current position moved without drawing
//   Print <text>                          text (code page 437) at the current position
//   Refresh                               picture shown (recorded only when asked for)
//   EndDoc / KillDoc                      document sent / discarded
//
// Coordinates are user-scale values in the shortest form that reads back as the same single
// ("-10", "0.12484395", "1e+20").

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "grapher/Surface.h"

namespace curv {

class RecordingSurface : public Surface {
public:
    enum class OpKind {
        Scale,
        Cls,
        Font,
        Line,
        LineTo,
        PSet,
        Box,
        Move,
        Print,
        Refresh,
        EndDoc,
        KillDoc
    };

    struct Op {
        OpKind kind = OpKind::Cls;
        float x1 = 0, y1 = 0, x2 = 0,
              y2 = 0;  // Line, LineTo: from (x1, y1) to (x2, y2); others at (x2, y2)
        Color color = 0;
        std::string text;   // Print text, Font name
        double points = 0;  // Font size
        UserScale scale;    // Scale
    };

    struct Options {
        double widthTwips = 6615.0;
        double heightTwips = 4005.0;
        Color foreColor = kBlack;
        Color backColor = kWhite;
        bool recordRefresh = false;
        // False: nothing is kept, for a plot run only for what it samples.
        bool keepOps = true;
        // Every operation from this one on (counted from 0) fails, like a printer gone away.
        std::optional<std::size_t> failFromOp;
    };

    RecordingSurface() : RecordingSurface(Options{}) {}
    explicit RecordingSurface(const Options& options) : options_(options) {}

    const std::vector<Op>& ops() const { return ops_; }
    std::string lineOf(const Op& op) const;
    std::vector<std::string> lines() const;
    std::string text() const;  // all lines, each ended by "\n"
    void clearRecord() { ops_.clear(); }

    UserScale scale() const override { return scale_; }
    void setScale(const UserScale& scale) override;
    double heightTwips() const override { return options_.heightTwips; }
    double widthTwips() const override { return options_.widthTwips; }
    Color foreColor() const override { return options_.foreColor; }
    Color backColor() const override { return options_.backColor; }
    void cls() override;
    void setFont(std::string_view name, double points) override;
    void line(float x1, float y1, float x2, float y2, Color color) override;
    void lineTo(float x, float y, Color color) override;
    void pset(float x, float y, Color color) override;
    void box(float x1, float y1, float x2, float y2, Color color) override;
    void moveTo(float x, float y) override;
    float currentX() const override { return currentX_; }
    float currentY() const override { return currentY_; }
    void print(std::string_view text) override;
    void refresh() override;
    void endDoc() override;
    void killDoc() override;
    bool failed() const override { return failed_; }

private:
    // False (and nothing recorded) once the device has failed.
    bool record(Op op);

    Options options_;
    std::vector<Op> ops_;
    std::size_t attempted_ = 0;
    bool failed_ = false;
    UserScale scale_;
    float currentX_ = 0.0f;
    float currentY_ = 0.0f;
    double fontPoints_ = 8.25;
};

}  // namespace curv
