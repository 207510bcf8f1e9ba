#!/usr/bin/env bash
# Tagloom's set-up on Debian 12: installs what is missing, builds
# incrementally, then starts the editor ("run": the three programs and
# their data are built) or runs every test headless ("test": everything is
# built, tests and benchmarks too).
set -euo pipefail
cd "$(dirname "$0")"

mode="${1:-}"
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

packages=(build-essential cmake qt6-base-dev qt6-base-private-dev qt6-webengine-dev libgl-dev
          adwaita-icon-theme fonts-dejavu-core xdg-utils
          libqt6svg6 qt6-image-formats-plugins)
if [ "$mode" = test ]; then
  packages+=(xvfb xauth xdotool openbox acl attr)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
  # A build folder configured without the companion programs gets them back.
  cmake -S . -B "$build" -DTAGLOOM_WITH_COMPANIONS=ON > /dev/null
fi

if [ "$mode" = run ]; then
  cmake --build "$build" --target programs -j "$(nproc)"
  exec "$build/bin/tagloom"
fi

cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
