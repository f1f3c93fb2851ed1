// The graphing page's commands: when "graph" plots, "function", "range", printing and saving,
// on a page without the main window; and the picture's pointer read-out.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "FakePage.h"
#include "grapher/PictureLimits.h"
#include "grapher/paint/GraphExport.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"

using namespace curv;
using Commands = ui::GraphingCommands;
using Box = RangeBox;

namespace {

using test::plotsIn;

// Drives the graphing commands on a fake page that keeps the status lines, counts entries to and
// exits from the busy state and notes whether the picture is shown. A test sets the page's text
// and settings, calls a command, then reads those records, the window's image or the files
// written. Edits to the text or settings are marked through page.dirty by the test itself, while
// edits to the range boxes reach the commands through the range model. Printing, saving and
// copying work from a picture that remembers its own text, range and settings, and many tests
// hinge on which picture that is.
bool anyInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) return true;
    return false;
}

// How dark a picture is overall: the sum of (255 - grey) over its pixels.
double inkOf(const QImage& image) {
    // White adds nothing and black adds 255, so the sum grows with the area drawn.
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

// The PNG an export writes of `text` on its own, for comparison.
QImage exportOf(const std::string& text, const PlotRange& range, const ModeSettings& settings,
                QSize pixels, double pixelsPerTwip, const QString& path) {
    // A host of its own keeps this export's status lines and busy counts out of the page under
    // test.
    test::FakePage host;
    // A failed export gives a null image, which differs from any picture that was really drawn.
    if (!ui::exportGraph(path, test::pictureOf(text, range, settings), host, pixels, pixelsPerTwip)
             .written)
        return {};
    return QImage(path);
}

// At 96 pixels and 1440 twips to the inch a pixel is 15 twips, so a window 441 by 267 pixels
// measures 6615 by 4005 twips.
constexpr double kScreenPixelsPerTwip = 96.0 / 1440.0;

}  // namespace

// Each slot builds its own page and commands, so ranges, pictures and dirty marks do not carry
// over. The page is declared before the commands that refer to it and therefore outlives them. The
// clipboard belongs to the whole process, so tests that use it clear it first.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void graphPlotsOnlyWhenNeeded_data();
    void graphPlotsOnlyWhenNeeded();
    void graphAndFunctionSwitchViewsAndKeyPad();
    void modeAndHiddenPads();
    void rangeShowsTheDialogAndRefusalReachesStatus();
    void keptImageSurvivesScaleChange();
    void pointerReadout_data();
    void pointerReadout();
    void printWritesALandscapePage();
    void printWithoutPrinterShowsTheMessageOnce();
    void printStoppedDiscardsThePage();
    void printFailureLeavesTheBusyState();
    void saveGraphAsWritesAndReports_data();
    void saveGraphAsWritesAndReports();
    void outputsReproduceThePictureOnScreen_data();
    void outputsReproduceThePictureOnScreen();
    void exportOfTheSolverLineIsThatPicture();
    void nothingToPlotSaysSo_data();
    void nothingToPlotSaysSo();
    void graphShowsThisPagesListAfterTheSolverLine();
    void readoutFollowsThePicture();
    void exportLooksLikeTheScreen();
    void pictureShortcutsAndMenu();
    void copyPutsImageAndSvgOnTheClipboard();
    void hugePictureIsCappedAndShownScaled_data();
    void hugePictureIsCappedAndShownScaled();
};

// The text in "change" is a key for the chain of ifs in the test. A new row needs a branch there,
// or it runs as if nothing had changed.
void CommandsTest::graphPlotsOnlyWhenNeeded_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("plots");
    QTest::newRow("nothing changed") << "" << false;
    QTest::newRow("equation list edited") << "text" << true;
    QTest::newRow("range box edited") << "xMinBox" << true;
    QTest::newRow("theta box edited") << "tStep" << true;
    QTest::newRow("graph dots chosen") << "dots" << true;
    QTest::newRow("accuracy changed") << "graphAcc" << true;
    QTest::newRow("axes labels on") << "labels" << true;
    QTest::newRow("radian chosen") << "radian" << true;
    QTest::newRow("show coordinates off") << "showCoord" << false;
    QTest::newRow("show all work on") << "showWork" << false;
}

void CommandsTest::graphPlotsOnlyWhenNeeded() {
    QFETCH(QString, change);
    QFETCH(bool, plots);
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    commands.graphWindow()->resize(441, 267);

    commands.clickGraphPad(Commands::Graph);  // first graph: dirty from the start
    // Plots are counted from the status lines, so this also shows that a plot announces itself.
    QCOMPARE(plotsIn(page.statuses), 1);
    QCOMPARE(page.status(), std::string("Done"));
    QVERIFY(!commands.graphDirty());
    // Back to the list first: pressed while the picture is on screen, "graph" plots whatever the
    // dirty state, and the rows could not differ.
    commands.clickGraphPad(Commands::Function);

    if (change == "text") {
        page.text = "y=2x";
        page.dirty = true;  // the window marks its text so
    } else if (change == "xMinBox") {
        // No dirty mark is set by hand here: a changed box in the range model has to reach
        // graphDirty() without help.
        commands.rangeModel().setText(Box::xMin, "-5");
    } else if (change == "tStep") {
        commands.rangeModel().setText(Box::tStep, "2");
    } else if (change == "dots") {
        page.settings.graphDots = true;
        page.dirty = true;  // the Mode Settings dialog tells the window so
    } else if (change == "graphAcc") {
        page.settings.graphAcc = "80";
        page.dirty = true;
    } else if (change == "labels") {
        page.settings.axesLabel = true;
        page.dirty = true;
    } else if (change == "radian") {
        page.settings.radian = true;
        page.dirty = true;
    } else if (change == "showCoord") {  // settings the picture does not depend on: no mark
        page.settings.showCoord = false;
    } else if (change == "showWork") {
        page.settings.showWork = true;
    }
    // Checked before the click, because plotting clears the mark.
    QCOMPARE(commands.graphDirty(), plots);
    commands.clickGraphPad(Commands::Graph);
    // One plot came from the first click, the second one only if the change called for it. The
    // picture is shown either way.
    QCOMPARE(plotsIn(page.statuses), plots ? 2 : 1);
    QVERIFY(page.shown);
    QVERIFY(!commands.graphDirty());

    // "graph" while the picture is shown always plots again.
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(plotsIn(page.statuses), plots ? 3 : 2);
    // Every entry to the busy state needs its exit, or the page would stay busy after the command.
    QCOMPARE(page.busyEnters, page.busyLeaves);
}

void CommandsTest::graphAndFunctionSwitchViewsAndKeyPad() {
    test::FakePage page;
    page.text = "y=x^2";
    Commands commands(page);
    commands.clickGraphPad(Commands::Graph);
    QVERIFY(page.shown);
    // The key pad types into the list, so it is off while the picture covers it and on again after
    // "function".
    QVERIFY(!page.keyPadEnabled);
    QVERIFY(anyInk(commands.graphWindow()->image()));
    commands.clickGraphPad(Commands::Function);
    QVERIFY(!page.shown);
    QVERIFY(page.keyPadEnabled);
    // Going back to the list must not plot, so the count is still that of the first click.
    QCOMPARE(plotsIn(page.statuses), 1);
}

void CommandsTest::modeAndHiddenPads() {
    test::FakePage page;
    Commands commands(page);
    // These pad numbers have no command: a click leaves no status line and opens no dialog.
    for (int hidden : {2, 4, 5})
        commands.clickGraphPad(hidden);
    QVERIFY(page.statuses.empty());
    QCOMPARE(page.modeShows, 0);
    commands.clickGraphPad(Commands::Mode);
    QCOMPARE(page.modeShows, 1);
}

void CommandsTest::rangeShowsTheDialogAndRefusalReachesStatus() {
    test::FakePage page;
    Commands commands(page);
    // The dialog is created by the first click on "range", not together with the commands.
    QVERIFY(!commands.hasRangeDialog());
    commands.clickGraphPad(Commands::Range);
    QVERIFY(commands.hasRangeDialog());
    ui::GraphRange& dialog = commands.rangeDialog();
    QVERIFY(dialog.isVisible());
    // Equal limits would give a window of height 0, which cannot be scaled.
    dialog.box(Box::yMin)->setText("2");
    dialog.box(Box::yMax)->setText("2");
    dialog.clickOk();
    // Refused inside the dialog: it stays open and the status line claims nothing.
    QVERIFY(dialog.isVisible());
    // The refused 2 must not reach the plotting range, which keeps its initial maximum of 10.
    QCOMPARE(commands.rangeModel().plotRange().GetGraphRange().yMax, 10.0f);
    QVERIFY(dialog.problemLabel()->text().contains("yMinimum equals yMaximum"));
    QVERIFY(page.statuses.empty());
    dialog.clickCancel();
    commands.clickGraphPad(Commands::Range);
    // Equal addresses show that the second click reuses the same dialog.
    QCOMPARE(&commands.rangeDialog(), &dialog);  // hidden, not destroyed
}

void CommandsTest::keptImageSurvivesScaleChange() {
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    commands.graphWindow()->resize(300, 200);
    commands.clickGraphPad(Commands::Graph);
    // copy() makes a deep copy, so drawing into the window's image later could not alter the
    // reference.
    const QImage before = commands.graphWindow()->image().copy();
    // The range is changed behind the window's back and no plot follows. Hiding and showing makes
    // the window paint again, which has to come from the kept image and not from a new drawing on
    // the 0..1 range.
    commands.rangeModel().plotRange().SetGraphRange(0, 1, 0, 1);
    commands.graphWindow()->hide();
    commands.graphWindow()->show();
    QCOMPARE(commands.graphWindow()->image(), before);
}

void CommandsTest::pointerReadout_data() {
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("showCoord");
    QTest::addColumn<QString>("text");
    QTest::newRow("top-left corner") << QPointF(0, 0) << true << "x=-10  y=10";
    QTest::newRow("centre") << QPointF(200, 100) << true << "x=0  y=0";
    // In a window of 400 by 200 pixels over -10..10, the point (100, 150) is x = -10 + 100 / 400 *
    // 20 = -5 and y = 10 - 150 / 200 * 20 = -5.
    QTest::newRow("quarter") << QPointF(100, 150) << true << "x=-5  y=-5";
    QTest::newRow("coordinates off") << QPointF(100, 150) << false << "";
}

void CommandsTest::pointerReadout() {
    QFETCH(QPointF, position);
    QFETCH(bool, showCoord);
    QFETCH(QString, text);
    test::FakePage page;
    page.settings.showCoord = showCoord;
    Commands commands(page);
    ui::GraphWindow* window = commands.graphWindow();
    window->resize(400, 200);
    window->show();
    QTest::mouseMove(window, position.toPoint());
    window->showPointer(position);  // offscreen pointers do not always report a move
    // Nothing has been plotted here, so the read-out depends on the range and the window size
    // alone.
    QCOMPARE(window->graphInfo()->text(), text);
    QCOMPARE(window->cursor().shape(), Qt::CrossCursor);
}

void CommandsTest::printWritesALandscapePage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    test::FakePage page;
    page.text = "y=x^2\r\nr=5";
    Commands commands(page);
    // The factory supplies the printer, here one that writes a PDF file, so no device is needed.
    // The path is captured by value because the factory runs later, inside the click.
    commands.setPrinterFactory([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    int boxes = 0;
    commands.setMessageBox([&boxes](const QString&) { ++boxes; });
    // Nothing has been plotted yet; the state is noted now to be compared after printing.
    const bool dirtyBefore = commands.graphDirty();
    commands.clickGraphPad(Commands::Print);
    QCOMPARE(boxes, 0);
    // The first status line announces the printing and the last one reports success.
    QCOMPARE(page.statuses.front(), std::string(Commands::kPrinting));
    QCOMPARE(page.status(), std::string("Done"));
    QCOMPARE(page.busyEnters, 1);
    QCOMPARE(page.busyLeaves, 1);
    QCOMPARE(commands.graphDirty(), dirtyBefore);  // printing leaves the picture's state alone
    // Printing draws for the paper only and does not switch the page to the picture.
    QVERIFY(!page.shown);
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Count 1"));  // one page
}

void CommandsTest::printWithoutPrinterShowsTheMessageOnce() {
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    // A null pointer from the factory means that there is no printer. This is found before any
    // work starts, so the busy state is not entered and the message goes to the box instead of the
    // status line.
    commands.setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    QStringList messages;
    commands.setMessageBox([&messages](const QString& m) { messages << m; });
    commands.clickGraphPad(Commands::Print);
    // Comparing the whole list also proves that the message came once.
    QCOMPARE(messages, QStringList{"Could not print, check printer"});
    QCOMPARE(page.busyEnters, 0);
    QVERIFY(page.statuses.empty());
}

void CommandsTest::printStoppedDiscardsThePage() {
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "y=x^2";
    // The drawing yields to the page while it works. Setting the stop flag there acts like the key
    // pressed in the middle of the job.
    page.onYield = [&page] { page.stop = true; };  // Escape at the first yield
    Commands commands(page);
    const QString path = dir.filePath("stopped.pdf");
    commands.setPrinterFactory([path] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    commands.clickGraphPad(Commands::Print);
    QCOMPARE(page.status(), std::string("Print graph aborted"));
    // A stopped job leaves the busy state like a finished one.
    QCOMPARE(page.busyLeaves, 1);
}

void CommandsTest::printFailureLeavesTheBusyState() {
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    // A PDF printer whose file cannot be created fails at its first drawing operation.
    const QString path = dir.filePath("no/such/folder/page.pdf");
    commands.setPrinterFactory([path] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    int boxes = 0;
    commands.setMessageBox([&boxes](const QString&) { ++boxes; });
    // The printer itself exists, so the busy state is entered first and the failure comes during
    // the work. It has to be left all the same.
    commands.clickGraphPad(Commands::Print);
    QCOMPARE(page.busyEnters, 1);
    QCOMPARE(page.busyLeaves, 1);
    // The failure raises the stop flag too.
    QVERIFY(page.stop);
    // Once the work has begun the failure is told on the status line, with the same words that a
    // missing printer puts in the box.
    QCOMPARE(page.status(), std::string("Could not print, check printer"));
}

void CommandsTest::saveGraphAsWritesAndReports_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("status");
    QTest::newRow("png") << "g.png" << true << "Graph saved as g.png";
    QTest::newRow("svg") << "g.svg" << true << "Graph saved as g.svg";
    // A file name is shown as it is, whatever the code page of expressions holds.
    QTest::newRow("name beyond the code page")
        << QString::fromUtf8("\u56FE\u20AC.png") << true
        << QString::fromUtf8("Graph saved as \u56FE\u20AC.png");
    // The ending selects the format. An unknown one is refused with a status line, and no file may
    // be left behind.
    QTest::newRow("other ending") << "g.gif" << false
                                  << "Unknown file type: use .png, .svg or .pdf";
}

void CommandsTest::saveGraphAsWritesAndReports() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    QFETCH(QString, status);
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "x=y^2-3";
    Commands commands(page);
    commands.graphWindow()->resize(441, 267);
    // No "graph" came before, so the picture is made from the page's list and the window's size.
    QCOMPARE(commands.saveGraphAs(dir.filePath(name)), written);
    QCOMPARE(QFile::exists(dir.filePath(name)), written);
    QCOMPARE(QString::fromUtf8(page.status()), status);
    QCOMPARE(page.busyEnters, page.busyLeaves);
    // A PNG has twice the window's size each way: 441 by 267 becomes 882 by 534.
    if (name.endsWith(".png")) QCOMPARE(QImage(dir.filePath(name)).size(), QSize(882, 534));
}

// Which picture print, export and copy draw, after each way a picture can come about.
void CommandsTest::outputsReproduceThePictureOnScreen_data() {
    // The columns after "steps" describe the picture expected at the end. A picture on screen
    // stays as it was plotted, whatever is changed later; from the list view, the list, range and
    // settings as they are now count.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("xMax");
    QTest::addColumn<bool>("dots");
    // Each step: g = "graph", s = the solver page's graph, f = "function", e = edit the list,
    // r = a new range applied, d = dots chosen.
    QTest::newRow("page list on screen") << "g"
                                         << "y=x^2" << 10.f << false;
    QTest::newRow("solver line on screen") << "s"
                                           << "y=3-x" << 10.f << false;
    // Range and dots change after the plot, so the expected xMax stays 10 and dots stay off.
    QTest::newRow("solver line, range and dots changed after") << "srd"
                                                               << "y=3-x" << 10.f << false;
    QTest::newRow("page list, range and dots changed after") << "grd"
                                                             << "y=x^2" << 10.f << false;
    // After "function" the solver line is no longer on screen, so the page's own list counts
    // again.
    QTest::newRow("solver line, then back to the list") << "sf"
                                                        << "y=x^2" << 10.f << false;
    QTest::newRow("list view, list unchanged") << "gf"
                                               << "y=x^2" << 10.f << false;
    QTest::newRow("list view, list edited") << "gfe"
                                            << "y=2x" << 10.f << false;
    // With the list in view the new range applies, so xMax is 20 although the text is unchanged.
    QTest::newRow("list view, range changed") << "gfr"
                                              << "y=x^2" << 20.f << false;
    QTest::newRow("nothing plotted yet") << ""
                                         << "y=x^2" << 10.f << false;
    // There is no earlier picture to hold on to, so the dots count even though this step sets no
    // dirty mark.
    QTest::newRow("nothing plotted yet, dots") << "d"
                                               << "y=x^2" << 10.f << true;
}

void CommandsTest::outputsReproduceThePictureOnScreen() {
    QFETCH(QString, steps);
    QFETCH(QString, text);
    QFETCH(float, xMax);
    QFETCH(bool, dots);
    test::FakePage page;
    page.text = "y=x^2";
    Commands commands(page);
    commands.graphWindow()->resize(400, 250);
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
            case 'g':
                commands.clickGraphPad(Commands::Graph);
                break;
            case 's':
                commands.plotOnScreen("y=3-x");
                break;
            case 'f':
                commands.clickGraphPad(Commands::Function);
                break;
            case 'e':
                page.text = "y=2x";
                page.dirty = true;
                break;
            case 'r':
                commands.rangeModel().plotRange().SetGraphRange(-20, 20, -10, 10);
                // SetGraphRange is called directly on the range here, so the mark that goes with
                // an applied range is set by hand.
                commands.setGraphDirty(true);
                break;
            case 'd':
                page.settings.graphDots = true;
                break;
        }
    }
    const Picture picture = commands.pictureToReproduce();
    QCOMPARE(QString::fromStdString(picture.text), text);
    QCOMPARE(picture.range.GetGraphRange().xMax, xMax);
    QCOMPARE(picture.settings.graphDots, dots);
    // The size is the window's even in the rows where nothing was plotted.
    QCOMPARE(QSize(picture.width, picture.height), QSize(400, 250));
}

void CommandsTest::exportOfTheSolverLineIsThatPicture() {
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "y=x^2";
    Commands commands(page);
    commands.graphWindow()->resize(400, 250);
    // Both are copies taken before the plot, so the changes below do not touch them.
    const PlotRange plottedRange = commands.rangeModel().plotRange();
    const ModeSettings plottedSettings = page.settings;
    commands.plotOnScreen("y=3-x");  // what the solver page's "graph" plots
    // Changed after the plot: the picture on screen does not show them.
    commands.rangeModel().plotRange().SetGraphRange(0, 1, 0, 1);
    page.settings.graphDots = true;
    page.settings.axesFlag = false;

    const QString saved = dir.filePath("saved.png");
    QVERIFY(commands.saveGraphAs(saved));
    const QImage got(saved);
    QCOMPARE(got.size(), QSize(800, 500));
    // Twice the pixels with twice the pixels per twip keeps the picture at 6000 by 3750 twips, so
    // ticks, lines and text keep their proportions to it.
    const QImage same = exportOf("y=3-x", plottedRange, plottedSettings, QSize(800, 500),
                                 2 * kScreenPixelsPerTwip, dir.filePath("same.png"));
    const QImage list = exportOf("y=x^2", plottedRange, plottedSettings, QSize(800, 500),
                                 2 * kScreenPixelsPerTwip, dir.filePath("list.png"));
    QCOMPARE(got, same);
    // Without this check the equality above would prove little: it shows that the two texts do
    // give different images.
    QVERIFY(got != list);
}

// The pad number is cast to int because the column and the fetch have to name the same type.
void CommandsTest::nothingToPlotSaysSo_data() {
    QTest::addColumn<int>("pad");
    QTest::addColumn<QString>("status");
    QTest::newRow("graph") << int(Commands::Graph) << "Nothing to graph";
    QTest::newRow("print") << int(Commands::Print) << "Nothing to print";
}

void CommandsTest::nothingToPlotSaysSo() {
    QFETCH(int, pad);
    QFETCH(QString, status);
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    commands.graphWindow()->resize(300, 200);
    commands.setPrinterFactory([&dir] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath("p.pdf"));
        return printer;
    });
    // A picture of y=x is drawn first, so that the test can tell whether the old one is cleared
    // once the list is empty.
    commands.clickGraphPad(Commands::Graph);
    QVERIFY(anyInk(commands.graphWindow()->image()));
    commands.clickGraphPad(Commands::Function);
    page.text.clear();
    page.dirty = true;
    // Counted after the first plot, which entered the busy state itself.
    const int busy = page.busyEnters;

    commands.clickGraphPad(pad);
    QCOMPARE(QString::fromStdString(page.status()), status);
    QCOMPARE(page.busyEnters, busy);  // nothing ran
    if (pad == Commands::Graph) {
        // The picture no longer shows the list that is gone.
        QVERIFY(page.shown);
        // The picture view is shown, but blank.
        QVERIFY(!anyInk(commands.graphWindow()->image()));
        // Copying must refuse as well, since the blank view holds no picture to reproduce.
        QVERIFY(!commands.copyGraph());
        QCOMPARE(QString::fromStdString(page.status()), QString("Nothing to copy"));
    }
}

void CommandsTest::graphShowsThisPagesListAfterTheSolverLine() {
    test::FakePage page;
    page.text = "y=x^2";
    Commands commands(page);
    commands.graphWindow()->resize(300, 200);
    commands.clickGraphPad(Commands::Graph);
    commands.clickGraphPad(Commands::Function);
    commands.plotOnScreen("y=3-x");
    page.dirty = false;  // the solver page's graph leaves the list marked clean
    commands.clickGraphPad(Commands::Function);
    // Nothing is marked as changed, yet the picture last drawn is the solver's. The next "graph"
    // must notice this from the picture's source, because the dirty mark alone would skip the
    // plot.
    QVERIFY(!commands.graphDirty());

    commands.clickGraphPad(Commands::Graph);
    // Three plots: the list, the solver line and the list again.
    QCOMPARE(plotsIn(page.statuses), 3);
    QCOMPARE(commands.shownPicture()->text, std::string("y=x^2"));
    QCOMPARE(commands.shownPicture()->source, PictureSource::GraphingPage);
    // Now the list is on screen: "function" and "graph" show it without plotting again.
    commands.clickGraphPad(Commands::Function);
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(plotsIn(page.statuses), 3);
}

void CommandsTest::readoutFollowsThePicture() {
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    ui::GraphWindow* window = commands.graphWindow();
    window->resize(400, 200);
    window->show();
    // Waiting until the window is exposed keeps its first show and paint events out of the steps
    // below.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    commands.clickGraphPad(Commands::Graph);
    window->showPointer(QPointF(0, 0));
    QCOMPARE(window->graphInfo()->text(), QString("x=-10  y=10"));

    // A re-plot on another window: the pointer has not moved, the read-out has.
    commands.rangeModel().plotRange().SetGraphRange(0, 40, 0, 20);
    // The picture is on screen, so this click plots again. The corner (0, 0) now stands for the
    // left end 0 and the top end 20.
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(window->graphInfo()->text(), QString("x=0  y=20"));

    // A range applied through the dialog.
    commands.clickGraphPad(Commands::Range);
    ui::GraphRange& dialog = commands.rangeDialog();
    dialog.box(Box::xMin)->setText("100");
    dialog.box(Box::xMax)->setText("200");
    dialog.box(Box::yMin)->setText("-1");
    dialog.box(Box::yMax)->setText("1");
    // Accepting the dialog is enough to move the read-out: showPointer is not called again, and
    // the corner becomes x = 100, y = 1.
    dialog.clickOk();
    QCOMPARE(window->graphInfo()->text(), QString("x=100  y=1"));

    // The pointer left the picture: the next change empties the read-out.
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so an event on the stack will do.
    QApplication::sendEvent(window, &leave);
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(window->graphInfo()->text(), QString());

    // The picture was hidden ("function") with no leave event: shown again, it has no read-out.
    window->showPointer(QPointF(0, 0));
    // Hiding has to forget the pointer position; otherwise the next plot would bring back a
    // read-out for a pointer that may be elsewhere.
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(window->graphInfo()->text(), QString());
}

// Text, lines and ticks grow with the picture: twice the size has four times the ink.
void CommandsTest::exportLooksLikeTheScreen() {
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "y=x^2\r\ny=3-x";
    page.settings.axesLabel = true;  // forty labels: text weighs in the comparison
    Commands commands(page);
    commands.graphWindow()->resize(588, 330);
    commands.clickGraphPad(Commands::Graph);
    // A copy, so that the later saves cannot affect the image they are compared with.
    const QImage screen = commands.graphWindow()->image().copy();
    QCOMPARE(screen.size(), QSize(588, 330));

    const QString png = dir.filePath("g.png");
    QVERIFY(commands.saveGraphAs(png));
    const QImage exported(png);
    QCOMPARE(exported.size(), QSize(1176, 660));
    // Twice the length and twice the width give four times the ink. Lines that kept their width in
    // pixels would give about 2, outside the limits; the margin around 4 is for smoothing at the
    // edges.
    const double ratio = inkOf(exported) / inkOf(screen);
    QVERIFY2(ratio > 3.4 && ratio < 4.6, qPrintable(QString("ink ratio %1").arg(ratio)));
    // Brought back to the screen's size it is the screen's picture, give or take smoothing.
    const QImage back =
        exported.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // At equal size the ink should be about equal, so the ratio is near 1 rather than 4.
    const double backRatio = inkOf(back) / inkOf(screen);
    QVERIFY2(backRatio > 0.85 && backRatio < 1.15, qPrintable(QString("back %1").arg(backRatio)));

    // A PDF page is the picture at the screen's 96 dots an inch: 588 by 330 pixels in points.
    const QString pdf = dir.filePath("g.pdf");
    QVERIFY(commands.saveGraphAs(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qsizetype box = bytes.indexOf("/MediaBox");
    QVERIFY(box >= 0);
    // The text is cut from the key up to and including the closing bracket, which is dropped again
    // below to leave four numbers: left, bottom, right, top.
    const QByteArray mediaBox = bytes.mid(box, bytes.indexOf(']', box) - box + 1);
    // Page sizes are whole points: 588 by 330 pixels are 441 by 247.5 points.
    const QList<QByteArray> numbers =
        mediaBox.mid(mediaBox.indexOf('[') + 1).chopped(1).simplified().split(' ');
    QCOMPARE(numbers.size(), 4);
    // A point is 1/72 inch, so 588 * 72 / 96 = 441 and 330 * 72 / 96 = 247.5. One point of
    // tolerance allows for the rounding to whole points in either direction.
    QVERIFY2(qAbs(numbers[2].toDouble() - 441) <= 1 && qAbs(numbers[3].toDouble() - 247.5) <= 1,
             mediaBox.constData());
}

void CommandsTest::pictureShortcutsAndMenu() {
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    ui::GraphWindow* window = commands.graphWindow();
    QCOMPARE(window->saveAction()->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(window->printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(window->copyAction()->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(window->saveAction()->text(), QString("Save graph as\u2026"));

    // The context menu lists the three first with their shortcuts, then the entries that explore
    // the picture with the keys that do the same.
    window->resize(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList entries;
    // The timer is set before the event is sent, because the menu stays open until something
    // closes it. It fires while the menu is up, reads the entries and closes it, which lets
    // sendEvent return.
    QTimer::singleShot(0, window, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Without an open menu the list stays empty and the comparison below fails.
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            // Only entries whose shortcut can be seen in the menu are collected; an entry that
            // hides its key would be missing from the list.
            if (!action->isSeparator() && action->isShortcutVisibleInContextMenu() &&
                !action->shortcut().isEmpty())
                entries << action->text() + " " + action->shortcut().toString();
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            window->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(window, &event);
    QCOMPARE(
        entries,
        (QStringList{"Save graph as\u2026 Ctrl+S", "Print graph\u2026 Ctrl+P", "Copy graph Ctrl+C",
                     "Trace curve here T", "Points of interest P", "Tangent line L",
                     "Mark area bound A", "Area between bounds\u2026 Shift+A", "Derivative curve D",
                     "Faithful graph (every pixel proved) F", "Table of values V", "Zoom in +",
                     "Zoom out -", "Standard window Home", "Previous view Alt+Left",
                     "Next view Alt+Right", "Equal scale E"}));

    // The keys reach the commands while the picture has the focus.
    commands.clickGraphPad(Commands::Graph);
    // Key events go to the widget with the focus, and the shortcuts need an active window, so both
    // are arranged before the first key.
    window->activateWindow();
    window->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Emptied first, so that the clipboard holds nothing from an earlier test.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(page.status()), QString("Graph copied to the clipboard"));
    // Ctrl+P asks with the print dialog; cancelled, it prints nothing and says nothing.
    int asked = 0;
    int boxes = 0;
    // The runner replaces the modal print dialog, which would wait for a user. Returning false
    // stands for cancelling it.
    commands.setPrintDialogRunner([&asked](QPrinter&, QWidget*) {
        ++asked;
        return false;
    });
    commands.setMessageBox([&boxes](const QString&) { ++boxes; });
    // The count is taken before the key, so that a status line added by the cancelled print would
    // show.
    const std::size_t statuses = page.statuses.size();
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QCOMPARE(boxes, 0);
    QCOMPARE(page.statuses.size(), statuses);
}

void CommandsTest::copyPutsImageAndSvgOnTheClipboard() {
    test::FakePage page;
    page.text = "y=x^2";
    Commands commands(page);
    commands.graphWindow()->resize(300, 200);
    // The solver line is on screen while the page's list says y=x^2, so the copy has to follow the
    // picture.
    commands.plotOnScreen("y=3-x");
    QGuiApplication::clipboard()->clear();
    QVERIFY(commands.copyGraph());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasImage());
    // Images of different formats do not compare equal, and the clipboard may hand back another
    // one, so both sides are converted to the same format.
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32),
             commands.graphWindow()->image().convertToFormat(QImage::Format_ARGB32));
    const QByteArray svg = data->data("image/svg+xml");
    QVERIFY(svg.contains("<svg"));
    // A polyline means that the curve was written as a vector shape and not only as an embedded
    // bitmap.
    QVERIFY(svg.contains("<polyline"));
    QCOMPARE(page.busyEnters, page.busyLeaves);
}

void CommandsTest::hugePictureIsCappedAndShownScaled_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("capped");
    // 4096 * 4096 is 16777216 pixels, the last size drawn in full; one more row already brings the
    // cap into play.
    QTest::newRow("largest picture at full resolution") << QSize(4096, 4096) << false;
    QTest::newRow("one row more") << QSize(4096, 4097) << true;
    QTest::newRow("8000 by 8000") << QSize(8000, 8000) << true;
    // The cap is on the product and not on a side: a height of 1500 is small, but 16000 * 1500 is
    // 24000000 pixels.
    QTest::newRow("wide and low") << QSize(16000, 1500) << true;
}

// A window bigger than the largest picture draws a picture of at most that many pixels, over the
// whole window: the curve y=x runs through the same places of the window as at any size.
void CommandsTest::hugePictureIsCappedAndShownScaled() {
    QFETCH(QSize, size);
    QFETCH(bool, capped);
    test::FakePage page;
    page.text = "y=x";
    // Without axes the line y=x is the only ink, so an empty place really tests the curve's
    // position.
    page.settings.axesFlag = false;
    Commands commands(page);
    ui::GraphWindow* window = commands.graphWindow();
    window->resize(size);
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(page.status(), std::string("Done"));
    const QImage& image = window->image();
    QVERIFY(qint64(image.width()) * image.height() <= kMaxPicturePixels);
    if (!capped) {
        QCOMPARE(image.size(), size);
    } else {
        // Smaller, in the window's proportions to within a pixel, and not much below the cap.
        QVERIFY(image.width() < size.width() && image.height() < size.height());
        // The width gives the scale, which the height must then follow. For 8000 by 8000 it is at
        // most 4096 / 8000 = 0.512.
        const double shrink = double(image.width()) / size.width();
        QVERIFY(qAbs(size.height() * shrink - image.height()) <= 1.0 + shrink);
        // One pixel more each way would pass the cap, so the picture is about as large as it may
        // be.
        QVERIFY(qint64(image.width() + 1) * (image.height() + 1) > kMaxPicturePixels);
    }

    // Pieces of the window as shown: ink where the line passes, none away from it. The standard
    // window is -10..10 both ways, so (5, 5) is three quarters across and a quarter down.
    const auto inkAround = [&](double fx, double fy) {
        const QPoint centre(int(fx * size.width()), int(fy * size.height()));
        QImage piece(24, 24, QImage::Format_ARGB32);
        piece.fill(Qt::white);
        // Only a square of 24 pixels is rendered, which avoids an image of the whole huge window.
        // It was filled with white, so a part left unpainted does not count as ink.
        window->render(&piece, QPoint(), QRegion(QRect(centre - QPoint(12, 12), QSize(24, 24))));
        return anyInk(piece);
    };
    // The line passes (5, 5) and (-5, -5), but not (5, -5) or (-5, 5). A picture shown unscaled or
    // off its place would miss at least one of the four.
    QVERIFY(inkAround(0.75, 0.25));
    QVERIFY(inkAround(0.25, 0.75));
    QVERIFY(!inkAround(0.75, 0.75));
    QVERIFY(!inkAround(0.25, 0.25));
}

// The moc code is included here because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
