#!/usr/bin/env bash
# Set-up and build as for running the editor, then every test: those without windows offscreen, the
# window tests on an Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# The folders' include graph must stay free of cycles.
python3 scripts/include_graph.py --quiet
# Every C++ file is formatted with the project's .clang-format.
bash scripts/format.sh --check
bash scripts/run-tests.sh build
export QT_QPA_PLATFORM=offscreen
# The model alone, without Qt or the application: it must build and pass its tests by itself. Nobody
# debugs this build, so it has no debug information and builds at -O1.
cmake -S . -B build-model -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" \
  -DKAVREN_BUILD_APP=OFF -DKAVREN_BUILD_BENCH=OFF >/dev/null
cmake --build build-model --parallel "$(nproc)"
ctest --test-dir build-model --output-on-failure --parallel "$(nproc)"
# Six fuzz targets share the four minutes four of them had.
bash scripts/sanitize.sh 40
