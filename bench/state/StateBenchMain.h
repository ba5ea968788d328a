#pragma once

// The main of the editor-state benchmarks: every per-user folder lies in a temporary one, so a run
// leaves the user's settings alone, and the state runs headless.

#include <QByteArray>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kavren::bench {

// Registers the benchmarks with `registerAll`, runs those asked for, then calls `done` (to drop
// fixtures while the application still lives).
inline int runStateBenchmarks(int argc, char** argv, void (*registerAll)(), void (*done)()) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    const QByteArray root = home.path().toUtf8();
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) qputenv(var, root);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    done();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kavren::bench
