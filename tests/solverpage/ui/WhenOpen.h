#pragma once

// Drives a modal dialog from inside the event loop that its exec() runs.

#include <QApplication>
#include <QTimer>
#include <functional>

namespace curv::test {

// Runs `act` on the next modal dialog of type T once it is open.
template <class T>
void whenOpen(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(5, [act] { whenOpen<T>(act); });
            return;
        }
        act(*dialog);
    });
}

}  // namespace curv::test
