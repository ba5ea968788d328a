#!/usr/bin/env bash
# Configures build-fuzz: clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVREN_FUZZ=ON \
  -DKAVREN_BUILD_TESTS=ON -DKAVREN_BUILD_BENCH=OFF >/dev/null
