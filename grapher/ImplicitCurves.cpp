#include "grapher/ImplicitCurves.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "grapher/GraphIt.h"

namespace curv {

namespace {

// Bisection steps on a grid edge: the crossing to a millionth of a cell.
constexpr int kBisections = 20;
constexpr int kPollEveryRows = 11;

class Grid {
public:
    Grid(const std::string& body, const ImplicitGrid& g, const EvalContext& eval,
         EvaluationBudget* budget)
        : body_(body), g_(g), eval_(eval), budget_(budget), cols_(g.columns), rows_(g.rows) {}

    bool budgetSpent() const { return budget_ && budget_->exhausted(); }

    double xAt(int i) const { return g_.window.xMin + g_.window.width() * i / cols_; }
    double yAt(int j) const { return g_.window.yMin + g_.window.height() * j / rows_; }

    // The equation's value at (x, y); nothing where it is undefined or the budget is spent.
    std::optional<double> value(double x, double y) const {
        const std::string row = SubstituteValue(body_, 'y', numberText(y));
        return valueInRow(row, x);
    }
    std::optional<double> valueInRow(const std::string& row, double x) const {
        if (budget_ && !budget_->spend()) return std::nullopt;
        const Evaluation e = EvaluateSubstituted(row, 'x', x, eval_);
        if (e.error != CalcError::None || !std::isfinite(e.value)) return std::nullopt;
        return e.value;
    }

    // The crossing on the segment from a to b whose values fa and fb differ in sign.
    std::optional<PlanePoint> crossing(PlanePoint a, PlanePoint b, double fa, double fb) const {
        const double limit = std::max(std::fabs(fa), std::fabs(fb));
        double ta = 0.0;
        double tb = 1.0;
        double va = fa;
        double fm = 0.0;
        for (int n = 0; n < kBisections; ++n) {
            const double tm = (ta + tb) / 2.0;
            const std::optional<double> v = value(a.x + (b.x - a.x) * tm, a.y + (b.y - a.y) * tm);
            if (!v) return std::nullopt;
            fm = *v;
            if (fm == 0.0) {
                ta = tb = tm;
                break;
            }
            if ((fm < 0.0) == (va < 0.0)) {
                ta = tm;
                va = fm;
            } else {
                tb = tm;
            }
        }
        // Near a pole the value grows as the bracket closes in; at a true crossing it shrinks.
        if (std::fabs(fm) > limit) return std::nullopt;
        const double t = (ta + tb) / 2.0;
        return PlanePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

private:
    const std::string& body_;
    const ImplicitGrid& g_;
    const EvalContext& eval_;
    EvaluationBudget* budget_;
    int cols_;
    int rows_;
};

struct Node {
    double value = 0.0;
    bool defined = false;
};

bool negative(double v) {
    return v < 0.0;
}

// Joins segments (pairs of edge ids) into polylines through the edges they share.
std::vector<Polyline> joinSegments(const std::vector<std::pair<long, long>>& segments,
                                   const std::unordered_map<long, PlanePoint>& points) {
    std::unordered_map<long, std::vector<std::size_t>> at;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        at[segments[s].first].push_back(s);
        at[segments[s].second].push_back(s);
    }
    std::vector<bool> used(segments.size(), false);
    std::vector<Polyline> lines;
    auto walk = [&](long edge, std::size_t first) {
        Polyline line{points.at(edge)};
        std::size_t s = first;
        while (true) {
            used[s] = true;
            const long next = segments[s].first == edge ? segments[s].second : segments[s].first;
            line.push_back(points.at(next));
            edge = next;
            std::size_t found = segments.size();
            for (std::size_t candidate : at[edge]) {
                if (!used[candidate]) {
                    found = candidate;
                    break;
                }
            }
            if (found == segments.size()) break;
            s = found;
        }
        lines.push_back(std::move(line));
    };
    // Open branches first, from an end, so each comes out whole; then the closed ones.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (used[s]) continue;
        if (at[segments[s].first].size() == 1) {
            walk(segments[s].first, s);
        } else if (at[segments[s].second].size() == 1) {
            walk(segments[s].second, s);
        }
    }
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!used[s]) walk(segments[s].first, s);
    }
    return lines;
}

}  // namespace

ImplicitGrid ImplicitGridFor(const ViewBox& window, float dx, float dy) {
    auto cells = [](double span, float step) {
        if (!(step > 0.0f)) return 8;
        const double n = std::round(span / (2.0 * step));
        return static_cast<int>(std::clamp(n, 8.0, 600.0));
    };
    return ImplicitGrid{window, cells(window.width(), dx), cells(window.height(), dy)};
}

std::vector<Polyline> ImplicitBranches(const std::string& body, const ImplicitGrid& g,
                                       const EvalContext& eval, PollHost* host,
                                       EvaluationBudget* budget) {
    const Grid grid(body, g, eval, budget);
    const int cols = g.columns;
    const int rows = g.rows;
    std::vector<Node> nodes(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    auto node = [&](int i, int j) -> Node& {
        return nodes[static_cast<std::size_t>(j * (cols + 1) + i)];
    };
    for (int j = 0; j <= rows; ++j) {
        if (host && j > 0 && j % kPollEveryRows == 0) {
            host->yieldToEvents();
            if (host->stopFlag()) return {};
        }
        const std::string row = SubstituteValue(body, 'y', numberText(grid.yAt(j)));
        for (int i = 0; i <= cols; ++i) {
            const std::optional<double> v = grid.valueInRow(row, grid.xAt(i));
            node(i, j) = Node{v.value_or(0.0), v.has_value()};
        }
        if (grid.budgetSpent()) return {};
    }

    // Edge ids: horizontal edge (i, j)-(i+1, j) is j * cols + i; vertical edge (i, j)-(i, j+1)
    // follows all horizontal ones.
    const long verticalBase = static_cast<long>(cols) * (rows + 1);
    std::unordered_map<long, std::optional<PlanePoint>> edges;
    std::unordered_map<long, PlanePoint> points;
    auto edgeCrossing = [&](long id, int i1, int j1, int i2, int j2) -> bool {
        auto found = edges.find(id);
        if (found == edges.end()) {
            const Node& a = node(i1, j1);
            const Node& b = node(i2, j2);
            std::optional<PlanePoint> p;
            if (a.defined && b.defined && negative(a.value) != negative(b.value)) {
                p = grid.crossing({grid.xAt(i1), grid.yAt(j1)}, {grid.xAt(i2), grid.yAt(j2)},
                                  a.value, b.value);
            }
            found = edges.emplace(id, p).first;
            if (p) points.emplace(id, *p);
        }
        return found->second.has_value();
    };

    std::vector<std::pair<long, long>> segments;
    for (int j = 0; j < rows; ++j) {
        if (host && j > 0 && j % kPollEveryRows == 0) {
            host->yieldToEvents();
            if (host->stopFlag()) break;
        }
        if (grid.budgetSpent()) break;
        for (int i = 0; i < cols; ++i) {
            // Edges of the cell: bottom, right, top, left.
            const long ids[4] = {static_cast<long>(j) * cols + i,
                                 verticalBase + static_cast<long>(j) * (cols + 1) + i + 1,
                                 static_cast<long>(j + 1) * cols + i,
                                 verticalBase + static_cast<long>(j) * (cols + 1) + i};
            const bool cut[4] = {
                edgeCrossing(ids[0], i, j, i + 1, j), edgeCrossing(ids[1], i + 1, j, i + 1, j + 1),
                edgeCrossing(ids[2], i, j + 1, i + 1, j + 1), edgeCrossing(ids[3], i, j, i, j + 1)};
            std::vector<long> crossed;
            for (int e = 0; e < 4; ++e) {
                if (cut[e]) crossed.push_back(ids[e]);
            }
            if (crossed.size() == 2) {
                segments.emplace_back(crossed[0], crossed[1]);
            } else if (crossed.size() == 4) {
                // A saddle: the value at the centre tells which corners are joined. When the
                // centre has the sign of the bottom-left corner, that corner joins the top-right
                // one and the curve passes the other two corners.
                const std::optional<double> centre = grid.value(
                    (grid.xAt(i) + grid.xAt(i + 1)) / 2.0, (grid.yAt(j) + grid.yAt(j + 1)) / 2.0);
                const bool centreLikeBottomLeft =
                    centre && negative(*centre) == negative(node(i, j).value);
                if (centreLikeBottomLeft) {
                    segments.emplace_back(ids[0], ids[1]);  // around bottom-right
                    segments.emplace_back(ids[2], ids[3]);  // around top-left
                } else {
                    segments.emplace_back(ids[3], ids[0]);  // around bottom-left
                    segments.emplace_back(ids[1], ids[2]);  // around top-right
                }
            }
        }
    }
    return joinSegments(segments, points);
}

}  // namespace curv
