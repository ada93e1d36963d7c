#!/usr/bin/env bash
# Installs every Debian package the project needs, skipping the work when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev libfreetype-dev libstb-dev libimgui-dev
  fonts-dejavu-core
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
  xvfb xdotool imagemagick python3 python3-jsonschema
  vorbis-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
