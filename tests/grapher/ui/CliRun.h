#pragma once

// Runs curvimetry-cli plot as a user would, with the equations on its standard input.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace curv::test {

struct Run {
    int exitCode = -1;  // -1: the program crashed
    QByteArray out;
    QByteArray err;
};

inline Run plot(const QStringList& options, const QByteArray& input) {
    QProcess process;
    QStringList args{"plot"};
    args << options;
    process.start(QStringLiteral(CURVIMETRY_CLI), args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QStringList linesOf(const QByteArray& text) {
    return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
}

// plot with the options, on y=x, stops at a usage error: exit code 2, the message on standard
// error and nothing on standard output.
inline void expectUsageError(const QStringList& options, const QString& message) {
    const Run run = plot(options, QByteArray("y=x\n"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

// The rows of a test over the picture files --out writes: the file's name, whose ending picks the
// format, and the bytes such a file starts with.
inline void addPictureFileRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << "g.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "g.svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "g.pdf" << QByteArray("%PDF");
}

}  // namespace curv::test
