#!/usr/bin/env bash
# The sanitizer pass of the test command: one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (the one fuzz/run uses) runs the tests of every reader of outside input
# (project files, expressions, preferences and shortcuts), then each fuzz target (those and the
# .cube reader) runs for a short fixed time. Usage: scripts/sanitize.sh [fuzz seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-14-dev
    break
  fi
done

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen
fuzz/configure.sh
cmake --build build-fuzz --parallel "$(nproc)" --target kavren_model_tests kavren_settings_tests
build-fuzz/tests/kavren_model_tests --gtest_brief=1
build-fuzz/tests/app/settings/kavren_settings_tests --gtest_brief=1
fuzz/run "$seconds"
