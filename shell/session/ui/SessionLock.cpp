/*
 * Takes an advisory lock file for a session file and keeps trying while it is wanted. acquire()
 * makes one attempt and starts a timer; each tick() then renews a held lock or attempts again,
 * until release() stops the timer.
 */
#include "shell/session/ui/SessionLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "shell/session/ChangedFilePolicy.h"
#include "shell/session/ui/MemoryFile.h"

namespace curv {

SessionLock::SessionLock(const QString& imageFile, QObject* parent)
    : QObject(parent),
      path_(QString::fromStdString(
          lockFileName(QFileInfo(memoryFileTarget(imageFile)).absoluteFilePath().toStdString()))) {
    renewTimer_.setInterval(kRenewEvery);
    connect(&renewTimer_, &QTimer::timeout, this, &SessionLock::tick);
}

SessionLock::~SessionLock() = default;

bool SessionLock::acquire() {
    if (held()) return true;
    trying_ = true;
    if (!renewTimer_.isActive()) renewTimer_.start();
    // Cleared before each attempt, so holder() cannot name a window found by an earlier try.
    holder_.reset();
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(kStaleAfter);
    if (lock_->tryLock()) return true;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock_->error() == QLockFile::LockFailedError && lock_->getLockInfo(&pid, &host, &app)) {
        const bool here = host.isEmpty() || host == QSysInfo::machineHostName();
        holder_ = Holder{pid, here ? QString() : host};
    }
    // Dropping the failed QLockFile makes held() false through the null pointer, and the next
    // tick() starts with a new object; holder_ keeps what was read.
    lock_.reset();
    return false;
}

bool SessionLock::held() const {
    return lock_ && lock_->isLocked();
}

void SessionLock::release() {
    trying_ = false;
    renewTimer_.stop();
    lock_.reset();  // unlocks: the lock file goes
}

void SessionLock::tick() {
    if (held())
        renew();
    else if (trying_)
        acquire();
}

void SessionLock::renew() {
    if (!held()) return;
    // A null time list sets both times to now.
    (void)::utimensat(AT_FDCWD, QFile::encodeName(path_).constData(), nullptr, 0);
}

}  // namespace curv
