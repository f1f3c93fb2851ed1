// The graph as an instrument in the window: the slope in the trace's read-out, the tangent that
// follows the trace, a signed area from two trace marks or from the dialog, shaded in two
// tints, and the derivative curves kept as an option between runs.

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "ShownPage.h"
#include "engine/ui/Cp437Text.h"
#include "grapher/DerivativeCurves.h"
#include "grapher/ui/AreaDialog.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphInstruments.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "tests/OwnSettings.h"

using namespace curv;
using Commands = ui::GraphingCommands;

namespace {

// The page with the picture shown at its design size and a first plot made.
struct Page : test::ShownPage {
    using ShownPage::ShownPage;
    // Bound by its initialiser once the ShownPage base, and with it explorer, is built; the
    // inherited constructors run it too.
    ui::GraphInstruments& instruments = explorer.instruments();
    // The number after "name=" in the trace's read-out.
    double readOut(const QString& name) const {
        // Parts are two spaces apart. For the name "dy/dx", of five letters, the part "dy/dx=3" is
        // cut from position 6 and gives 3.
        for (const QString& part : window.traceInfo()->text().split(QStringLiteral("  "))) {
            if (part.startsWith(name + "=")) return part.mid(name.size() + 1).toDouble();
        }
        // Every comparison with NaN is false, so a tolerance check on a missing part fails rather
        // than passing by chance.
        return std::nan("");
    }
};

// Pixels of the widget as shown (kept image and overlays) near the colour.
int pixelsLike(const QImage& image, QColor colour, int slack = 40) {
    // The slack holds for each channel by itself. With (192, 213, 248) and slack 25, red may run
    // from 167 to 217, so plain white, with red 255, is not counted.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= slack &&
                std::abs(c.green() - colour.green()) <= slack &&
                std::abs(c.blue() - colour.blue()) <= slack)
                ++n;
        }
    }
    return n;
}

// Answers the area dialog, once it is open, with the two bounds.
void answerAreaDialog(const QString& from, const QString& to) {
    // Call this before the key press that opens the dialog: the timer fires on the next turn of an
    // event loop, which is the dialog's own while it is open. The bounds are captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, [from, to] {
        auto* dialog = qobject_cast<ui::AreaDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->fromBox()->setText(from);
        dialog->toBox()->setText(to);
        dialog->accept();
    });
}

}  // namespace

// Qt Test runs the private slots in the order declared here, and a _data slot supplies the rows
// for the test it is named after. Each test makes its own page, but they share the settings, so an
// option one test leaves on would be on in the next page.
class InstrumentsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void traceReadsOutTheSlope_data();
    void traceReadsOutTheSlope();
    void tangentFollowsTheTrace();
    void areaFromTwoTraceMarks();
    void areaFromTheDialog_data();
    void areaFromTheDialog();
    void areaTintsAboveAndBelow();
    void areaGoesWithItsCurve();
    void derivativeCurvesKeptAndDrawn();

private:
    // Lives as long as the test object, so the settings folder is there until the last test is
    // done and is then removed.
    QTemporaryDir settingsDir_;
};

void InstrumentsTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    test::keepSettingsIn(settingsDir_.path());
    // A default-constructed QSettings, as used in the derivative test, finds its store by these
    // two names.
    QCoreApplication::setOrganizationName(QStringLiteral("CurvimetryTest"));
    QCoreApplication::setApplicationName(QStringLiteral("instruments"));
}

void InstrumentsTest::traceReadsOutTheSlope_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("near");
    QTest::addColumn<int>("kind");  // 0: y= with slope 2x, 1: x=y^2 (slope 1/(2y))
    // Both starting points lie on their curves: 1.5 squared is 2.25, and 2 squared is 4. The
    // slopes there are 3 and 1/4.
    QTest::newRow("parabola") << "y=x^2" << QPointF(1.5, 2.25) << 0;
    QTest::newRow("x of y") << "x=y^2" << QPointF(4, 2) << 1;
}

void InstrumentsTest::traceReadsOutTheSlope() {
    QFETCH(QString, text);
    QFETCH(QPointF, near);
    QFETCH(int, kind);
    Page p(text.toStdString());
    p.explorer.startTrace(near);
    // The trace may settle on a sample beside the point asked for, so the wanted slope is worked
    // out from where it really stands.
    const std::optional<CurvePoint> at = p.explorer.tracedPoint();
    QVERIFY(at);
    const double want = kind == 0 ? 2 * at->x : 1 / (2 * at->y);
    const double slope = p.readOut(QStringLiteral("dy/dx"));
    // The tolerance is relative, 3e-6 for a slope of 3. It would shrink to nothing at slope 0, so
    // a new row should stay away from a flat point.
    QVERIFY2(std::fabs(slope - want) <= 1e-6 * std::fabs(want),
             qPrintable(p.window.traceInfo()->text()));
}

void InstrumentsTest::tangentFollowsTheTrace() {
    Page p("y=x^2");
    p.explorer.startTrace(QPointF(1, 1));
    // Tracing alone shows no tangent; L switches it on, and the same key takes it away at the end.
    QVERIFY(!p.window.instrumentOverlay().tangent);
    p.key(Qt::Key_L);
    QVERIFY(p.instruments.tangentShown());
    const auto check = [&p] {
        const std::optional<CurvePoint> at = p.explorer.tracedPoint();
        QVERIFY(at);
        const std::optional<QLineF> line = p.window.instrumentOverlay().tangent;
        QVERIFY(line);
        // Through the traced point with the slope 2x, reaching past the window.
        const double slope = line->dy() / line->dx();
        // Adding 1 keeps the tolerance usable near slope 0 and nearly relative for steep lines. At
        // x=1 the slope is 2 and the tolerance 3e-6.
        QVERIFY(std::fabs(slope - 2 * at->x) < 1e-6 * (1 + std::fabs(2 * at->x)));
        // The line is built around the traced point, so its centre must be that point and not just
        // some point along it.
        const QPointF mid = line->center();
        QVERIFY(std::fabs(mid.x() - at->x) < 1e-9 && std::fabs(mid.y() - at->y) < 1e-9);
        // The standard window is 20 units wide and high, so a longer side above 20 carries the
        // line beyond it.
        QVERIFY(std::max(std::fabs(line->dx()), std::fabs(line->dy())) > 20);
    };
    check();
    // A copy, since the step to the right replaces the overlay's line. On a parabola both the
    // place and the slope change with the step.
    const QLineF before = *p.window.instrumentOverlay().tangent;
    p.key(Qt::Key_Right, Qt::ShiftModifier);
    check();
    QVERIFY(*p.window.instrumentOverlay().tangent != before);
    // The tangent stays through a zoom, on the trace's new sample.
    p.key(Qt::Key_Plus);
    check();
    p.key(Qt::Key_L);
    QVERIFY(!p.window.instrumentOverlay().tangent);
}

void InstrumentsTest::areaFromTwoTraceMarks() {
    Page p("y=x^2");
    p.explorer.startTrace(QPointF(0, 0));
    // For y=x^2 the parameter t is x itself, which the integral below relies on.
    const double from = p.explorer.tracedPoint()->t;
    p.key(Qt::Key_A);
    // The first A sets one bound and leaves the area unset until the second A.
    QVERIFY(p.window.instrumentOverlay().firstBound);
    QVERIFY(!p.instruments.area());
    // The steps to the right make the second bound the larger one, so the wanted area is positive
    // and can scale the tolerance.
    for (int i = 0; i < 4; ++i)
        p.key(Qt::Key_Right, Qt::ShiftModifier);
    const double to = p.explorer.tracedPoint()->t;
    p.key(Qt::Key_A);
    QVERIFY(p.instruments.area());
    QCOMPARE(p.instruments.area()->from, from);
    QCOMPARE(p.instruments.area()->to, to);
    // The integral of x^2 is x^3/3, taken between the two marks.
    const double want = (to * to * to - from * from * from) / 3;
    QCOMPARE(p.instruments.area()->area.outcome, AreaOutcome::Value);
    QVERIFY(std::fabs(p.instruments.area()->area.value - want) <= 1e-9 * want);
    // The second mark uses up the first, so another A would start a new pair.
    QVERIFY(!p.window.instrumentOverlay().firstBound);
    QVERIFY(!p.window.instrumentOverlay().region.isEmpty());
    QVERIFY(p.window.areaInfo()->isVisible());
    // The bounds in the text depend on where the samples fall, so just its fixed beginning is
    // compared.
    QVERIFY2(p.window.areaInfo()->text().startsWith(QStringLiteral("Area under y=x^2 from x=")),
             qPrintable(p.window.areaInfo()->text()));
}

void InstrumentsTest::areaFromTheDialog_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("readOut");
    // 3^3/3 is 9. The next row swaps the bounds, which keeps their order in the text and turns the
    // sign.
    QTest::newRow("parabola") << "y=x^2"
                              << "0"
                              << "3"
                              << "Area under y=x^2 from x=0 to x=3: 9";
    QTest::newRow("reversed") << "y=x^2"
                              << "3"
                              << "0"
                              << "Area under y=x^2 from x=3 to x=0: -9";
    // The pole at 0 lies between the bounds, and 1/x has no finite integral up to it from either
    // side.
    QTest::newRow("pole inside")
        << "y=1/x"
        << "-1"
        << "2"
        << "Area under y=1/x from x=-1 to x=2: undefined, the integral does not converge";
    // The root has no real value below 0, which is half of this interval. The sign is written as
    // its UTF-8 bytes.
    QTest::newRow("undefined part")
        << "y=\xE2\x88\x9A(x)"
        << "-1"
        << "1"
        << "Area under y=\xE2\x88\x9A(x) from x=-1 to x=1: undefined, the curve is undefined on "
           "part of the interval";
    // A curve given as x of y is integrated along y, so the bounds are y values and the text says
    // "beside".
    QTest::newRow("x of y") << "x=y^2"
                            << "0"
                            << "3"
                            << "Area beside x=y^2 from y=0 to y=3: 9";
    // A bound is read as far as it is a number: "1abc" gives 1 and "x" gives 0. From 1 down to 0
    // under y=2 the area is -2.
    QTest::newRow("leading number rule") << "y=2"
                                         << "1abc"
                                         << "x"
                                         << "Area under y=2 from x=1 "
                                            "to x=0: -2";
}

void InstrumentsTest::areaFromTheDialog() {
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, readOut);
    // The page takes its equation as CP437 bytes, so the root sign has to be converted; the ASCII
    // rows keep their bytes.
    const std::optional<std::string> cp437 = curv::toCp437(text);
    QVERIFY(cp437);
    Page p(*cp437);
    answerAreaDialog(from, to);
    p.key(Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(p.window.areaInfo()->text(), readOut);
    // The row's own text decides whether shading is expected: an undefined area must leave the
    // region empty.
    const bool shaded = !p.window.instrumentOverlay().region.isEmpty();
    QCOMPARE(shaded, !readOut.contains(QStringLiteral("undefined")));
}

void InstrumentsTest::areaTintsAboveAndBelow() {
    Page p("y=x^2-4");
    answerAreaDialog(QStringLiteral("-3"), QStringLiteral("3"));
    p.key(Qt::Key_A, Qt::ShiftModifier);
    QVERIFY(p.instruments.area());
    // The two outer pieces give 7/3 each and the middle one -32/3, together -6. Adding them
    // without signs would give 46/3.
    QVERIFY(std::fabs(p.instruments.area()->area.value - (-6.0)) < 1e-9);
    const QImage shown = p.window.grab().toImage();
    // Blue-tinted white above the axis (2 < |x| < 3), red-tinted below (|x| < 2).
    QVERIFY(pixelsLike(shown, QColor(192, 213, 248), 25) > 50);
    // The piece below the axis is the larger one, hence the higher count asked of its tint.
    QVERIFY(pixelsLike(shown, QColor(248, 196, 190), 25) > 200);
    // Called by name through the meta-object, so clearArea has to stay a slot or an invokable
    // method under this name.
    QMetaObject::invokeMethod(&p.instruments, "clearArea");
    QVERIFY(p.window.instrumentOverlay().region.isEmpty());
    QVERIFY(!p.window.areaInfo()->isVisible());
}

// The area stays through a zoom of its picture and goes with a graph of other equations.
void InstrumentsTest::areaGoesWithItsCurve() {
    Page p("y=x^2");
    answerAreaDialog(QStringLiteral("0"), QStringLiteral("3"));
    p.key(Qt::Key_A, Qt::ShiftModifier);
    QVERIFY(p.instruments.area());
    p.key(Qt::Key_Minus);
    // The standard window ends at x=10, so a larger xMax shows that the zoomed picture has
    // arrived. QTRY_VERIFY keeps handling events while it waits.
    QTRY_VERIFY(p.commands.shownPicture()->range.GetGraphRange().xMax > 10);
    QVERIFY(p.instruments.area());
    QCOMPARE(p.window.areaInfo()->text(), QStringLiteral("Area under y=x^2 from x=0 to x=3: 9"));
    p.page.text = "y=2x";
    p.commands.clickGraphPad(Commands::Graph);
    p.settle();
    // Under y=2x the area from 0 to 3 would be 9 as well, so the test asks for no area at all
    // instead of another number.
    QVERIFY(!p.instruments.area());
    QVERIFY(!p.window.areaInfo()->isVisible());
}

void InstrumentsTest::derivativeCurvesKeptAndDrawn() {
    Page p("y=x^2/4");
    // The colour is packed as 0xRRGGBB: a value of 0xFF8000, for example, would give 255, 128 and
    // 0.
    const QColor orange((kDerivativeColor >> 16) & 0xFF, (kDerivativeColor >> 8) & 0xFF,
                        kDerivativeColor & 0xFF);
    // With no such pixels to begin with, those counted later come from the derivative curve. It is
    // y=x/2, which crosses the whole window.
    QCOMPARE(pixelsLike(p.window.image(), orange), 0);
    p.key(Qt::Key_D);
    QTRY_VERIFY(p.commands.shownPicture()->options.derivativeCurves);
    // The key press stores the option at once, before the page is closed, which the second page
    // below depends on.
    QVERIFY(QSettings().value(ui::GraphInstruments::kDerivativeKey).toBool());
    QVERIFY(pixelsLike(p.window.image(), orange) > 100);
    // A new page starts with the option it was left with, and draws it on its first plot.
    {
        Page again("y=x^2/4");
        QVERIFY(again.instruments.derivativeCurves());
        QVERIFY(again.commands.shownPicture()->options.derivativeCurves);
        QVERIFY(pixelsLike(again.window.image(), orange) > 100);
    }
    // Switching off again checks that the curve goes and leaves the stored option off.
    p.key(Qt::Key_D);
    QTRY_VERIFY(!p.commands.shownPicture()->options.derivativeCurves);
    QCOMPARE(pixelsLike(p.window.image(), orange), 0);
    QVERIFY(!QSettings().value(ui::GraphInstruments::kDerivativeKey).toBool());
}

// Supplies main with an application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(InstrumentsTest)
#include "tst_instruments.moc"
