// The graphing page's commands: when "graph" plots, "function", "range", printing and saving,
// on a page without the main window; and the picture's pointer read-out.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "FakePage.h"
#include "grapher/ui/GraphRange.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"

using namespace curv;
using Commands = ui::GraphingCommands;
using Box = GraphRangeModel::Box;

namespace {

// A plot leaves "Graphing (ESC...)" followed by its outcome in the status line.
int plotsIn(const std::vector<std::string>& statuses) {
    int n = 0;
    for (const std::string& s : statuses)
        if (s == Commands::kGraphing) ++n;
    return n;
}

bool anyInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) return true;
    return false;
}

}  // namespace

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
};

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
    QCOMPARE(plotsIn(page.statuses), 1);
    QCOMPARE(page.status(), std::string("Done"));
    QVERIFY(!commands.graphDirty());
    commands.clickGraphPad(Commands::Function);

    if (change == "text") {
        page.text = "y=2x";
        page.dirty = true;  // the window marks its text so
    } else if (change == "xMinBox") {
        commands.rangeModel().setText(Box::xMinBox, "-5");
    } else if (change == "tStep") {
        commands.rangeModel().setText(Box::tStep, "2");
    } else if (change == "dots") {
        page.settings.graphDots = true;
    } else if (change == "graphAcc") {
        page.settings.graphAcc = "80";
    } else if (change == "labels") {
        page.settings.axesLabel = true;
    } else if (change == "radian") {
        page.settings.radian = true;
    } else if (change == "showCoord") {
        page.settings.showCoord = false;
    } else if (change == "showWork") {
        page.settings.showWork = true;
    }
    QCOMPARE(commands.graphDirty(), plots);
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(plotsIn(page.statuses), plots ? 2 : 1);
    QVERIFY(page.shown);
    QVERIFY(!commands.graphDirty());

    // "graph" while the picture is shown always plots again.
    commands.clickGraphPad(Commands::Graph);
    QCOMPARE(plotsIn(page.statuses), plots ? 3 : 2);
    QCOMPARE(page.busyEnters, page.busyLeaves);
}

void CommandsTest::graphAndFunctionSwitchViewsAndKeyPad() {
    test::FakePage page;
    page.text = "y=x^2";
    Commands commands(page);
    commands.clickGraphPad(Commands::Graph);
    QVERIFY(page.shown);
    QVERIFY(!page.keyPadEnabled);
    QVERIFY(anyInk(commands.graphWindow()->image()));
    commands.clickGraphPad(Commands::Function);
    QVERIFY(!page.shown);
    QVERIFY(page.keyPadEnabled);
    QCOMPARE(plotsIn(page.statuses), 1);
}

void CommandsTest::modeAndHiddenPads() {
    test::FakePage page;
    Commands commands(page);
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
    QVERIFY(!commands.hasRangeDialog());
    commands.clickGraphPad(Commands::Range);
    QVERIFY(commands.hasRangeDialog());
    ui::GraphRange& dialog = commands.rangeDialog();
    QVERIFY(dialog.isVisible());
    dialog.box(Box::yMinBox)->setText("2");
    dialog.box(Box::yMaxBox)->setText("2");
    dialog.clickOk();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(commands.rangeModel().GetGraphRange().yMax, 10.0f);
    QVERIFY(QString::fromStdString(page.status()).contains("yMinimum equals yMaximum"));
    commands.clickGraphPad(Commands::Range);
    QCOMPARE(&commands.rangeDialog(), &dialog);  // hidden, not destroyed
}

void CommandsTest::keptImageSurvivesScaleChange() {
    test::FakePage page;
    page.text = "y=x";
    Commands commands(page);
    commands.graphWindow()->resize(300, 200);
    commands.clickGraphPad(Commands::Graph);
    const QImage before = commands.graphWindow()->image().copy();
    commands.rangeModel().SetGraphRange(0, 1, 0, 1);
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
    QCOMPARE(window->graphInfo()->text(), text);
    QCOMPARE(window->cursor().shape(), Qt::CrossCursor);
}

void CommandsTest::printWritesALandscapePage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    test::FakePage page;
    page.text = "y=x^2\r\nr=5";
    Commands commands(page);
    commands.setPrinterFactory([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
    int boxes = 0;
    commands.setMessageBox([&boxes](const QString&) { ++boxes; });
    const bool dirtyBefore = commands.graphDirty();
    commands.clickGraphPad(Commands::Print);
    QCOMPARE(boxes, 0);
    QCOMPARE(page.statuses.front(), std::string(Commands::kPrinting));
    QCOMPARE(page.status(), std::string("Done"));
    QCOMPARE(page.busyEnters, 1);
    QCOMPARE(page.busyLeaves, 1);
    QCOMPARE(commands.graphDirty(), dirtyBefore);  // printing leaves the picture's state alone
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
    commands.setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    QStringList messages;
    commands.setMessageBox([&messages](const QString& m) { messages << m; });
    commands.clickGraphPad(Commands::Print);
    QCOMPARE(messages, QStringList{"Could not print, check printer"});
    QCOMPARE(page.busyEnters, 0);
    QVERIFY(page.statuses.empty());
}

void CommandsTest::printStoppedDiscardsThePage() {
    QTemporaryDir dir;
    test::FakePage page;
    page.text = "y=x^2";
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
    commands.clickGraphPad(Commands::Print);
    QCOMPARE(page.busyEnters, 1);
    QCOMPARE(page.busyLeaves, 1);
    QVERIFY(page.stop);
    QCOMPARE(page.status(), std::string("Could not print, check printer"));
}

void CommandsTest::saveGraphAsWritesAndReports_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("status");
    QTest::newRow("png") << "g.png" << true << "Graph saved as g.png";
    QTest::newRow("svg") << "g.svg" << true << "Graph saved as g.svg";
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
    QCOMPARE(commands.saveGraphAs(dir.filePath(name)), written);
    QCOMPARE(QFile::exists(dir.filePath(name)), written);
    QCOMPARE(QString::fromStdString(page.status()), status);
    QCOMPARE(page.busyEnters, page.busyLeaves);
    if (name.endsWith(".png")) QCOMPARE(QImage(dir.filePath(name)).size(), QSize(882, 534));
}

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
