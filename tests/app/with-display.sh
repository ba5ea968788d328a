#!/bin/sh
# Runs a window test program on the X display it is given (the test command starts one Xvfb server
# for all of them), or, run on its own without one, on a private Xvfb server of its own.
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
