// Exploring the graph picture on a page without the main window: zoom and pan by mouse and keys
// with the range boxes following, the history of views, trace, points of interest and the
// option that draws every branch of implicit curves.

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "ShownPage.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/SingleText.h"
#include "grapher/Trace.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "tests/OwnSettings.h"

using namespace curv;
using Commands = ui::GraphingCommands;
using Box = RangeBox;

namespace {

using test::plotsIn;

ViewBox windowOf(const PlotRange& range) {
    const auto w = range.GetGraphRange();
    return ViewBox{w.xMin, w.xMax, w.yMin, w.yMax};
}

// Dark pixels of the picture left of x = -2 (inside the standard window), where the left half of
// the circle x²+y²=16 lies.
int inkLeftOfAxis(const QImage& image) {
    int ink = 0;
    const int y0 = image.height() / 2;
    for (int y = y0 - image.height() / 4; y < y0 + image.height() / 4; ++y)
        for (int x = image.width() / 4; x < image.width() * 2 / 5; ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

// The clipboard's SVG drawing rendered at the size of the picture.
QImage renderedSvg(const QByteArray& svg, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The page with the picture shown at its design size and a first plot made.
struct Page : test::ShownPage {
    using ShownPage::ShownPage;
    GraphRangeModel& range() { return commands.rangeModel(); }
    const PlotRange& plot() { return commands.rangeModel().plotRange(); }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent event(type, at, window.mapToGlobal(at), button, buttons, mods);
        QApplication::sendEvent(&window, &event);
    }
    void drag(QPointF from, QPointF to, Qt::MouseButton button,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, from, button, button, mods);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, mods);
        mouse(QEvent::MouseMove, to, Qt::NoButton, button, mods);
        mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
        settle();
    }
};

}  // namespace

class ExploreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wheelZoomsAboutThePointer();
    void dragPansAndBoxZooms();
    void keysChangeTheView_data();
    void keysChangeTheView();
    void historyGoesBackAndForward();
    void tooManyTicksAreThinnedOut();
    void traceReadsOutAndMoves();
    void pointsOfInterestMarkedAndCopied();
    void everyImplicitBranchIsRemembered();
    void theSolverPicturesViewsStayItsOwn();
    void copyHoldsEveryBranchAsShown();
    void aNewViewShowsTheKeptPictureMoved();
    void aNewViewStopsThePlotInProgress();

private:
    QTemporaryDir settingsDir_;
};

void ExploreTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    test::keepSettingsIn(settingsDir_.path());
}

void ExploreTest::wheelZoomsAboutThePointer() {
    Page p("y=x");
    const int before = plotsIn(p.page.statuses);
    const QPointF at(110.25, 66.75);  // x -5, y 5 on the standard window
    const QPointF planeBefore = p.window.toPlane(at);
    QWheelEvent wheel(at, p.window.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p.window, &wheel);
    p.settle();
    const ViewBox box = windowOf(p.plot());
    QVERIFY(box.width() < 20.0 && box.width() > 16.0);  // in by one notch
    const QPointF planeAfter = p.window.toPlane(at);
    QVERIFY(std::fabs(planeAfter.x() - planeBefore.x()) < 1e-4);
    QVERIFY(std::fabs(planeAfter.y() - planeBefore.y()) < 1e-4);
    QCOMPARE(plotsIn(p.page.statuses), before + 1);
    // The boxes follow, so OK or the memory image keep the view.
    QCOMPARE(p.range().text(RangeBox::xMin), singleDisplayText(p.plot().GetGraphRange().xMin));
}

void ExploreTest::dragPansAndBoxZooms() {
    Page p("y=x");
    // A drag 44.1 pixels to the right shows what lay 2 units to the left.
    p.drag(QPointF(200, 100), QPointF(244.1, 100), Qt::LeftButton);
    ViewBox box = windowOf(p.plot());
    QVERIFY(std::fabs(box.xMin + 12.0) < 1e-3);
    QVERIFY(std::fabs(box.xMax - 8.0) < 1e-3);
    QVERIFY(std::fabs(box.yMin + 10.0) < 1e-3);
    // A Shift-drag zooms into its box; so does a right-button drag.
    p.explorer.standardView();
    p.settle();
    p.drag(p.window.fromPlane(QPointF(0, 0)), p.window.fromPlane(QPointF(5, 5)), Qt::LeftButton,
           Qt::ShiftModifier);
    box = windowOf(p.plot());
    QVERIFY(std::fabs(box.xMin) < 0.05 && std::fabs(box.xMax - 5) < 0.05);
    QVERIFY(std::fabs(box.yMin) < 0.05 && std::fabs(box.yMax - 5) < 0.05);
    p.drag(p.window.fromPlane(QPointF(1, 1)), p.window.fromPlane(QPointF(2, 3)), Qt::RightButton);
    box = windowOf(p.plot());
    QVERIFY(std::fabs(box.xMin - 1) < 0.02 && std::fabs(box.xMax - 2) < 0.02);
    QVERIFY(std::fabs(box.yMin - 1) < 0.02 && std::fabs(box.yMax - 3) < 0.02);
}

void ExploreTest::keysChangeTheView_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::newRow("plus zooms in") << int(Qt::Key_Plus) << 0 << -5.0 << 5.0 << -5.0 << 5.0;
    QTest::newRow("minus zooms out") << int(Qt::Key_Minus) << 0 << -20.0 << 20.0 << -20.0 << 20.0;
    QTest::newRow("right pans a tenth") << int(Qt::Key_Right) << 0 << -8.0 << 12.0 << -10.0 << 10.0;
    QTest::newRow("left pans a tenth") << int(Qt::Key_Left) << 0 << -12.0 << 8.0 << -10.0 << 10.0;
    QTest::newRow("up pans a tenth") << int(Qt::Key_Up) << 0 << -10.0 << 10.0 << -8.0 << 12.0;
    QTest::newRow("down pans a tenth") << int(Qt::Key_Down) << 0 << -10.0 << 10.0 << -12.0 << 8.0;
    QTest::newRow("alt left with no history")
        << int(Qt::Key_Left) << int(Qt::AltModifier) << -10.0 << 10.0 << -10.0 << 10.0;
}

void ExploreTest::keysChangeTheView() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    Page p("y=x^2");
    const int before = plotsIn(p.page.statuses);
    p.key(key, Qt::KeyboardModifiers(modifiers));
    const ViewBox box = windowOf(p.plot());
    QCOMPARE(box.xMin, xMin);
    QCOMPARE(box.xMax, xMax);
    QCOMPARE(box.yMin, yMin);
    QCOMPARE(box.yMax, yMax);
    const bool moved = !(box == ViewBox{});
    QCOMPARE(plotsIn(p.page.statuses), before + (moved ? 1 : 0));
    // Home always comes back to the standard window, ticks every 1.
    p.key(Qt::Key_Home);
    QCOMPARE(windowOf(p.plot()), ViewBox{});
    QCOMPARE(p.plot().XScale(), 1.0f);
    QCOMPARE(p.range().text(Box::xMax), std::string("10"));
}

void ExploreTest::historyGoesBackAndForward() {
    Page p("y=x");
    p.key(Qt::Key_Plus);   // -5..5
    p.key(Qt::Key_Right);  // -4..6
    p.key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(windowOf(p.plot()).xMin, -5.0);
    p.key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(windowOf(p.plot()).xMin, -10.0);
    p.key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(windowOf(p.plot()).xMin, -5.0);
    p.key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(windowOf(p.plot()).xMin, -4.0);
    QCOMPARE(p.range().text(Box::xMin), std::string("-4"));
}

void ExploreTest::tooManyTicksAreThinnedOut() {
    Page p("y=x");
    p.key(Qt::Key_Minus);  // -20..20: 41 ticks at 1 would crowd the axis
    QCOMPARE(p.plot().XScale(), 5.0f);
    QCOMPARE(p.range().text(Box::xScl), std::string("5"));
    p.key(Qt::Key_Plus);  // -10..10: four ticks at 5 are still enough
    QCOMPARE(p.plot().XScale(), 5.0f);
    p.key(Qt::Key_Plus);  // -5..5: a spacing of 5 would leave two ticks
    QCOMPARE(p.plot().XScale(), 1.0f);
}

void ExploreTest::traceReadsOutAndMoves() {
    Page p("y=x^2\r\ny=-x");
    p.explorer.startTrace(QPointF(3, 9));
    QVERIFY(p.explorer.tracing());
    QVERIFY(p.window.tracing());
    const QString first = p.window.traceInfo()->text();
    QVERIFY2(first.startsWith(QStringLiteral("y=x^2:  x=")), qPrintable(first));
    const QString xPart = first.section(QStringLiteral("  "), 1, 1);  // "x=2.9..."
    QVERIFY(std::fabs(xPart.mid(2).toDouble() - 3.0) < 0.07);
    QVERIFY(p.window.traceInfo()->isVisible());
    QCOMPARE(p.window.accessibleDescription(), first);
    p.key(Qt::Key_Right);
    QVERIFY(p.window.traceInfo()->text() != first);
    p.key(Qt::Key_Left);
    QCOMPARE(p.window.traceInfo()->text(), first);
    // Down goes to the next curve at the same x; arrows no longer pan while tracing.
    const ViewBox before = windowOf(p.plot());
    p.key(Qt::Key_Down);
    QVERIFY2(p.window.traceInfo()->text().startsWith(QStringLiteral("y=-x:  ") + xPart),
             qPrintable(p.window.traceInfo()->text()));
    QCOMPARE(windowOf(p.plot()), before);
    // A zoom keeps the trace on its curve.
    p.key(Qt::Key_Plus);
    QVERIFY(p.explorer.tracing());
    QVERIFY(p.window.traceInfo()->text().startsWith(QStringLiteral("y=-x:")));
    p.key(Qt::Key_Escape);
    QVERIFY(!p.window.tracing());
    QVERIFY(!p.window.traceInfo()->isVisible());
}

void ExploreTest::pointsOfInterestMarkedAndCopied() {
    Page p("y=x^2-4");
    p.key(Qt::Key_P);
    QVERIFY(p.explorer.pointsShown());
    QCOMPARE(p.explorer.points().size(), std::size_t(3));
    QCOMPARE(p.page.status(), std::string("3 points of interest"));
    // A click on the minimum's mark shows its coordinates, which can be copied.
    const QPointF mark = p.window.fromPlane(QPointF(0, -4));
    p.mouse(QEvent::MouseButtonPress, mark + QPointF(2, 1), Qt::LeftButton, Qt::LeftButton);
    p.mouse(QEvent::MouseButtonRelease, mark + QPointF(2, 1), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(p.window.pointInfo()->text(), QStringLiteral("Minimum of equation 1:  x=0  y=-4"));
    QVERIFY(p.window.pointInfo()->isVisible());
    emit p.window.copyPointRequested();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Minimum of equation 1:  x=0  y=-4"));
    // The click picked a mark: it did not pan.
    QCOMPARE(windowOf(p.plot()), ViewBox{});
    p.key(Qt::Key_P);
    QVERIFY(!p.explorer.pointsShown());
    QVERIFY(!p.window.pointInfo()->isVisible());
}

void ExploreTest::everyImplicitBranchIsRemembered() {
    QSettings().remove(QLatin1String(ui::GraphExplorer::kAllBranchesKey));
    {
        Page p("x\xFD+y\xFD=16");
        QVERIFY(!p.explorer.allImplicitBranches());
        QCOMPARE(inkLeftOfAxis(p.window.image()), 0);
        emit p.window.allBranchesToggled(true);
        p.settle();
        QVERIFY(inkLeftOfAxis(p.window.image()) > 0);
    }
    // A new page (the next run) starts with the option as it was left.
    Page again("x\xFD+y\xFD=16");
    QVERIFY(again.explorer.allImplicitBranches());
    QVERIFY(inkLeftOfAxis(again.window.image()) > 0);
    emit again.window.allBranchesToggled(false);
    QCOMPARE(QSettings().value(QLatin1String(ui::GraphExplorer::kAllBranchesKey)).toBool(), false);
}

// The solver page's "graph" draws its own equation; every view of that picture, the trace, the
// points and the copy keep showing it, not the graphing page's list.
void ExploreTest::theSolverPicturesViewsStayItsOwn() {
    Page p("y=5");
    p.commands.plotOnScreen("y=x^2-4");
    QCOMPARE(p.commands.shownPicture()->source, PictureSource::SolverPage);
    const QPointF at(220.5, 133.5);
    QWheelEvent wheel(at, p.window.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p.window, &wheel);
    p.settle();
    QVERIFY(windowOf(p.plot()).width() < 20.0);
    QCOMPARE(p.commands.shownPicture()->text, std::string("y=x^2-4"));
    QCOMPARE(p.commands.shownPicture()->source, PictureSource::SolverPage);
    QCOMPARE(windowOf(p.commands.shownPicture()->range), windowOf(p.plot()));
    p.key(Qt::Key_Right);
    p.key(Qt::Key_Home);
    QCOMPARE(p.commands.shownPicture()->text, std::string("y=x^2-4"));

    p.explorer.startTrace(QPointF(3, 5));
    QVERIFY2(p.explorer.traceText().startsWith(QStringLiteral("y=x^2-4:")),
             qPrintable(p.explorer.traceText()));
    p.key(Qt::Key_Escape);
    p.key(Qt::Key_P);
    QCOMPARE(p.explorer.points().size(), std::size_t(3));  // two roots and the minimum
    QCOMPARE(PointLine(p.explorer.points()[1]), std::string("minimum 1 0 -4"));

    QGuiApplication::clipboard()->clear();
    QVERIFY(p.commands.copyGraph());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32),
             p.window.image().convertToFormat(QImage::Format_ARGB32));
    // The parabola's vertex at (0, -4) is in the drawing; y=5 would be a flat line at the top.
    const QImage svg = renderedSvg(data->data("image/svg+xml"), p.window.size());
    const QPointF vertex = p.window.fromPlane(QPointF(0, -4));
    int ink = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (qGray(svg.pixel(vertex.toPoint() + QPoint(dx, dy))) < 160) ++ink;
    QVERIFY(ink > 0);

    // The next "graph" of the graphing page replaces it.
    p.commands.showGraph();
    QCOMPARE(p.commands.shownPicture()->text, std::string("y=5"));
    QCOMPARE(p.commands.shownPicture()->source, PictureSource::GraphingPage);
}

// The copy of a picture drawn with every branch holds every branch, in the image and the SVG.
void ExploreTest::copyHoldsEveryBranchAsShown() {
    QSettings().setValue(QLatin1String(ui::GraphExplorer::kAllBranchesKey), true);
    Page p("x\xFD+y\xFD=16");
    QVERIFY(inkLeftOfAxis(p.window.image()) > 0);
    QVERIFY(p.commands.copyGraph());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(inkLeftOfAxis(qvariant_cast<QImage>(data->imageData())) > 0);
    QVERIFY(inkLeftOfAxis(renderedSvg(data->data("image/svg+xml"), p.window.size())) > 0);
    // A copy while the list is on view (the picture hidden and out of date) is drawn afresh,
    // with the option too.
    p.commands.showFunction();
    p.page.dirty = true;
    QVERIFY(p.commands.copyGraph());
    data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(inkLeftOfAxis(qvariant_cast<QImage>(data->imageData())) > 0);
    QVERIFY(inkLeftOfAxis(renderedSvg(data->data("image/svg+xml"), p.window.size())) > 0);
    QSettings().remove(QLatin1String(ui::GraphExplorer::kAllBranchesKey));
}

// Until the picture of a new view is drawn, the kept one is shown where its window now lies.
void ExploreTest::aNewViewShowsTheKeptPictureMoved() {
    Page p("y=x");
    const QRectF whole(0, 0, 441, 267);
    QCOMPARE(p.window.imagePlace(), whole);
    p.explorer.pan(0.1, 0.0);  // the window moves 2 units right; no events yet, so no plot
    QCOMPARE(p.window.imagePlace(), whole.translated(-44.1, 0));
    p.explorer.zoom(QPointF(0, 0), 0.5, false);  // and then in by two about the origin
    const QRectF place = p.window.imagePlace();
    QVERIFY(std::fabs(place.width() - 882) < 0.01);
    QVERIFY(std::fabs(place.height() - 534) < 0.01);
    p.settle();
    QCOMPARE(p.window.imagePlace(), whole);
    QCOMPARE(windowOf(p.commands.shownPicture()->range), windowOf(p.plot()));
}

// A plot still running when the view changes again gives up at once for the new view.
void ExploreTest::aNewViewStopsThePlotInProgress() {
    Page p("y=x");
    p.settle();
    int yields = 0;
    bool zoomed = false;
    p.page.onYield = [&] {
        ++yields;
        if (!zoomed && yields == 2) {
            zoomed = true;
            p.explorer.zoom(QPointF(0, 0), 0.5);  // arrives while the first redraw runs
            QCoreApplication::processEvents();
        }
    };
    p.page.statuses.clear();
    p.explorer.zoom(QPointF(0, 0), 0.5);
    QTRY_COMPARE(windowOf(p.commands.shownPicture()->range).width(), 5.0);
    QVERIFY(zoomed);
    const auto& statuses = p.page.statuses;
    QVERIFY(std::find(statuses.begin(), statuses.end(), std::string("Graph aborted")) !=
            statuses.end());
    QCOMPARE(p.page.status(), std::string("Done"));
    // The first view was never shown: the picture went from the standard window to the second.
    QCOMPARE(windowOf(p.plot()).width(), 5.0);
    QCOMPARE(p.window.imagePlace(), QRectF(0, 0, 441, 267));
}

QTEST_MAIN(ExploreTest)
#include "tst_explore.moc"
