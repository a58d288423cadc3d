#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a user relies on:
# the data files land in the directory compiled into the program, the
# installed program answers from another directory with them, the man pages
# and the desktop entry are valid, the window module (if built) is where the
# program looks for it, an install under another prefix works there too, and
# the uninstall target leaves nothing.
#   packaging/check-install.sh BUILD_DIR DATA_DIR PREFIX [WINDOW_MODULE|none]
set -euo pipefail
build=$1 data_dir=$2 prefix=$3 window_module=${4:-none}
scratch=$(mktemp -d)
manifest=$build/install_manifest.txt
# A real install's manifest is what the uninstall target reads: keep it.
saved=""
if [ -f "$manifest" ]; then saved=$scratch/manifest.saved; cp "$manifest" "$saved"; fi
restore() {
  if [ -n "$saved" ]; then cp "$saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$scratch"
}
trap restore EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

root=$scratch/root
DESTDIR=$root cmake --install "$build" >/dev/null
for f in "$data_dir/bruvex.xxx" "$data_dir/bruvex.yyy" "$data_dir/bruvex.ita" "$data_dir/bruvex.geo" "$data_dir/bruvex.are" "$prefix/bin/bruvex"; do
  [ -f "$root$f" ] || fail "$f was not installed"
done
# The today file pairs with the names file it was written with: both are the build's.
for f in bruvex.xxx bruvex.ita; do
  cmp -s "$root$data_dir/$f" "$build/$f" || fail "the installed $f is not the one the build wrote"
done
if [ "$window_module" != none ]; then
  [ -f "$root$window_module" ] || fail "the window module $window_module was not installed"
  [ -f "$root$prefix/share/applications/bruvex.desktop" ] || fail "the desktop entry was not installed"
  ! ldd "$root$prefix/bin/bruvex" | grep -q libSDL2 || fail "the installed program links SDL2"
fi

# The installed program and data, run from elsewhere with nothing else on PATH.
mkdir "$scratch/elsewhere"
answer=$(cd "$scratch/elsewhere" && PATH="$root$data_dir" APPEND= LC_ALL=C "$root$prefix/bin/bruvex" --find roma /EN)
grep -q 'Locator: *JN61FV' <<<"$answer" || fail "the installed program did not find ROMA: $answer"
# A map with its geography and borders: both files are found beside the
# others (a missing or damaged one would be reported on standard error).
errors=$(cd "$scratch/elsewhere" && PATH="$root$data_dir" APPEND= LC_ALL=C "$root$prefix/bin/bruvex" /EN --geography \
  --boundaries --keys 'Tab "JN61CS" F10 Esc Esc' 2>&1 >/dev/null)
[ -z "$errors" ] || fail "the installed program's map: $errors"
where=$(cd "$scratch/elsewhere" && PATH="$root$data_dir" APPEND= LC_ALL=C "$root$prefix/bin/bruvex" --where 41.8902 12.4922 /EN)
grep -q 'ISTAT code: *058091' <<<"$where" || fail "the installed program's --where did not find Roma: $where"

for page in man1/bruvex.1 it/man1/bruvex.1 fr/man1/bruvex.1; do
  file=$(ls "$root$prefix/share/man/$page"* 2>/dev/null | head -n1)
  [ -n "$file" ] || fail "man page $page was not installed"
  if command -v groff >/dev/null; then
    text=$( (zcat -f "$file" | groff -man -Tutf8 -ww) 2>&1 >/dev/null)
    [ -z "$text" ] || fail "groff warns about $page: $text"
  fi
  zcat -f "$file" | grep -q "$data_dir/" || fail "$page does not name the data directory $data_dir"
done
if [ "$window_module" != none ] && command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root$prefix/share/applications/bruvex.desktop" || fail "invalid desktop entry"
fi

# Every picture and page README.md links to, beside the installed README.
source_dir=$(dirname "$0")/..
for linked in $(grep -o '](docs/[^)]*)' "$source_dir/README.md" | sed 's/^](//; s/)$//' | sort -u); do
  [ -f "$root$prefix/share/doc/bruvex/$linked" ] || fail "$linked, which README.md links to, was not installed"
done

DESTDIR=$root cmake --build "$build" --target uninstall >/dev/null
left=$(find "$root" -mindepth 1 ! -type d; find "$root$prefix" -mindepth 1 -type d)
[ -z "$left" ] || fail "left behind by the uninstall: $left"
# An install under another prefix works where it lands: the program finds
# its data and its window module relative to itself. Nothing of the
# configured prefix may help, so nothing is on PATH but the system's.
moved=$scratch/moved
cmake --install "$build" --prefix "$moved" >/dev/null
answer=$(cd "$scratch/elsewhere" && env -i PATH=/usr/bin:/bin LC_ALL=C "$moved/bin/bruvex" --find roma /EN) ||
  fail "the program installed under another prefix did not answer: $answer"
grep -q 'Locator: *JN61FV' <<<"$answer" || fail "the program installed under another prefix did not find ROMA: $answer"
if [ "$window_module" != none ] && [ ! -e "$window_module" ]; then
  # No display answers: the module loads (from the moved tree, since there
  # is none at the configured path) and then says so.
  said=$(env -i PATH=/usr/bin:/bin DISPLAY=:bruvex-none ASAN_OPTIONS=detect_leaks=0 "$moved/bin/bruvex" --window 2>&1 || true)
  grep -q 'cannot open a window' <<<"$said" || fail "the moved program did not load its window module: $said"
fi
rm -rf "$moved"

echo "check-install: installed, ran, moved and uninstalled cleanly"
