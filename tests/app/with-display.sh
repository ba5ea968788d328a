#!/bin/sh
# Runs a window test program on a private Xvfb server of its own, so window tests run side by side
# without sharing focus, pointer or keymap. Given KAVREN_TEST_DISPLAY it uses that display instead
# (to watch a test on a desktop, for example).
if [ -n "${KAVREN_TEST_DISPLAY:-}" ]; then
  DISPLAY=$KAVREN_TEST_DISPLAY exec "$@"
fi

# -displayfd: the server picks a free display number itself and writes it once it listens, so
# servers started together never race for one number.
dir=$(mktemp -d) || exit 1
number="$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" 2>"$dir/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
tries=0
until [ -s "$number" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
    echo "with-display.sh: Xvfb did not start" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$number")" "$@"
status=$?
exit "$status"
