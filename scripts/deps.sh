#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any are missing.
# Uses sudo when not root. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev python3
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libglm-dev libbullet-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libfontconfig-dev fonts-dejavu-core libstb-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  # the Debian package (CPack runs dpkg-shlibdeps, which needs file) and the checks of the
  # installed desktop entry and AppStream metainfo
  dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
