#pragma once

// The main of a benchmark program that paints: a GUI application (offscreen unless the caller
// chose a platform) around the benchmark library's own run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace curv::bench {

inline int guiBenchMain(int argc, char** argv, void (*registerAll)()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace curv::bench
