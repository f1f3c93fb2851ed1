#pragma once

// A graphing page without the main window, with its picture shown at a fixed size and a first
// plot made; keys go to the picture as a user would type them.

#include <QCoreApplication>
#include <QtTest>
#include <string>

#include "FakePage.h"
#include "grapher/ui/GraphExplorer.h"
#include "grapher/ui/GraphWindow.h"
#include "grapher/ui/GraphingCommands.h"

namespace curv::test {

struct ShownPage {
    FakePage page;
    ui::GraphingCommands commands{page};
    ui::GraphWindow& window = *commands.graphWindow();
    ui::GraphExplorer& explorer = commands.explorer();

    explicit ShownPage(const std::string& text) {
        page.text = text;
        window.resize(441, 267);
        window.show();
        commands.showGraph();
    }
    // Lets the re-plot that a view change asked for happen.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&window, static_cast<Qt::Key>(k), mods);
        settle();
    }
};

}  // namespace curv::test
