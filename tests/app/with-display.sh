#!/bin/sh
# Runs a window test program on a private Xvfb server of its own, so window tests run side by side
# without sharing focus, pointer or keymap. Given KAVREN_TEST_DISPLAY it uses that display instead
# (to watch a test on a desktop, for example).
# Usage: with-display.sh [--wm openbox|xfwm4] <program> [arguments]
# With --wm the server runs that window manager, as a person's desktop would, and the program finds
# its name in KAVREN_TEST_WM.

# A private session bus too: without one, Qt's D-Bus thread has libdbus autolaunch a bus, whose fork
# can hang in the child under the sanitizers' allocator. dbus-run-session ends the bus with the test.
if [ -z "${KAVREN_PRIVATE_BUS:-}" ]; then
  KAVREN_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

wm=""
if [ "${1:-}" = "--wm" ]; then
  wm=$2
  shift 2
fi
export KAVREN_TEST_WM="$wm"

if [ -n "${KAVREN_TEST_DISPLAY:-}" ]; then
  DISPLAY=$KAVREN_TEST_DISPLAY exec "$@"
fi

# -displayfd: the server picks a free display number itself and writes it once it listens, so
# servers started together never race for one number.
dir=$(mktemp -d) || exit 1
number="$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" 2>"$dir/server.log" &
server=$!
manager=""
trap 'kill $manager "$server" 2>/dev/null; wait $manager "$server" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
# await <process> <name> <log> <test...>: waits up to 30 s for the test to pass while the process runs;
# otherwise says which did not start, with its log, and ends the script.
await() {
  process=$1 name=$2 log=$3
  shift 3
  tries=0
  until "$@"; do
    if ! kill -0 "$process" 2>/dev/null || [ "$tries" -ge 600 ]; then
      echo "with-display.sh: $name did not start" >&2
      cat "$log" >&2
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
  done
}
await "$server" Xvfb "$dir/server.log" test -s "$number"
DISPLAY=":$(head -n 1 "$number")"
export DISPLAY

if [ -n "$wm" ]; then
  case "$wm" in
    openbox) openbox --sm-disable >"$dir/wm.log" 2>&1 & ;;
    # The compositor would only add a redirection the tests do not need.
    xfwm4) xfwm4 --compositor=off --sm-client-disable >"$dir/wm.log" 2>&1 & ;;
    *)
      echo "with-display.sh: no window manager named $wm" >&2
      exit 2
      ;;
  esac
  manager=$!
  # A manager is ready once it names its check window on the root; a window mapped before that
  # would miss its frame.
  await "$manager" "$wm" "$dir/wm.log" sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
fi

"$@"
status=$?
exit "$status"
