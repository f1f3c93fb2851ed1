// Another program holding the session file's lock, for the two-window tests: takes the lock on
// the image named by the first argument, says "locked" or "busy" on standard output, then either
// holds the lock until its standard input ends ("hold") or ends at once without giving it up, as
// a window that crashed would ("crash").
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "shell/session/ui/SessionLock.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    curv::SessionLock lock(QFile::decodeName(argv[1]));
    const bool locked = lock.acquire();
    std::printf(locked ? "locked\n" : "busy\n");
    std::fflush(stdout);
    if (!locked) return 1;
    if (QByteArray(argv[2]) == "crash") ::_exit(3);  // no destructor: the lock file stays
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
