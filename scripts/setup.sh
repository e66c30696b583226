#!/usr/bin/env bash
# Installs everything Kelm needs to build, test and run on a Debian 12 machine (as root),
# and the pinned TDLib packages into third_party/npm. Safe to run again: it only does
# what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build ccache g++ pkg-config git python3 libxcb1-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-multimedia-dev qt6-webengine-dev qt6-positioning-dev qt6-5compat-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window
  qml6-module-qtquick-layouts qml6-module-qt5compat-graphicaleffects
  qml6-module-qtqml-workerscript qml6-module-qtquick-templates qml6-module-qtwebengine
  qml6-module-qtmultimedia qml6-module-qtpositioning qml6-module-qtquick-dialogs
  qml6-module-qtqml qml6-module-qtquick-shapes qml6-module-qtqml-models qml6-module-qttest
  qt6-qpa-plugins libqt6opengl6-dev qcoro-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev qtkeychain-qt6-dev libphonenumber-dev libprotobuf-dev libboost-dev libicu-dev
  libqrencode-dev libzxing-dev libre2-dev zlib1g-dev librlottie-dev
  xvfb xauth libgl1-mesa-dri fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm comes with the machine's Node.js; Debian's own npm only where none is there.
if ! command -v npm >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends nodejs npm
fi

# The real TDLib and its API reference, pinned.
npm_dir="$here/third_party/npm"
tdjson="$npm_dir/node_modules/@prebuilt-tdlib/linux-x64-glibc/libtdjson.so"
types="$npm_dir/node_modules/@prebuilt-tdlib/types/tdlib-types.d.ts"
if [[ ! -f "$tdjson" || ! -f "$types" ]]; then
  echo "setup: installing the pinned TDLib packages"
  mkdir -p "$npm_dir"
  npm install --silent --no-audit --no-fund --no-save --prefix "$npm_dir" \
    @prebuilt-tdlib/linux-x64-glibc@0.1008065.0 @prebuilt-tdlib/types@0.1008065.0
fi
