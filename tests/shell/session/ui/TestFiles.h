#pragma once

// Reading and writing whole files in the session-file tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <random>

namespace curv::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray contents(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes as the whole file; false when that failed.
inline bool putFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The same n bytes for the same seed, on every run.
inline QByteArray randomBytes(int n, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray b(n, '\0');
    for (auto& c : b)
        c = static_cast<char>(rng());
    return b;
}

}  // namespace curv::test
