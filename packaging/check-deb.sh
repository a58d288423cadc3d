#!/usr/bin/env bash
# Builds the Debian packages of a build directory into a scratch directory
# and checks what a user relies on: the program package holds the program,
# its data and manuals, its PNG and sixel modules, and needs no SDL2; the window package, when the
# window front end is built, holds the module and the desktop entry, needs
# SDL2 and the program package of the same version, and nothing else of it.
#   packaging/check-deb.sh BUILD_DIR VERSION window|none
set -euo pipefail
build=$1 version=$2 window=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
program=$scratch/bruvex_${version}_$arch.deb
[ -f "$program" ] || fail "no package bruvex_${version}_$arch.deb: $(ls "$scratch")"

field() { dpkg-deb -f "$1" "$2"; }
files() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }

[ "$(field "$program" Package)" = bruvex ] || fail "the program package is called $(field "$program" Package)"
depends=$(field "$program" Depends)
grep -q 'libc6' <<<"$depends" || fail "bruvex does not depend on libc6: $depends"
! grep -qi 'sdl' <<<"$depends$(field "$program" Recommends)" || fail "bruvex needs SDL2: $depends"
contents=$(files "$program")
for wanted in 'bin/bruvex$' 'share/bruvex/bruvex\.xxx$' 'share/bruvex/bruvex\.yyy$' 'share/bruvex/bruvex\.ita$' 'share/bruvex/bruvex\.geo$' 'share/bruvex/bruvex\.are$' \
              'man1/bruvex\.1' 'bruvex/bruvex-png\.so$'; do
  grep -q "$wanted" <<<"$contents" || fail "bruvex lacks $wanted"
done
# The modules' libraries are the package's dependencies, though the program
# maps them only when it needs them.
grep -q 'libpng' <<<"$depends" || fail "bruvex does not depend on libpng: $depends"
if [ -f "$build/lib/bruvex/bruvex-sixel.so" ]; then
  grep -q 'bruvex/bruvex-sixel\.so$' <<<"$contents" || fail "bruvex lacks the sixel module"
  grep -q 'libsixel' <<<"$depends" || fail "bruvex does not depend on libsixel: $depends"
fi
! grep -q 'bruvex-window\.so\|applications/bruvex\.desktop' <<<"$contents" || fail "bruvex holds the window's files"

if [ "$window" = window ]; then
  module=$scratch/bruvex-window_${version}_$arch.deb
  [ -f "$module" ] || fail "no package bruvex-window_${version}_$arch.deb: $(ls "$scratch")"
  depends=$(field "$module" Depends)
  grep -q "bruvex (= $version)" <<<"$depends" || fail "bruvex-window does not depend on bruvex (= $version): $depends"
  grep -q 'libsdl2' <<<"$depends" || fail "bruvex-window does not depend on SDL2: $depends"
  grep -q 'bruvex-window' <<<"$(field "$program" Suggests)" || fail "bruvex does not suggest bruvex-window"
  contents=$(files "$module")
  grep -q 'bruvex/bruvex-window\.so$' <<<"$contents" || fail "bruvex-window lacks the module: $contents"
  grep -q 'applications/bruvex\.desktop$' <<<"$contents" || fail "bruvex-window lacks the desktop entry"
  grep -q 'doc/bruvex-window/copyright$' <<<"$contents" || fail "bruvex-window lacks its copyright file"
  ! grep -q 'bin/bruvex$\|share/bruvex/' <<<"$contents" || fail "bruvex-window holds the program's files"
else
  [ "$(ls "$scratch"/*.deb | wc -l)" = 1 ] || fail "a window package without a window front end: $(ls "$scratch")"
fi
echo "check-deb: $(cd "$scratch" && ls *.deb | tr '\n' ' ')checked"
