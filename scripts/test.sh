#!/usr/bin/env bash
# Set-up and build as for running the editor, then every test, without windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
bash scripts/sanitize.sh 60
