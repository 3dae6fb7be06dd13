#!/usr/bin/env bash
# Installs every Debian package Wakeflip needs to build, test and run.
# Quick when everything is already present: it only asks apt when a package is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev
  libopenal-dev
  fonts-noto-cjk libfontconfig-dev
  libsqlite3-dev
  libcurl4-openssl-dev
  nlohmann-json3-dev
  libcpp-httplib-dev
  libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-upgrade --no-install-recommends "${missing[@]}"
