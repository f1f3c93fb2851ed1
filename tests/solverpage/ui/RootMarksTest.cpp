// The roots of the every-root commands marked on the graph picture: on the solver page's graph
// of the searched variable, and on a picture of the calculator line's equation; no marks on any
// other picture, and none left after the next graph or search.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WhenOpen.h"
#include "engine/ui/Cp437Text.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "shell/ui/Calc.h"
#include "shell/ui/GraphPageAdapter.h"
#include "shell/ui/SolverPageAdapter.h"
#include "solver/PageRoots.h"
#include "solver/VarList.h"
#include "solver/ui/RootDialogs.h"
#include "solver/ui/SolverPageController.h"
#include "tests/OwnSettings.h"

using curv::Calc;
using curv::test::whenOpen;

namespace {

// The x of each mark; every mark of a root lies on the x-axis of the solver's picture.
std::vector<double> markedXs(const curv::ui::GraphWindow& window) {
    std::vector<double> xs;
    for (const QPointF& p : window.pointMarks())
        xs.push_back(p.x());
    return xs;
}

bool near(const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::abs(got[i] - want[i]) > 1e-9) return false;
    return true;
}

QByteArray listed(const std::vector<double>& xs) {
    QByteArray text = "{";
    for (const double x : xs)
        text += " " + QByteArray::number(x, 'g', 15);
    return text + " }";
}

}  // namespace

class RootMarksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void solverRootsAreMarkedOnItsGraph();
    void noMarksWhenThePictureShowsSomethingElse_data();
    void noMarksWhenThePictureShowsSomethingElse();
    void marksGoWithTheNextGraphOrSearch_data();
    void marksGoWithTheNextGraphOrSearch();
    void marksStayWhileTheViewChanges();
    void calculatorRootsOnAPictureOfTheLine_data();
    void calculatorRootsOnAPictureOfTheLine();

private:
    curv::ui::GraphWindow& window() { return *graphing_->graphWindow(); }
    curv::ui::GraphExplorer& explorer() { return graphing_->explorer(); }
    // EQN:a*t^2=b with a=2 and b=8, t selected: roots -2 and 2.
    void enterParabola();
    void setLine(const std::string& name, const std::string& value);
    // The solver page's "graph" for the selected line, then back on the solver page.
    void graphSolver();
    // Ctrl+R on the solver page over [From, To]; the list of roots is closed unused.
    void searchSolverRoots(const QString& from, const QString& to);
    void searchCalculatorLine(const QString& text);

    QTemporaryDir settingsDir_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Calc> calc_;
    curv::ui::GraphingCommands* graphing_ = nullptr;
    curv::SolverPageController* solver_ = nullptr;
};

void RootMarksTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    curv::test::keepSettingsIn(settingsDir_.path());
}

void RootMarksTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
    QSettings().clear();
    calc_ = std::make_unique<Calc>();
    graphing_ = &curv::attachGraphingCommands(*calc_);
    solver_ = &curv::attachSolverController(*calc_, *graphing_);
    calc_->show();
    QVERIFY(QTest::qWaitForWindowExposed(calc_.get()));
    calc_->setCurrentPage(Calc::SolverPage);
}

void RootMarksTest::cleanup() {
    calc_.reset();
    dir_.reset();
}

void RootMarksTest::setLine(const std::string& name, const std::string& value) {
    curv::LineList& list = calc_->varList();
    const int k = curv::lineNamed(list, name);
    QVERIFY(k > 0);
    list.setCurrent(k);
    curv::EnterSolverLine(value, list);
}

void RootMarksTest::enterParabola() {
    curv::ListVariables("a*t^2=b", calc_->varList());
    setLine("a", "2");
    setLine("b", "8");
    calc_->varList().setCurrent(curv::lineNamed(calc_->varList(), "t"));
}

void RootMarksTest::graphSolver() {
    solver_->graph();
    QCOMPARE(calc_->currentPage(), int(Calc::GraphingPage));
    QVERIFY(graphing_->shownPicture());
    QCOMPARE(graphing_->shownPicture()->source, curv::PictureSource::SolverPage);
    calc_->setCurrentPage(Calc::SolverPage);
}

void RootMarksTest::searchSolverRoots(const QString& from, const QString& to) {
    bool listed = false;
    whenOpen<curv::RootIntervalDialog>([&](curv::RootIntervalDialog& d) {
        d.findChild<QLineEdit*>("RootsFrom")->setText(from);
        d.findChild<QLineEdit*>("RootsTo")->setText(to);
        whenOpen<curv::RootListDialog>([&](curv::RootListDialog& list) {
            listed = true;
            list.reject();
        });
        d.accept();
    });
    // The command as Ctrl+R and the list's menu trigger it.
    QAction* roots = nullptr;
    for (QAction* action : calc_->pageWidget(Calc::SolverPage)->actions())
        if (action->objectName() == QLatin1String("SolverRootsAction")) roots = action;
    QVERIFY(roots);
    roots->trigger();
    QVERIFY(listed);
    QVERIFY(!QApplication::activeModalWidget());
}

void RootMarksTest::searchCalculatorLine(const QString& text) {
    calc_->setCurrentPage(Calc::CalculatorPage);
    auto* line = qobject_cast<QLineEdit*>(calc_->inputLineWidget(Calc::CalculatorPage));
    QVERIFY(line);
    line->setFocus();
    line->setText(text);
    QTest::keyClick(line, Qt::Key_R, Qt::ControlModifier);
}

void RootMarksTest::solverRootsAreMarkedOnItsGraph() {
    enterParabola();
    graphSolver();
    QVERIFY(window().pointMarks().empty());
    searchSolverRoots("-5", "5");

    QVERIFY2(near(markedXs(window()), {-2, 2}), listed(markedXs(window())).constData());
    for (const QPointF& p : window().pointMarks())
        QCOMPARE(p.y(), 0.0);
    QCOMPARE(explorer().rootMarks().size(), std::size_t(2));

    // On view, a click on the mark at (2, 0) reads the root out.
    calc_->setCurrentPage(Calc::GraphingPage);
    QVERIFY(calc_->graphShown());
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    const QPoint at = window().fromPlane(QPointF(2, 0)).toPoint();
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(window().pointInfo()->isVisible());
    QCOMPARE(window().pointInfo()->text(), QStringLiteral("Root of equation 1:  x=2  y=0"));
    // A click away from the marks leaves the points of interest off: the marks are the roots.
    QVERIFY(!explorer().pointsShown());
}

void RootMarksTest::noMarksWhenThePictureShowsSomethingElse_data() {
    QTest::addColumn<int>("change");
    // What happens between the marked search and the next one.
    QTest::newRow("the graphing page's own list drawn") << 0;
    QTest::newRow("a held value changed since the graph") << 1;
    QTest::newRow("another variable searched") << 2;
    QTest::newRow("the angle unit changed since the graph") << 3;
}

void RootMarksTest::noMarksWhenThePictureShowsSomethingElse() {
    QFETCH(int, change);
    enterParabola();
    graphSolver();
    searchSolverRoots("-5", "5");
    QCOMPARE(window().pointMarks().size(), std::size_t(2));

    switch (change) {
        case 0:
            // The same curve, but as the graphing page's text: not the solver's picture.
            calc_->setInputText(Calc::GraphingPage, "y=2*x^2-8");
            calc_->setCurrentPage(Calc::GraphingPage);
            graphing_->showGraph();
            QCOMPARE(graphing_->shownPicture()->source, curv::PictureSource::GraphingPage);
            calc_->setCurrentPage(Calc::SolverPage);
            calc_->varList().setCurrent(curv::lineNamed(calc_->varList(), "t"));
            break;
        case 1:
            setLine("b", "18");  // roots -3 and 3, on a picture of b=8
            calc_->varList().setCurrent(curv::lineNamed(calc_->varList(), "t"));
            break;
        case 2:
            setLine("t", "1");
            calc_->varList().setCurrent(curv::lineNamed(calc_->varList(), "a"));
            break;
        case 3:
            calc_->settings().radian = true;
            break;
    }
    searchSolverRoots("-5", "5");
    QVERIFY2(window().pointMarks().empty(), listed(markedXs(window())).constData());
    QVERIFY(explorer().rootMarks().empty());
}

void RootMarksTest::marksGoWithTheNextGraphOrSearch_data() {
    QTest::addColumn<int>("next");
    QTest::newRow("the solver page's graph again") << 0;
    QTest::newRow("the graphing page's graph") << 1;
    QTest::newRow("a search that finds no root") << 2;
}

void RootMarksTest::marksGoWithTheNextGraphOrSearch() {
    QFETCH(int, next);
    enterParabola();
    graphSolver();
    searchSolverRoots("-5", "5");
    QCOMPARE(window().pointMarks().size(), std::size_t(2));

    switch (next) {
        case 0:
            // The same equation drawn anew: a new picture, whose roots are searched anew.
            graphSolver();
            break;
        case 1:
            // "graph" pressed with the picture on view draws the page's list.
            calc_->setInputText(Calc::GraphingPage, "y=x");
            calc_->setCurrentPage(Calc::GraphingPage);
            graphing_->showGraph();
            break;
        case 2:
            searchSolverRoots("5", "9");
            break;
    }
    QVERIFY2(window().pointMarks().empty(), listed(markedXs(window())).constData());
    QVERIFY(explorer().rootMarks().empty());
}

void RootMarksTest::marksStayWhileTheViewChanges() {
    enterParabola();
    graphSolver();
    searchSolverRoots("-5", "5");
    calc_->setCurrentPage(Calc::GraphingPage);
    // A zoom draws the same picture in another window: the roots are where they were.
    explorer().zoom(QPointF(0, 0), 0.5);
    QTRY_COMPARE(graphing_->shownPicture()->range.GetGraphRange().xMax, 5.0);
    QTRY_VERIFY(!graphing_->plotting());
    QVERIFY2(near(markedXs(window()), {-2, 2}), listed(markedXs(window())).constData());
    // The points of interest join the roots and leave them again.
    explorer().togglePoints();
    QVERIFY(window().pointMarks().size() > 2);
    explorer().togglePoints();
    QVERIFY2(near(markedXs(window()), {-2, 2}), listed(markedXs(window())).constData());
}

void RootMarksTest::calculatorRootsOnAPictureOfTheLine_data() {
    QTest::addColumn<QString>("pictured");  // the solver page's equation, with x its unknown
    QTest::addColumn<QString>("line");      // the calculator line searched
    QTest::addColumn<std::vector<double>>("marked");
    QTest::newRow("the line's equation") << "x^2=4"
                                         << "x^2=4" << std::vector<double>{-2, 2};
    QTest::newRow("blanks before the line") << "x^2=4"
                                            << "  x^2=4" << std::vector<double>{-2, 2};
    QTest::newRow("another equation") << "x^2=4"
                                      << "x^2=9" << std::vector<double>{};
    QTest::newRow("the same roots, another curve") << "2*x^2=8"
                                                   << "x^2=4" << std::vector<double>{};
}

void RootMarksTest::calculatorRootsOnAPictureOfTheLine() {
    QFETCH(QString, pictured);
    QFETCH(QString, line);
    QFETCH(std::vector<double>, marked);
    curv::ListVariables(curv::toCp437(pictured).value(), calc_->varList());
    calc_->varList().setCurrent(curv::lineNamed(calc_->varList(), "x"));
    graphSolver();
    QCOMPARE(graphing_->shownPicture()->text, "y=" + curv::toCp437(pictured).value());

    searchCalculatorLine(line);
    // The roots are listed in the history whether marked or not.
    QVERIFY(calc_->history().count() > 2);
    QVERIFY2(near(markedXs(window()), marked), listed(markedXs(window())).constData());
    for (const QPointF& p : window().pointMarks())
        QCOMPARE(p.y(), 0.0);
}

QTEST_MAIN(RootMarksTest)
#include "RootMarksTest.moc"
