#!/usr/bin/env bash
# The sanitizer pass of the test command: one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (the one fuzz/run uses) builds and runs the whole test suite, then each
# fuzz target (project files, expressions, .cube tables, preferences and shortcuts) runs for a short
# fixed time. Usage: scripts/sanitize.sh [fuzz seconds, default 60]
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
fuzz/configure.sh
cmake --build build-fuzz --parallel "$(nproc)"
bash scripts/run-tests.sh build-fuzz
export QT_QPA_PLATFORM=offscreen
fuzz/run "$seconds"
