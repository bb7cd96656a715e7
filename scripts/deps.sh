#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Nothing is downloaded from anywhere but Debian's own package archive.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libbullet-dev libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libegl-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-noto-core fonts-dejavu-core
  libsqlite3-dev librecast-dev libstb-dev libglm-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#packages[@]} Debian packages are installed"
  exit 0
fi

echo "deps: installing missing Debian packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "deps: not root and no sudo: install these packages by hand: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
echo "deps: done"
