#!/usr/bin/env bash
# Runs the tests of one build folder: every test without windows on the offscreen platform, then
# the window tests (CTest label "window") on the xcb platform, each on a private Xvfb server.
# Usage: scripts/run-tests.sh <build folder>
set -euo pipefail
build=$1
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE window
QT_QPA_PLATFORM=xcb ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -L window
