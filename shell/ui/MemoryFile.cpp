/*
 * Saves a memory image to disk and loads it back, reporting the outcome in a result struct instead
 * of throwing. Saving encodes the whole image in memory first, then writes it and commits it in
 * one replacement. Loading wraps the open file in a byte source from which the image reader pulls
 * the parts it wants. On failure ok stays false and a reason for the user is filled in.
 */
#include "shell/ui/MemoryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace curv {

namespace {

// None yields an empty text; the caller asks only after it has seen an error.
QString tooLongReason(MemoryWriteError error) {
    switch (error) {
        case MemoryWriteError::EquationListTooLong:
            return QStringLiteral("the equation list is longer than 32767 characters");
        case MemoryWriteError::CalcInputTooLong:
            return QStringLiteral("the calculator input line is longer than 32766 characters");
        case MemoryWriteError::SolverTooLong:
            return QStringLiteral("the solver page holds more than 32767 characters");
        case MemoryWriteError::None:
            break;
    }
    return {};
}

// The file read by position, as the reader asks for each part.
class FileSource : public MemoryByteSource {
public:
    // The size is taken once, here. The file is only borrowed, so it must stay open for as long as
    // the source is read.
    explicit FileSource(QFile& file)
        : file_(file), size_(static_cast<std::uint64_t>(file.size())) {}
    std::uint64_t size() const override { return size_; }
    std::string read(std::uint64_t offset, std::size_t count) override {
        if (!file_.seek(static_cast<qint64>(offset))) {
            failed_ = true;
            return {};
        }
        const QByteArray bytes = file_.read(static_cast<qint64>(count));
        // A short read near the end is not a failure: asking for 10 bytes at 4 before the end
        // returns 4. An empty result at or past the end is not one either; only an empty result
        // before the end counts. The flag stays set once raised, so one check after all the reads
        // is enough.
        if (bytes.isEmpty() && count > 0 && offset < size_) failed_ = true;
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    bool failed() const { return failed_; }

private:
    QFile& file_;
    std::uint64_t size_;
    bool failed_ = false;
};

}  // namespace

MemoryFileSave writeMemoryFile(const QString& fileName, const MemoryImage& image) {
    MemoryFileSave result;
    // Encoding comes before any file access, so an image that is too long is refused without
    // opening anything.
    const MemoryWriteResult bytes = writeMemoryImage(image);
    if (bytes.error != MemoryWriteError::None) {
        result.reason = tooLongReason(bytes.error);
        return result;
    }
    if (QFileInfo(fileName).isDir()) {
        result.reason = QStringLiteral("it is a folder");
        return result;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.reason = file.errorString();
        return result;
    }
    const auto size = static_cast<qint64>(bytes.bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.bytes.data()), size) != size) {
        // The reason is taken before the cancel, so it describes the failed write.
        result.reason = file.errorString();
        file.cancelWriting();
        return result;
    }
    // The named file is replaced only here. Errors held back by buffering can also surface at this
    // point, so a complete write alone does not mean success.
    if (!file.commit()) {
        result.reason = file.errorString();
        return result;
    }
    result.ok = true;
    // Leaving out old history lines still counts as success; the caller learns the number from
    // here.
    result.droppedHistoryLines = bytes.droppedHistoryLines;
    return result;
}

MemoryFileLoad readMemoryFile(const QString& fileName) {
    MemoryFileLoad result;
    const QFileInfo info(fileName);
    if (info.isDir()) {
        result.reason = QStringLiteral("it is a folder");
        return result;
    }
    QFile file(fileName);
    if (!info.exists()) {
        // A missing image is created, empty: there is nothing to load from it.
        if (!file.open(QIODevice::WriteOnly)) {
            result.reason = file.errorString();
            return result;
        }
        // Opening for writing already created the file, so nothing needs to be written. The image
        // keeps its default state.
        file.close();
        result.ok = true;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        return result;
    }
    FileSource source(file);
    LoadedMemoryImage image = readMemoryImage(source);
    // Checked after the whole read, because the reader gets only strings and cannot tell an I/O
    // error from missing bytes. The partly read image is then dropped, not returned.
    if (source.failed()) {
        result.reason = file.errorString();
        return result;
    }
    result.ok = true;
    result.image = std::move(image);
    return result;
}

}  // namespace curv
