// The derivative curves of a picture: f' at every sample of each y= curve, drawn in their own
// colour after the curves and, on a printed page, before the page is finished.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "grapher/DerivativeCurves.h"
#include "grapher/Picture.h"
#include "grapher/QuietHost.h"
#include "grapher/RecordingSurface.h"

namespace curv {
namespace {

using Ops = std::vector<RecordingSurface::Op>;

struct Drawn {
    Ops ops;
    std::vector<Curve> curves;
};

Drawn draw(const std::string& text, bool derivatives, OutputDevice device = OutputDevice::Screen,
           bool faithful = false) {
    Picture picture;
    picture.text = text;
    picture.options.derivativeCurves = derivatives;
    picture.options.faithful = faithful;
    picture.width = 441;
    picture.height = 267;
    RecordingSurface surface;
    QuietHost host;
    CurveCollector collector;
    DrawPicture(device, picture, surface, host, DrawExtras{.curves = &collector});
    return Drawn{surface.ops(), collector.take()};
}

long inDerivativeColour(const Ops& ops) {
    return std::count_if(ops.begin(), ops.end(), [](const RecordingSurface::Op& op) {
        return op.color == kDerivativeColor && (op.kind == RecordingSurface::OpKind::LineTo ||
                                                op.kind == RecordingSurface::OpKind::PSet);
    });
}

TEST(DerivativeCurves, SlopeAtEverySampleOfTheCurve) {
    const Drawn d = draw("y=x^3/10", false);
    ASSERT_EQ(d.curves.size(), 1u);
    const std::vector<CurvePoint> points =
        DerivativePoints(d.curves[0], EvalContext{ModeSettings()});
    ASSERT_EQ(points.size(), d.curves[0].points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = d.curves[0].points[i].x;
        EXPECT_EQ(points[i].x, x);
        EXPECT_NEAR(points[i].y, 0.3 * x * x, 1e-7 * (1 + 0.3 * x * x));
    }
}

// A corner breaks the curve, and f' has no point there; only y= curves have one.
TEST(DerivativeCurves, BreaksWhereThereIsNoSlope) {
    const Drawn d = draw("y=abs(x-.5)\r\nx=y^2\r\nr=2", false);
    const EvalContext eval{ModeSettings()};
    const std::vector<CurvePoint> corner = DerivativePoints(d.curves[0], eval, 0.4);
    ASSERT_FALSE(corner.empty());
    for (const CurvePoint& p : corner)
        EXPECT_NEAR(std::fabs(p.y), 1.0, 1e-9) << p.x;
    // Not joined across the corner: the first point right of it starts a piece of its own.
    const auto right =
        std::find_if(corner.begin(), corner.end(), [](const CurvePoint& p) { return p.x > 0.5; });
    ASSERT_NE(right, corner.end());
    EXPECT_TRUE(right->startsPiece);
    EXPECT_EQ(std::count_if(corner.begin(), corner.end(),
                            [](const CurvePoint& p) { return p.startsPiece; }),
              2);
    // A smooth f' that changes fast is joined all along: one piece.
    const Drawn steep = draw("y=x^3", false);
    const std::vector<CurvePoint> fast = DerivativePoints(steep.curves[0], eval, 0.4);
    EXPECT_EQ(
        std::count_if(fast.begin(), fast.end(), [](const CurvePoint& p) { return p.startsPiece; }),
        1);
    EXPECT_TRUE(DerivativePoints(d.curves[1], eval).empty());
    EXPECT_TRUE(DerivativePoints(d.curves[2], eval).empty());
}

TEST(DerivativeCurves, DrawnOnlyWhenAskedAndInTheirColour) {
    const Drawn plain = draw("y=x^2/4", false);
    const Drawn with = draw("y=x^2/4", true);
    EXPECT_EQ(inDerivativeColour(plain.ops), 0);
    EXPECT_GT(inDerivativeColour(with.ops), 100);
    // The picture's own drawing comes first, unchanged; the samples told are the curve's only.
    ASSERT_GT(with.ops.size(), plain.ops.size());
    for (std::size_t i = 0; i < plain.ops.size(); ++i) {
        EXPECT_EQ(with.ops[i].kind, plain.ops[i].kind);
        EXPECT_EQ(with.ops[i].x2, plain.ops[i].x2);
    }
    EXPECT_EQ(with.curves.size(), 1u);
    EXPECT_EQ(with.curves[0].points.size(), plain.curves[0].points.size());
    // f' = x/2 lies on the line y = x/2, drawn at (x, -x/2).
    for (const RecordingSurface::Op& op : with.ops) {
        if (op.color != kDerivativeColor) continue;
        EXPECT_NEAR(op.y2, -op.x2 / 2, 1e-4) << op.x2;
    }
}

TEST(DerivativeCurves, OnThePrintedPageBeforeItEnds) {
    const Drawn printed = draw("y=x^2/4", true, OutputDevice::Printer);
    ASSERT_FALSE(printed.ops.empty());
    EXPECT_EQ(printed.ops.back().kind, RecordingSurface::OpKind::EndDoc);
    const long ends = std::count_if(printed.ops.begin(), printed.ops.end(), [](const auto& op) {
        return op.kind == RecordingSurface::OpKind::EndDoc;
    });
    EXPECT_EQ(ends, 1);
    EXPECT_GT(inDerivativeColour(printed.ops), 100);
}

// A faithful picture proves its pixels and then takes the derivative curves over them.
TEST(DerivativeCurves, OverAFaithfulPicture) {
    const Drawn plain = draw("y=x^2/4", false, OutputDevice::Screen, true);
    const Drawn with = draw("y=x^2/4", true, OutputDevice::Screen, true);
    const auto boxes = [](const Ops& ops) {
        return std::count_if(ops.begin(), ops.end(), [](const RecordingSurface::Op& op) {
            return op.kind == RecordingSurface::OpKind::Box;
        });
    };
    EXPECT_GT(boxes(plain.ops), 0);
    EXPECT_EQ(boxes(with.ops), boxes(plain.ops));
    EXPECT_EQ(inDerivativeColour(plain.ops), 0);
    EXPECT_GT(inDerivativeColour(with.ops), 100);
    for (const RecordingSurface::Op& op : with.ops) {
        if (op.color != kDerivativeColor) continue;
        EXPECT_NEAR(op.y2, -op.x2 / 2, 1e-4) << op.x2;
    }
    EXPECT_EQ(with.curves.size(), 1u);
}

// A recording that also tells how often the legend's box was filled and text measured, which a
// plain recording leaves out.
class MeasuringSurface : public RecordingSurface {
public:
    mutable int measured = 0;
    int filled = 0;
    void fillBox(float, float, float, float, Color, double) override { ++filled; }
    std::optional<TextSize> textSize(std::string_view text) const override {
        ++measured;
        return TextSize{6.0f * static_cast<float>(text.size()), 12.0f, 1.0f, 1.0f};
    }
};

// The derivative curves draw through a surface that holds the printed page open: what the
// picture's legend and labels ask of the device still reaches it.
TEST(DerivativeCurves, LegendAndLabelsReachTheDevice) {
    for (const bool derivatives : {false, true}) {
        Picture picture;
        picture.text = "y=x^2/4";
        picture.settings.axesLabel = true;
        picture.options.derivativeCurves = derivatives;
        picture.options.looks.colours = true;
        picture.options.looks.legend = true;
        MeasuringSurface surface;
        QuietHost host;
        DrawPicture(OutputDevice::Screen, picture, surface, host);
        EXPECT_GT(surface.filled, 0) << derivatives;
        EXPECT_GT(surface.measured, 0) << derivatives;
    }
}

}  // namespace
}  // namespace curv
