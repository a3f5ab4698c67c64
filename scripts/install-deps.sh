#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those not yet present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  glslang-dev glslang-tools spirv-cross libspirv-cross-c-shared-dev spirv-tools
  libpng-dev libmpg123-dev libmp3lame-dev libfreetype-dev fonts-dejavu-core
  mpg123 assimp-utils libnvtt-bin imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
