#!/usr/bin/env bash
# Installs the Debian packages the build needs (only when one is missing), then configures and
# builds into ./build. Safe to run again: it is quick when everything is present.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ ccache pkg-config mold
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libicu-dev
  libtbb-dev qt6-base-dev qt6-image-formats-plugins libgl-dev libxcb1-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libavfilter-dev ffmpeg libfontconfig-dev
  # The faces that stand in for the text families (app/render/raster/FontFamilies.conf).
  fonts-liberation fonts-urw-base35 fonts-beteckna fonts-adf-gillius
  python3 clang-format
  xvfb xauth xdotool x11-utils dbus-daemon openbox xfwm4
  # Qt's GTK desktop theme, which Debian installs with Qt on a desktop, and the settings it reads:
  # the dialog keys tests run the editor under it.
  qt6-gtk-platformtheme gsettings-desktop-schemas
  libxcb-cursor0 libxkbcommon-x11-0 libxcb-icccm4 libxcb-image0 libxcb-keysyms1 libxcb-randr0
  libxcb-render-util0 libxcb-shape0 libxcb-sync1 libxcb-xfixes0 libxcb-xkb1
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Compiler cache keys relative to the checkout, so the build folders (build, build-model) share
# their objects.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KAVREN_CMAKE_ARGS:-}
cmake --build build --parallel "$(nproc)"
