#include "shell/session/ui/MemoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace curv {

namespace {

QString tooLongReason(MemoryWriteError error) {
    switch (error) {
        case MemoryWriteError::EquationListTooLong:
            return QStringLiteral("the equation list is longer than %1 characters")
                .arg(kMemoryBlockLimit);
        case MemoryWriteError::CalcInputTooLong:
            return QStringLiteral("the calculator input line is longer than %1 characters")
                .arg(kMemoryBlockLimit - 1);
        case MemoryWriteError::SolverTooLong:
            return QStringLiteral("the solver page holds more than %1 characters")
                .arg(kMemoryBlockLimit);
        case MemoryWriteError::None:
            break;
    }
    return {};
}

// The system's own words for an error number ("No space left on device").
QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    return FileKind::Other;
}

// What a name is after following links, asked without opening it: opening a named pipe would
// wait for a writer, opening a device may have effects of its own.
struct Probe {
    FileKind kind = FileKind::Missing;
    int error = 0;  // the name could not be looked at (a file used as a folder, a loop of links)
};

Probe probe(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        // A link to nothing counts as missing: writing it creates the target.
        if (errno == ENOENT) return {FileKind::Missing, 0};
        return {FileKind::Other, errno};
    }
    return {kindOf(st.st_mode), 0};
}

// The file read by position, as the reader asks for each part.
class FileSource : public MemoryByteSource {
public:
    explicit FileSource(QFile& file)
        : file_(file), size_(static_cast<std::uint64_t>(file.size())) {}
    std::uint64_t size() const override { return size_; }
    std::string read(std::uint64_t offset, std::size_t count) override {
        if (!file_.seek(static_cast<qint64>(offset))) {
            failed_ = true;
            return {};
        }
        const QByteArray bytes = file_.read(static_cast<qint64>(count));
        if (bytes.isEmpty() && count > 0 && offset < size_) failed_ = true;
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    bool failed() const { return failed_; }

private:
    QFile& file_;
    std::uint64_t size_;
    bool failed_ = false;
};

std::int64_t modifiedNsOf(const struct stat& st) {
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string hexDigest(const QByteArray& hash) {
    return hash.toHex().toStdString();
}

std::string digestOf(const char* data, std::size_t size) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(data, static_cast<qsizetype>(size)));
    return hexDigest(hash.result());
}

// The digest of everything an open file holds, read by position; empty when a read failed.
std::string digestOfDescriptor(int fd) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (n == 0) break;
        hash.addData(QByteArrayView(buffer, n));
        offset += n;
    }
    return hexDigest(hash.result());
}

FileFingerprint fingerprintOfRegular(const struct stat& st, std::string digest) {
    return FileFingerprint{FileKind::Regular, static_cast<std::uint64_t>(st.st_size),
                           modifiedNsOf(st), std::move(digest)};
}

// Writes all bytes to a descriptor; the error number of the first failure, else 0.
int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes bytes under a name through a temporary file beside it that replaces the file only when
// complete. Empty on success, else the reason. A symbolic link is followed: its target is
// replaced and the link stays. The temporary file's name is one the clean-up after a later save
// recognises as this program's own (saveTemporaryName), unique to this save.
// When written is given, it receives the new file's status as written.
QString saveBytes(const QString& fileName, const char* data, std::size_t size,
                  struct stat* written = nullptr) {
    const QFileInfo target(memoryFileTarget(fileName));
    const QDir folder = target.absoluteDir();
    const std::string name = target.fileName().toStdString();
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    struct stat before {};
    const bool existed = ::stat(targetPath.constData(), &before) == 0;

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const std::uint64_t unique = QRandomGenerator::system()->generate64();
        temp = QFile::encodeName(
            folder.filePath(QString::fromStdString(saveTemporaryName(name, unique))));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return systemReason(errno);
    }
    if (fd < 0) return systemReason(EEXIST);

    int error = writeAll(fd, data, size);
    // The file keeps the permissions it had.
    if (error == 0 && existed) (void)::fchmod(fd, before.st_mode & 07777);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Its time stays when it is renamed: the fingerprint of the file that takes the name.
    if (error == 0 && written && ::fstat(fd, written) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.constData(), targetPath.constData()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        return systemReason(error);
    }
    return {};
}

// Removes what interrupted saves of target left beside it: files under the save's own temporary
// names (saveTemporaryName) that hold nothing or the start of an image and belong to this user.
// Anything else, a user's copy of the image under any other name included, stays.
void removeSaveLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const std::string imageName = info.fileName().toStdString();
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!isSaveLeftoverName(imageName, entry.toStdString())) continue;
        const QByteArray path = QFile::encodeName(folder.filePath(entry));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        char head[kMemoryHeaderSize];
        const ssize_t n = ::read(fd, head, sizeof head);
        ::close(fd);
        if (n < 0) continue;
        if (isSaveLeftoverContent(std::string_view(head, static_cast<std::size_t>(n))))
            ::unlink(path.constData());
    }
}

}  // namespace

FileStamp fileStamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return FileStamp{d.year(), d.month(), d.day(), t.hour(), t.minute()};
}

QString memoryFileTarget(const QString& fileName) {
    // Followed the way the atomic save follows them, so both name the same file.
    QFileInfo info(fileName);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? fileName : info.filePath();
}

QString freeFileName(const QString& candidate) {
    const std::string base = candidate.toStdString();
    for (int n = 1; n <= 1000; ++n) {
        const QString name = QString::fromStdString(numberedFileName(base, n));
        struct stat st {};
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0 && errno == ENOENT) return name;
    }
    return {};
}

MemoryFileSave writeMemoryFile(const QString& fileName, const MemoryImage& image,
                               const MemoryFileSaveOptions& options) {
    MemoryFileSave result;
    const MemoryWriteResult bytes = writeMemoryImage(image);
    if (bytes.error != MemoryWriteError::None) {
        result.reason = tooLongReason(bytes.error);
        return result;
    }
    const Probe p = probe(QFile::encodeName(fileName));
    if (p.error != 0) {
        result.reason = systemReason(p.error);
        return result;
    }
    const std::string notAFile = notAnImageFileReason(p.kind);
    if (!notAFile.empty()) {
        result.reason = QString::fromStdString(notAFile);
        return result;
    }

    // A file that was never loaded is kept under a name of its own before the name is written.
    const QString target = memoryFileTarget(fileName);
    QString kept;
    if (options.keep && p.kind == FileKind::Regular) {
        const QString wanted =
            options.keepAs.isEmpty()
                ? QString::fromStdString(
                      keptFileName(target.toStdString(), *options.keep, fileStamp(options.now)))
                : options.keepAs;
        kept = freeFileName(wanted);
        if (kept.isEmpty() || ::rename(QFile::encodeName(target).constData(),
                                       QFile::encodeName(kept).constData()) != 0) {
            const int error = kept.isEmpty() ? EEXIST : errno;
            result.reason =
                QStringLiteral("the file there could not be kept aside: ") + systemReason(error);
            return result;
        }
    }

    const auto* data = reinterpret_cast<const char*>(bytes.bytes.data());
    struct stat written {};
    const QString failure = saveBytes(fileName, data, bytes.bytes.size(), &written);
    if (!failure.isEmpty()) {
        // The kept file goes back under its name, so a failed save changes nothing.
        if (!kept.isEmpty())
            ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(target).constData());
        result.reason = failure;
        return result;
    }
    removeSaveLeftovers(target);
    result.ok = true;
    result.keptAs = kept;
    result.droppedHistoryLines = bytes.droppedHistoryLines;
    result.fingerprint = fingerprintOfRegular(written, digestOf(data, bytes.bytes.size()));
    return result;
}

MemoryFileLoad readMemoryFile(const QString& fileName) {
    MemoryFileLoad result;
    const QByteArray path = QFile::encodeName(fileName);
    const Probe p = probe(path);
    if (p.error != 0) {
        result.reason = systemReason(p.error);
        return result;
    }
    if (p.kind == FileKind::Missing) {
        // A missing image is created, empty: there is nothing to load from it.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            result.reason = systemReason(errno);
            return result;
        }
        struct stat made {};
        if (::fstat(fd, &made) == 0 && S_ISREG(made.st_mode))
            result.fingerprint = fingerprintOfRegular(made, digestOfDescriptor(fd));
        ::close(fd);
        result.ok = true;
        return result;
    }
    const std::string notAFile = notAnImageFileReason(p.kind);
    if (!notAFile.empty()) {
        result.reason = QString::fromStdString(notAFile);
        return result;
    }

    // Opened without waiting, in case the name turned into a named pipe since it was looked at;
    // what was opened is checked once more.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.reason = systemReason(errno);
        result.keep = KeepReason::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.reason = QString::fromStdString(notAnImageFileReason(kindOf(st.st_mode)));
        return result;
    }
    // What was read, for the check before this name is saved again.
    result.fingerprint = fingerprintOfRegular(st, digestOfDescriptor(fd));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.reason = file.errorString();
        result.keep = KeepReason::Unreadable;
        return result;
    }
    FileSource source(file);
    LoadedMemoryImage image = readMemoryImage(source);
    if (source.failed()) {
        result.reason = file.errorString();
        result.keep = KeepReason::Unreadable;
        return result;
    }
    if (image.foreign) {
        result.reason = QStringLiteral("it is not a Curvimetry memory image");
        result.keep = KeepReason::Foreign;
        return result;
    }
    if (image.damaged) {
        // Loading part of it would be a guess, and the next save would write over the rest.
        result.reason = QStringLiteral("it is damaged: its header does not fit the file");
        result.keep = KeepReason::Unreadable;
        return result;
    }
    result.ok = true;
    result.image = std::move(image);
    return result;
}

FileFingerprint fingerprintOfFile(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    const Probe p = probe(path);
    if (p.error != 0) return FileFingerprint{FileKind::Other, 0, 0, {}};
    if (p.kind != FileKind::Regular) return FileFingerprint{p.kind, 0, 0, {}};
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // There but not readable: told apart from the file it was by its empty digest.
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) return FileFingerprint{FileKind::Other, 0, 0, {}};
        return fingerprintOfRegular(st, {});
    }
    struct stat st {};
    FileFingerprint print{FileKind::Other, 0, 0, {}};
    if (::fstat(fd, &st) == 0)
        print = S_ISREG(st.st_mode) ? fingerprintOfRegular(st, digestOfDescriptor(fd))
                                    : FileFingerprint{kindOf(st.st_mode), 0, 0, {}};
    ::close(fd);
    return print;
}

QString writeTextFile(const QString& fileName, const std::string& text) {
    const Probe p = probe(QFile::encodeName(fileName));
    if (p.error != 0) return systemReason(p.error);
    const std::string notAFile = notAnImageFileReason(p.kind);
    if (!notAFile.empty()) return QString::fromStdString(notAFile);
    return saveBytes(fileName, text.data(), text.size());
}

HistoryKeep keepWholeHistory(const QString& imageFileName, const std::vector<std::string>& lines,
                             const QDateTime& now) {
    HistoryKeep keep;
    const QString target = memoryFileTarget(imageFileName);
    const QString name =
        freeFileName(QString::fromStdString(historyFileName(target.toStdString(), fileStamp(now))));
    if (name.isEmpty()) {
        keep.reason = systemReason(EEXIST);
        return keep;
    }
    keep.reason = writeTextFile(name, historyText(lines));
    if (keep.reason.isEmpty()) keep.fileName = name;
    return keep;
}

namespace {

// The modification time in nanoseconds, or nothing when the file is not there.
std::optional<std::int64_t> modifiedNs(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return std::nullopt;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

bool stampHistoryFile(const QString& historyFile, const QString& imageFileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(imageFileName).constData(), &st) != 0) return false;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(historyFile).constData(), times, 0) == 0;
}

QString lastHistoryFile(const QString& imageFileName) {
    const QFileInfo image(memoryFileTarget(imageFileName));
    const auto imageModified = modifiedNs(image.filePath());
    if (!imageModified) return {};
    const QDir folder = image.absoluteDir();
    const std::string imageName = image.fileName().toStdString();
    std::vector<HistoryFileCandidate> candidates;
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!isHistoryFileName(imageName, entry.toStdString())) continue;
        if (const auto modified = modifiedNs(folder.filePath(entry)))
            candidates.push_back({entry.toStdString(), *modified});
    }
    const auto found = historyFileOfLastSave(*imageModified, candidates);
    return found ? folder.filePath(QString::fromStdString(*found)) : QString();
}

}  // namespace curv
