#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace curv {

// The lock file beside a session file that tells a second window on the same folder that the
// file is in use ("CURVIM.MEM.curvimetry-lock"). It only informs: the second window still loads
// and saves the file, each save through the check for a file changed since it was read.
//
// A lock left by a window that crashed is taken over: one whose process is gone (same machine),
// or, when that cannot be told (another machine sharing the folder), one not renewed for
// kStaleAfter. The holder renews its lock's time every kRenewEvery, so a window that runs for
// days keeps it; on one machine the system's own lock on the file guards a live holder anyway.
// A window that found the lock taken tries again as often, so once the first window has closed
// it holds the lock and a third window is told of it.
class SessionLock : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes kStaleAfter{30};
    static constexpr std::chrono::minutes kRenewEvery{1};

    // The image file the lock is for (after symbolic links, so links share one lock).
    explicit SessionLock(const QString& imageFile, QObject* parent = nullptr);
    ~SessionLock() override;

    // The window that holds the lock, as its lock file says.
    struct Holder {
        qint64 pid = 0;
        QString host;  // empty when it is this machine
    };

    // Takes the lock when it is free or stale. True when this window holds it now; otherwise
    // holder() tells who has it, when anyone does (a folder without write access gives no lock
    // and no holder).
    bool acquire();
    bool held() const;
    std::optional<Holder> holder() const { return holder_; }
    // Gives the lock up, as the window's end does after its last save.
    void release();
    // Sets the lock file's time to now (the timer does it every kRenewEvery).
    void renew();
    // What the timer does: renews a lock held, tries again for one not held (until release).
    void tick();

    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::optional<Holder> holder_;
    QTimer renewTimer_;
    bool trying_ = false;  // acquire() was called and release() not since
};

}  // namespace curv
