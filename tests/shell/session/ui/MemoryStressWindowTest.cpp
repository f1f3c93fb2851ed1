// The main window with a very long history: saving it leaves the oldest lines out and says how
// many in the status line, the end-of-run save writes it too, and the image opens again.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "grapher/GraphRangeModel.h"
#include "shell/session/MemoryImage.h"
#include "shell/session/ui/SessionCommands.h"
#include "shell/ui/Calc.h"
#include "tests/shell/ui/WindowControls.h"

using namespace curv;

namespace {

constexpr int kLines = 100000;

struct Window {
    explicit Window(const QString& folder)
        : calc(std::make_unique<Calc>()), commands(new SessionCommands(*calc, range, folder)) {
        commands->setFileNameProvider([this](SessionCommands::FileDialogMode) { return answer; });
        commands->setWarningSink([this](const QString& text) { warnings << text; });
    }

    GraphRangeModel range;
    std::unique_ptr<Calc> calc;
    SessionCommands* commands;  // owned by the window
    QString answer;
    QStringList warnings;
};

std::vector<std::string> longSession() {
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.push_back(i % 2 == 0 ? "Eqn: " + std::to_string(i) + "*2"
                                   : "Ans: " + std::to_string(2 * (i - 1)));
    return lines;
}

// How many of the oldest lines cannot be kept: the newest are counted back from the end until
// the next would not fit beside the input line and the carriage returns.
int linesThatCannotFit(const std::string& input, const std::vector<std::string>& lines) {
    std::size_t size = input.size() + 1;
    int kept = 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (size + it->size() + 1 > kMemoryBlockLimit) break;
        size += it->size() + 1;
        ++kept;
    }
    return static_cast<int>(lines.size()) - kept;
}

}  // namespace

class MemoryStressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void saveSaysHowManyLinesWereLeftOut() {
        Window a(dir_->path());
        const std::vector<std::string> lines = longSession();
        a.calc->setInputText(0, "1+1");
        a.calc->history().assign(lines, kLines - 1);
        a.calc->show();
        QCOMPARE(a.calc->textWindow()->model()->rowCount(), kLines);

        const int dropped = linesThatCannotFit("1+1", lines);
        QVERIFY(dropped > 0 && dropped < kLines);
        a.answer = dir_->filePath("long.mem");
        curv::test::control<QAbstractButton>(*a.calc, "SaveMemory")->click();
        QCOMPARE(curv::test::statusBar(*a.calc)->text(),
                 QStringLiteral("Saved memory image to: %1 (the %2 oldest history lines were left "
                                "out to fit; right-click the history to save all of it)")
                     .arg(QDir::toNativeSeparators(a.answer))
                     .arg(dropped));
        QFile file(a.answer);
        QVERIFY(file.size() <= qint64(kMemoryHeaderSize + 3 * kMemoryBlockLimit));

        Window b(dir_->path());
        b.answer = a.answer;
        curv::test::control<QAbstractButton>(*b.calc, "OpenMemory")->click();
        QCOMPARE(b.calc->history().count(), kLines - dropped);
        QCOMPARE(b.calc->history().lines().front(), lines[dropped]);
        QCOMPARE(b.calc->history().lines().back(), lines.back());
        // The selected newest line kept its place at the end.
        QCOMPARE(b.calc->history().current(), kLines - dropped - 1);
        QCOMPARE(b.calc->inputText(0), std::string("1+1"));
    }

    void endOfRunSaveWritesTheNewestLines() {
        {
            Window a(dir_->path());
            a.calc->history().assign(longSession(), -1);
            a.commands->saveOnExit();
            QVERIFY(a.warnings.isEmpty());
        }
        Window b(dir_->path());
        b.commands->loadAtStart();
        const std::vector<std::string> lines = longSession();
        const int dropped = linesThatCannotFit("", lines);
        QCOMPARE(b.calc->history().count(), kLines - dropped);
        QCOMPARE(b.calc->history().lines().back(), lines.back());
        QCOMPARE(b.calc->history().current(), -1);
        // The whole history went into a text file beside the image, which the start names.
        const QStringList kept =
            QDir(dir_->path()).entryList({"CURVIM.MEM.history-*.txt"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile text(QDir(dir_->path()).filePath(kept.front()));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll().count('\n'), qsizetype(kLines));
        QVERIFY(curv::test::statusBar(*b.calc)->text().endsWith(kept.front()));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(MemoryStressWindowTest)
#include "MemoryStressWindowTest.moc"
