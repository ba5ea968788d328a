#!/usr/bin/env bash
# Configures build-fuzz: clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. Line
# tables are all the sanitizers' reports need, and -O1 builds a seventh faster than -O2 with full
# debug information while the tests and fuzz targets run as fast.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DKAVREN_FUZZ=ON \
  -DKAVREN_BUILD_TESTS=ON -DKAVREN_BUILD_BENCH=OFF >/dev/null
