#pragma once

// The main window's controls as the tests reach them: by their object names, as a user's tools
// (and a screen reader) know them, not through accessors of the window.

#include <QAbstractButton>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <string>

#include "engine/ui/Cp437Text.h"
#include "shell/ui/CalcMode.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/WorkProgress.h"

namespace curv::test {

// The control of that name and type under the window; nullptr when there is none.
template <class T = QWidget>
T* control(QObject& window, const QString& name) {
    return window.findChild<T*>(name);
}

// ButtonPad(i) of the key pad.
inline QAbstractButton* keyPad(QObject& window, int i) {
    return control<QAbstractButton>(window, QStringLiteral("ButtonPad%1").arg(i));
}

// A button of a page's row: CalcPad(i), GraphPad(i) or SolverPad(i); nullptr for SolverPad(4).
inline QPushButton* pad(QObject& window, const char* row, int i) {
    return control<QPushButton>(window, QString::fromLatin1(row) + QString::number(i));
}

inline QTabWidget* tabBar(QObject& window) {
    return control<QTabWidget>(window, QStringLiteral("TabBar"));
}

inline StatusLine* statusBar(QObject& window) {
    return control<StatusLine>(window, QStringLiteral("StatusBar"));
}

// The status line's text in code page 437.
inline std::string statusText(QObject& window) {
    return toCp437(statusBar(window)->text()).value_or(std::string());
}

// The Mode Settings dialog is made on first need.
inline bool hasModeDialog(QObject& window) {
    return window.findChild<CalcMode*>() != nullptr;
}

}  // namespace curv::test
