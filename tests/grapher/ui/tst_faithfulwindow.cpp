// The faithful graph option of the graph picture: its key, its memory between runs, its read-out,
// and trace and points of interest on a faithful picture.

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "ShownPage.h"
#include "grapher/PointsOfInterest.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"
#include "tests/OwnSettings.h"

using namespace curv;

namespace {

// Dark pixels left of x = -2 inside the standard window, where the left half of x²+y²=16 lies
// (the designed plot draws one root a row, the right half).
int inkLeftOfAxis(const QImage& image) {
    int ink = 0;
    const int y0 = image.height() / 2;
    for (int y = y0 - image.height() / 4; y < y0 + image.height() / 4; ++y)
        for (int x = image.width() / 4; x < image.width() * 2 / 5; ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

using Page = test::ShownPage;

}  // namespace

class FaithfulWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keyFDrawsFaithfullyAndIsRemembered();
    void readOutCountsUndecidedPixels();
    void traceAndPointsWorkOnAFaithfulPicture();

private:
    QTemporaryDir settingsDir_;
};

void FaithfulWindowTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    test::keepSettingsIn(settingsDir_.path());
}

void FaithfulWindowTest::keyFDrawsFaithfullyAndIsRemembered() {
    QSettings().remove(QLatin1String(ui::GraphExplorer::kFaithfulKey));
    {
        Page p("x\xFD+y\xFD=16");
        QVERIFY(!p.explorer.faithful());
        QCOMPARE(inkLeftOfAxis(p.window.image()), 0);
        QVERIFY(!p.window.faithfulInfo()->isVisible());
        p.key(Qt::Key_F);
        QVERIFY(p.explorer.faithful());
        QVERIFY(p.commands.shownPicture()->options.faithful);
        // Proved pixel by pixel, both halves of the circle are there.
        QVERIFY(inkLeftOfAxis(p.window.image()) > 0);
        QVERIFY(p.window.faithfulInfo()->isVisible());
        QCOMPARE(p.window.faithfulInfo()->text(),
                 QStringLiteral("Faithful graph: every pixel proved"));
        QCOMPARE(p.page.statuses.back(), std::string("Done"));
    }
    Page again("x\xFD+y\xFD=16");
    QVERIFY(again.explorer.faithful());
    QVERIFY(inkLeftOfAxis(again.window.image()) > 0);
    again.key(Qt::Key_F);
    QVERIFY(!again.explorer.faithful());
    QCOMPARE(inkLeftOfAxis(again.window.image()), 0);
    QVERIFY(!again.window.faithfulInfo()->isVisible());
    QCOMPARE(QSettings().value(QLatin1String(ui::GraphExplorer::kFaithfulKey)).toBool(), false);
}

// A text the interval evaluator cannot follow leaves every pixel undecided, and says how many.
void FaithfulWindowTest::readOutCountsUndecidedPixels() {
    QSettings().setValue(QLatin1String(ui::GraphExplorer::kFaithfulKey), true);
    Page p("y=dif(x,x)");
    const QString text = p.window.faithfulInfo()->text();
    QVERIFY2(text.startsWith(QStringLiteral("Faithful graph: ")) &&
                 text.endsWith(QStringLiteral(" pixels undecided (tinted)")),
             qPrintable(text));
    const int count = text.section(' ', 2, 2).toInt();
    QCOMPARE(count, p.window.width() * p.window.height());
    QSettings().remove(QLatin1String(ui::GraphExplorer::kFaithfulKey));
}

void FaithfulWindowTest::traceAndPointsWorkOnAFaithfulPicture() {
    QSettings().setValue(QLatin1String(ui::GraphExplorer::kFaithfulKey), true);
    Page p("y=x^2-4");
    QVERIFY(p.commands.shownPicture()->options.faithful);
    p.key(Qt::Key_P);
    QCOMPARE(p.explorer.points().size(), std::size_t(3));  // two roots and the minimum
    QCOMPARE(PointLine(p.explorer.points()[1]), std::string("minimum 1 0 -4"));
    p.explorer.startTrace(QPointF(2, 0));
    QVERIFY2(p.explorer.traceText().startsWith(QStringLiteral("y=x^2-4:")),
             qPrintable(p.explorer.traceText()));
    QSettings().remove(QLatin1String(ui::GraphExplorer::kFaithfulKey));
}

QTEST_MAIN(FaithfulWindowTest)
#include "tst_faithfulwindow.moc"
