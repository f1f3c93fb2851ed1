// How the graph picture looks and prints on a page without the main window: the print dialog of
// Ctrl+P and its remembered choice, labels kept whole at any scale, equal scale as a view, the
// colour per curve, its legend and the grid from the context menu, and the trace and the points
// of interest in their curves' colours.

#include <zlib.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "ShownPage.h"
#include "grapher/CurveColours.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/paint/PainterSurfaces.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphLooks.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "grapher/ui/PrintDialog.h"
#include "tests/OwnSettings.h"

using namespace curv;
using Commands = ui::GraphingCommands;

namespace {

// The page with the picture shown at its design size and a first plot made.
struct Page : test::ShownPage {
    using ShownPage::ShownPage;
    ViewBox view() const {
        const auto w = commands.shownPicture()->range.GetGraphRange();
        return ViewBox{w.xMin, w.xMax, w.yMin, w.yMax};
    }
};

// The content streams of a PDF file, inflated.
QList<QByteArray> pdfStreams(const QByteArray& pdf) {
    QList<QByteArray> streams;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n") {
            start += 2;
        } else if (pdf.mid(start, 1) == "\n") {
            start += 1;
        } else {
            at = start;  // "endstream"
            continue;
        }
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        const QByteArray packed = pdf.mid(start, end - start);
        z_stream z{};
        if (inflateInit(&z) == Z_OK) {
            QByteArray out;
            char buffer[65536];
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
            z.avail_in = static_cast<uInt>(packed.size());
            int result = Z_OK;
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                result = inflate(&z, Z_NO_FLUSH);
                out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
            } while (result == Z_OK);
            inflateEnd(&z);
            if (result == Z_STREAM_END) streams << out;
        }
        at = end + 9;
    }
    return streams;
}

// The line operators ("x y l") drawn in the given stroke colour, over all the page's streams.
int strokesIn(const QByteArray& pdf, QColor colour) {
    int lines = 0;
    for (const QByteArray& stream : pdfStreams(pdf)) {
        bool inColour = false;
        for (const QByteArray& raw : stream.split('\n')) {
            const QList<QByteArray> f = raw.simplified().split(' ');
            if (f.size() == 4 && (f[3] == "SCN" || f[3] == "RG")) {
                inColour = std::fabs(f[0].toDouble() - colour.redF()) < 0.01 &&
                           std::fabs(f[1].toDouble() - colour.greenF()) < 0.01 &&
                           std::fabs(f[2].toDouble() - colour.blueF()) < 0.01;
            } else if (inColour && f.size() == 3 && f[2] == "l") {
                ++lines;
            }
        }
    }
    return lines;
}

// Pixels whose colour is near the given one.
int pixelsNear(const QImage& image, QColor colour, int tolerance = 30) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
                    std::abs(qBlue(p) - colour.blue()) <=
                tolerance)
                ++n;
        }
    return n;
}

QColor palette(std::size_t line) {
    return ui::toQColor(CurveColour(line));
}

// A context menu entry by its object name, triggered while the menu is open.
void chooseInMenu(ui::GraphWindow& window, const QString& name, bool* enabled = nullptr) {
    QTimer::singleShot(0, &window, [name, enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            if (action->objectName() != name) continue;
            if (enabled) *enabled = action->isEnabled();
            if (action->isEnabled()) action->trigger();
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                            window.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&window, &event);
}

}  // namespace

class LooksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void printDialogPrintsWhereItWasTold();
    void printDialogRemembersItsChoice();
    void printButtonDoesNotAsk();
    void withoutAPrinterTheDialogOpensOnAPdfFile();
    void labelsStayWholeAtAnyScale_data();
    void labelsStayWholeAtAnyScale();
    void equalScaleIsAView();
    void looksFromTheMenuAreRemembered();
    void traceAndPointsInTheirCurvesColours();

private:
    QTemporaryDir settingsDir_;
    QTemporaryDir files_;
};

void LooksTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    test::keepSettingsIn(settingsDir_.path());
}

void LooksTest::init() {
    QSettings().clear();
}

void LooksTest::printDialogPrintsWhereItWasTold() {
    Page p("y=x^2-3\r\ny=" + std::string(1, '\xF1') + "5");
    PictureLooks looks;
    looks.colours = true;
    p.explorer.setLooks(looks);
    p.settle();
    const QString path = files_.filePath("chosen.pdf");
    int asked = 0;
    p.commands.setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
        ++asked;
        // What a user does in the dialog: "Print to file (PDF)" and a file name.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    p.window.printAction()->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(p.page.status(), std::string("Done"));
    QCOMPARE(p.page.busyEnters, p.page.busyLeaves);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(pdf.contains("/Count 1"));
    // The parabola in the first colour, both lines of the ± in the second: curves of many
    // segments each, and none in the third colour.
    QVERIFY2(strokesIn(pdf, palette(0)) > 50,
             qPrintable(QString::number(strokesIn(pdf, palette(0)))));
    QVERIFY(strokesIn(pdf, palette(1)) > 0);
    QCOMPARE(strokesIn(pdf, palette(2)), 0);
}

void LooksTest::printDialogRemembersItsChoice() {
    const QString path = files_.filePath("again.pdf");
    {
        Page p("y=x");
        p.commands.setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setCopyCount(2);
            return true;
        });
        p.window.printAction()->trigger();
        QVERIFY(QFile::exists(path));
        // The next print opens on the printer as it was left.
        QString seen;
        p.commands.setPrintDialogRunner([&](QPrinter& printer, QWidget*) {
            seen = printer.outputFileName();
            return false;
        });
        QFile::remove(path);
        p.window.printAction()->trigger();
        QCOMPARE(seen, path);
        QVERIFY(!QFile::exists(path));  // cancelled: nothing printed
    }
    // And so does the first print of the next run.
    Page next("y=x");
    QCOMPARE(next.commands.printDialog().printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(next.commands.printDialog().printer().outputFileName(), path);
    QCOMPARE(next.commands.printDialog().printer().copyCount(), 2);
}

void LooksTest::printButtonDoesNotAsk() {
    Page p("y=x");
    int asked = 0;
    p.commands.setPrintDialogRunner([&](QPrinter&, QWidget*) {
        ++asked;
        return false;
    });
    const QString path = files_.filePath("button.pdf");
    p.commands.setPrinterFactory([path] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    p.commands.clickGraphPad(Commands::Print);
    QCOMPARE(asked, 0);
    QVERIFY(QFile::exists(path));
    QCOMPARE(p.page.status(), std::string("Done"));
}

void LooksTest::withoutAPrinterTheDialogOpensOnAPdfFile() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a printer");
    Page p("y=x");
    const QPrinter& printer = p.commands.printDialog().printer();
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QVERIFY(printer.outputFileName().endsWith("graph.pdf"));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // Printed as it stands (OK pressed at once), the file is written.
    const QString path = files_.filePath("unchanged.pdf");
    p.commands.setPrintDialogRunner([&](QPrinter& chosen, QWidget*) {
        chosen.setOutputFileName(path);  // the one field a user would change
        return true;
    });
    p.window.printAction()->trigger();
    QCOMPARE(p.page.status(), std::string("Done"));
    QVERIFY(QFile::exists(path));
}

void LooksTest::labelsStayWholeAtAnyScale_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::newRow("100 %") << qreal(1) << QSize(441, 267);
    QTest::newRow("200 %") << qreal(2) << QSize(441, 267);
    QTest::newRow("200 %, wide") << qreal(2) << QSize(900, 300);
    QTest::newRow("150 %") << qreal(1.5) << QSize(600, 400);
}

// Text ink (black, where axes and ticks are grey) on the picture's outermost pixels would be a
// label cut off by the edge.
void LooksTest::labelsStayWholeAtAnyScale() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    ModeSettings settings;
    settings.axesLabel = true;
    // Nothing of the curve lies in the window: all the ink is axes and labels.
    const Picture picture = test::pictureOf("y=100", PlotRange(), settings);
    {
        ui::ImageSurface surface(image, {}, 96.0 / 1440.0);
        test::FakePage host;
        QCOMPARE(DrawPicture(OutputDevice::Screen, picture, surface, host), GraphOutcome::Done);
        surface.finish();
    }
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    const int w = image.width();
    const int h = image.height();
    const int edge = static_cast<int>(std::ceil(ratio));  // one logical pixel
    int darkInside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool border = x < edge || y < edge || x >= w - edge || y >= h - edge;
            if (!dark(x, y)) continue;
            QVERIFY2(!border, qPrintable(QString("text ink at the edge: %1,%2").arg(x).arg(y)));
            ++darkInside;
        }
    // The labels are there: the top one ("10") within its height of the top edge, by the axis.
    QVERIFY(darkInside > 0);
    int nearTop = 0;
    for (int y = 0; y < static_cast<int>(16 * ratio); ++y)
        for (int x = w / 2; x < w / 2 + static_cast<int>(30 * ratio); ++x)
            nearTop += dark(x, y);
    QVERIFY(nearTop > 0);
}

void LooksTest::equalScaleIsAView() {
    Page p("r=5");
    QCOMPARE(p.view(), (ViewBox{-10, 10, -10, 10}));
    p.key(Qt::Key_E);
    // The design picture is 441 by 267 pixels: x widened to 20 * 441 / 267 about its centre.
    const double half = 10.0 * 441.0 / 267.0;
    QVERIFY2(std::fabs(p.view().xMin + half) < 1e-4 && std::fabs(p.view().xMax - half) < 1e-4,
             qPrintable(QString::number(p.view().xMin)));
    QCOMPARE(p.view().yMin, -10.0);
    QCOMPARE(p.view().yMax, 10.0);
    // The range boxes follow, as for any view.
    const double boxMin =
        QString::fromStdString(p.commands.rangeModel().text(RangeBox::xMin)).toDouble();
    QVERIFY(std::fabs(boxMin + half) < 1e-4);
    // The circle is round on the picture: as many pixels across as down.
    const QPointF right = p.window.fromPlane(QPointF(5, 0));
    const QPointF top = p.window.fromPlane(QPointF(0, 5));
    const QPointF centre = p.window.fromPlane(QPointF(0, 0));
    QVERIFY(std::fabs((right.x() - centre.x()) - (centre.y() - top.y())) < 0.5);
    // Square already: E again changes nothing, and Alt+Left goes back to the view before.
    p.key(Qt::Key_E);
    p.key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(p.view(), (ViewBox{-10, 10, -10, 10}));
    // From the menu too.
    chooseInMenu(p.window, "EqualScale");
    p.settle();
    QVERIFY(std::fabs(p.view().xMax - half) < 1e-4);
}

void LooksTest::looksFromTheMenuAreRemembered() {
    {
        Page p("y=x/2");
        QCOMPARE(pixelsNear(p.window.image(), palette(0)), 0);
        // The legend says nothing without the colours.
        bool enabled = true;
        chooseInMenu(p.window, "Legend", &enabled);
        QVERIFY(!enabled);
        chooseInMenu(p.window, "ColourPerCurve");
        p.settle();
        QVERIFY(p.explorer.looks().colours);
        QVERIFY(pixelsNear(p.window.image(), palette(0)) > 50);
        chooseInMenu(p.window, "Grid", &enabled);
        p.settle();
        QVERIFY(enabled);
        QVERIFY(p.commands.shownPicture()->options.looks.grid);
        QVERIFY(pixelsNear(p.window.image(), ui::toQColor(0xDCDCDC), 6) > 200);
        chooseInMenu(p.window, "Legend", &enabled);
        p.settle();
        QVERIFY(enabled);
        QVERIFY(p.commands.shownPicture()->options.looks.legend);
    }
    QVERIFY(QSettings().value(ui::kCurveColoursKey).toBool());
    QVERIFY(QSettings().value(ui::kGridKey).toBool());
    QVERIFY(QSettings().value(ui::kLegendKey).toBool());
    // The next run draws with them from its first "graph".
    Page next("y=x/2");
    QVERIFY(next.commands.shownPicture()->options.looks.colours);
    QVERIFY(pixelsNear(next.window.image(), palette(0)) > 50);
}

void LooksTest::traceAndPointsInTheirCurvesColours() {
    Page p("y=x^2-4\r\ny=4-x");
    // All black, as designed: the designed red trace.
    p.explorer.startTrace(QPointF(1, -3));
    QVERIFY(!p.window.traceInfo()->styleSheet().contains(palette(0).name()));
    p.explorer.endTrace();
    PictureLooks looks;
    looks.colours = true;
    p.explorer.setLooks(looks);
    p.settle();
    p.explorer.startTrace(QPointF(1, -3));
    QVERIFY(p.window.traceInfo()->styleSheet().contains(palette(0).name()));
    p.key(Qt::Key_Down);
    QVERIFY2(p.window.traceInfo()->text().startsWith("y=4-x"),
             qPrintable(p.window.traceInfo()->text()));
    QVERIFY(p.window.traceInfo()->styleSheet().contains(palette(1).name()));
    p.key(Qt::Key_Escape);
    // The marks of the points of interest: a mark of the second curve in its colour on screen.
    p.key(Qt::Key_P);
    const auto& points = p.explorer.points();
    const auto root = std::find_if(points.begin(), points.end(), [](const PointOfInterest& q) {
        return q.kind == PointKind::Root && q.equation == 2;
    });
    QVERIFY(root != points.end());
    QImage shot(p.window.size(), QImage::Format_RGB32);
    p.window.render(&shot);
    const QPointF at = p.window.fromPlane(QPointF(root->x, root->y));
    int inColour = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const QPoint q = at.toPoint() + QPoint(dx, dy);
            if (shot.rect().contains(q) &&
                pixelsNear(shot.copy(QRect(q, QSize(1, 1))), palette(1), 40))
                ++inColour;
        }
    QVERIFY(inColour > 4);
}

QTEST_MAIN(LooksTest)
#include "tst_looks.moc"
