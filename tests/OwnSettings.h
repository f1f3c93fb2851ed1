#pragma once

// Widget tests keep what they remember (QSettings) in a folder of their own, never in the user's
// settings: a test program calls keepSettingsIn with its temporary folder before its first test.

#include <QSettings>
#include <QString>

namespace curv::test {

inline void keepSettingsIn(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace curv::test
