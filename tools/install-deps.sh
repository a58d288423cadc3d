#!/usr/bin/env bash
# Installs what building, running and testing Bruvex needs on Debian.
set -euo pipefail
packages=(
  build-essential cmake pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev libsixel-dev libsqlite3-dev sqlite3 python3-scipy
  hershey-fonts-data kbd console-data
  clang libclang-rt-dev
  tmux xvfb xterm xdotool imagemagick strace valgrind
  dpkg-dev man-db groff-base desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
