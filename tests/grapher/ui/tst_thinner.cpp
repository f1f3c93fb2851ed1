// Thinning a polyline for the painter: every point left out lies within the tolerance of the line
// drawn instead, the ends and the corners stay, and a smooth curve of many points keeps few.

#include <QPolygonF>
#include <QtTest>
#include <cmath>

#include "grapher/paint/PolylineThinner.h"

using curv::ui::PolylineThinner;

namespace {

QPolygonF thinned(const QPolygonF& points, double tolerance) {
    PolylineThinner thinner(tolerance);
    QPolygonF out;
    thinner.start(points.first(), out);
    for (qsizetype i = 1; i < points.size(); ++i)
        thinner.add(points[i], out);
    thinner.finish(out);
    return out;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t =
        length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// How far each point lies from the thinned polyline, walking both in order: a point must be
// near the piece of the thinned line that replaces it, not merely near some other part of it.
double worstDistance(const QPolygonF& points, const QPolygonF& kept) {
    double worst = 0.0;
    qsizetype segment = 0;
    for (const QPointF& p : points) {
        double best =
            distanceToSegment(p, kept[segment], kept[std::min(segment + 1, kept.size() - 1)]);
        // The next segment may serve better once the walk has passed its start.
        while (segment + 2 < kept.size()) {
            const double next = distanceToSegment(p, kept[segment + 1], kept[segment + 2]);
            if (next > best) break;
            best = next;
            ++segment;
        }
        worst = std::max(worst, best);
    }
    return worst;
}

QPolygonF sampled(int count, const std::function<QPointF(double)>& f) {
    QPolygonF points;
    for (int i = 0; i < count; ++i)
        points << f(static_cast<double>(i) / (count - 1));
    return points;
}

}  // namespace

class ThinnerTest : public QObject {
    Q_OBJECT
private slots:
    void pointsLeftOutLieNearTheLine_data();
    void pointsLeftOutLieNearTheLine();
    void zeroToleranceKeepsEveryPoint();
    void singleSegment();
};

void ThinnerTest::pointsLeftOutLieNearTheLine_data() {
    QTest::addColumn<QPolygonF>("points");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("atMost");  // points kept
    QTest::addColumn<int>("atLeast");
    // A plot at the finest accuracy: several points to a pixel.
    QTest::newRow("straight line")
        << sampled(2000, [](double t) { return QPointF(400 * t, 100 + 50 * t); }) << 0.05 << 2 << 2;
    QTest::newRow("gentle wave") << sampled(2000, [](double t) {
        return QPointF(400 * t, 100 + 40 * std::sin(6 * t));
    }) << 0.05 << 200 << 10;
    QTest::newRow("circle closing on itself") << sampled(3000, [](double t) {
        return QPointF(200 + 80 * std::cos(2 * M_PI * t), 130 + 80 * std::sin(2 * M_PI * t));
    }) << 0.05 << 300 << 20;
    // Out and back along the same line: the turn must stay, or the spike is lost.
    QTest::newRow("spike") << QPolygonF{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {20, 0}, {10, 0}} << 0.05
                           << 3 << 3;
    // A corner: both legs straight, the corner point kept.
    QTest::newRow("corner") << QPolygonF{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}} << 0.05 << 3
                            << 3;
    // Wiggles larger than the tolerance all stay.
    QTest::newRow("zigzag") << QPolygonF{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}} << 0.05
                            << 6 << 6;
    // Points that repeat, and a stretch within the tolerance of its start.
    QTest::newRow("repeats and a stall")
        << QPolygonF{{0, 0}, {0, 0}, {0.01, 0}, {0, 0.01}, {5, 0}, {5, 0}, {10, 0}} << 0.05 << 2
        << 2;
    QTest::newRow("wide tolerance on a steep wave")
        << sampled(5000, [](double t) { return QPointF(400 * t, 130 + 100 * std::sin(60 * t)); })
        << 1.0 << 1500 << 40;
}

void ThinnerTest::pointsLeftOutLieNearTheLine() {
    QFETCH(QPolygonF, points);
    QFETCH(double, tolerance);
    QFETCH(int, atMost);
    QFETCH(int, atLeast);
    const QPolygonF kept = thinned(points, tolerance);
    QCOMPARE(kept.first(), points.first());
    QCOMPARE(kept.last(), points.last());
    QVERIFY2(
        kept.size() <= atMost && kept.size() >= atLeast,
        qPrintable(QStringLiteral("%1 of %2 points kept").arg(kept.size()).arg(points.size())));
    for (const QPointF& p : kept)
        QVERIFY(points.contains(p));  // the line goes through the plot's own points
    // A point may lie up to the tolerance beyond the end of its segment, where the line turns.
    const double worst = worstDistance(points, kept);
    QVERIFY2(worst <= tolerance * std::sqrt(2.0) + 1e-9,
             qPrintable(QStringLiteral("a point %1 from the line").arg(worst)));
}

void ThinnerTest::zeroToleranceKeepsEveryPoint() {
    const QPolygonF points = sampled(500, [](double t) { return QPointF(400 * t, 100 + 50 * t); });
    QCOMPARE(thinned(points, 0.0), points);
}

void ThinnerTest::singleSegment() {
    const QPolygonF points{{1, 2}, {3, 4}};
    QCOMPARE(thinned(points, 0.05), points);
}

QTEST_MAIN(ThinnerTest)
#include "tst_thinner.moc"
