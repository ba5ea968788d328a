#!/usr/bin/env bash
# Formats every tracked C++ file with the project's .clang-format, or with --check lists the files
# that differ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.inc')
if [ "${1:-}" = "--check" ]; then
  # Files go to clang-format in batches, side by side: starting it costs more than checking a file.
  out=$(mktemp)
  trap 'rm -f "$out"' EXIT
  status=0
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 64 clang-format --dry-run -Werror >"$out" 2>&1 || status=$?
  mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$out" | sort -u)
  if ((${#bad[@]})); then
    printf 'not formatted (run scripts/format.sh): %s\n' "${bad[@]}" >&2
    exit 1
  fi
  if ((status)); then
    cat "$out" >&2
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi
