#!/usr/bin/env bash
# Makes every picture of docs/ and the program's icon (packaging/bruvex.png):
# the user guide's from the headless front end, the kernel's test drawing
# and a text screen from tools/pictures, and the desktop window and xterm as
# a VT340 under Xvfb (captured with xdotool and ImageMagick's import).
#
#   tools/make-pictures.sh [BUILD_DIR]      (default: build-pictures)
#   tools/make-pictures.sh --list           the files it writes, one a line
#   tools/make-pictures.sh --headless BUILD_DIR OUT_DIR
#                                           only those of the headless front end
#                                           and tools/pictures, from a built
#                                           BUILD_DIR, into OUT_DIR (the same
#                                           paths under it); the test
#                                           docs_pictures compares them with
#                                           the committed ones
#
# JOBS=N limits the build to N jobs (default: every core).
#
# It builds the program in BUILD_DIR, runs it there beside its data files with
# a script per picture, and writes the PNG snapshots into docs/. The locale is
# fixed and every run names its language, so the headless pictures do not
# depend on the machine they are made on; those of the window and of xterm
# come from real X programs and may differ in the blink of the cursor.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# Every file the script writes, relative to the source tree: those the
# headless front end and tools/pictures make, the same from the same
# sources, then those of real X programs. The run fails when one of them is
# not written or a picture of docs/ is written that is not here;
# tests/tools/pictures_test.py checks docs/ against this list.
headless_outputs=(
  docs/guide-menu-it.png docs/guide-menu-fr.png docs/guide-menu-en.png
  docs/guide-nearest.png docs/guide-listing.png docs/guide-map.png docs/guide-dotmap.png
  docs/map-cga-jn61fv.png
  docs/guide-coast-jn61.png docs/guide-coast-jn61-geography.png
  docs/guide-coast-jn70.png docs/guide-coast-jn70-geography.png
  docs/map-ega-jn70-geography.png docs/map-cga-jn70-geography.png docs/map-herc-jn70-geography.png
  docs/guide-dotmap-geography.png
  docs/guide-names-jn70.png docs/guide-names-jn70-decluttered.png
  docs/map-cga-names-jn70.png docs/map-cga-names-jn70-decluttered.png
  docs/guide-borders-jn61.png docs/map-ega-jn61-borders.png docs/map-cga-jn61-borders.png
  docs/map-herc-jn61-borders.png
  packaging/bruvex.png
  docs/text-screen.png docs/graphics-test.png
)
x_outputs=(docs/window-menu.png docs/terminal-map.png docs/terminal-map-geography.png)
outputs=("${headless_outputs[@]}" "${x_outputs[@]}")
usage="usage: tools/make-pictures.sh [BUILD_DIR | --list | --headless BUILD_DIR OUT_DIR]"
headless_only=
case ${1:-} in
  --list) printf '%s\n' "${outputs[@]}"; exit 0 ;;
  --headless)
    [ $# -eq 3 ] && [ -x "$2/bruvex" ] || { echo "$usage (BUILD_DIR holds a built bruvex)" >&2; exit 2; }
    headless_only=1; build=$(cd "$2" && pwd); mkdir -p "$3/docs" "$3/packaging"; out=$(cd "$3" && pwd) ;;
  -*) echo "$usage" >&2; exit 2 ;;
  *) build=${1:-build-pictures}; case $build in /*) ;; *) build=$root/$build ;; esac; out=$root ;;
esac
docs=$out/docs

if [ -z "$headless_only" ]; then
  for tool in Xvfb xterm xdotool import; do
    command -v "$tool" >/dev/null || { echo "make-pictures: $tool is needed (tools/install-deps.sh)" >&2; exit 1; }
  done
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target bruvex bruvex-window demo_pictures
fi
started=$(mktemp)
trap 'rm -f "$started"' EXIT
sleep 1  # the files written from now on are newer than $started

export LC_ALL=C
# Run from the build directory, where the data files are, with an empty
# PATH and APPEND so that no other copy of the data is picked up.
shoot() {  # shoot OPTIONS [WORD] SCRIPT
  local options=$1
  shift
  (cd "$build" && PATH= APPEND= ./bruvex "$options" "${@:1:$#-1}" --keys "${!#}" >/dev/null)
}

# The menu form in the three languages, with the result of F1 for Rome.
shoot /IT '"roma" F1 snap:'"$docs"'/guide-menu-it.png Esc'
shoot /FR '"roma" F1 snap:'"$docs"'/guide-menu-fr.png Esc'
shoot /EN '"roma" F1 snap:'"$docs"'/guide-menu-en.png Esc'
# A locator and F3: the nearest town, with the locator's centre in degrees.
shoot /EN 'Tab "JN45OL" F3 snap:'"$docs"'/guide-nearest.png Esc'
# An F2 listing: the first page of names containing "SAN GIO", waiting for a
# number.
shoot /EN '"san gio" F2 snap:'"$docs"'/guide-listing.png Enter Esc'
# The map around JN61FV (Rome), zoomed out once to five by five subsquares,
# with the locator labels on and the towns of fewer than 5000 inhabitants
# left out. /NM keeps the mouse pointer out of the picture.
shoot /EN/NM 'Tab "JN61FV" F10 "x" "l" "+" "+" snap:'"$docs"'/guide-map.png Esc Esc'
# The dot map of every entry (F7).
shoot /EN/NM 'F7 snap:'"$docs"'/guide-dotmap.png Esc Esc'
# The same map of JN61FV on CGA as it opens.
# CGA, EGA and Hercules have pixels that are not square: their pictures are
# scaled to the monitor's 4:3 (--snap-aspect), as a person saw them.
shoot /C/EN/NM --snap-aspect 'Tab "JN61FV" F10 snap:'"$docs"'/map-cga-jn61fv.png Esc Esc'

# The geography layer (G): the coast at Fiumicino (JN61CS, as the map
# opens) and the Gulf of Naples (JN70DU, eleven cells, towns of at least
# 10000 inhabitants), each without and with it; the gulf with it on EGA,
# CGA and Hercules; the dot map with it.
shoot /V/EN/NM 'Tab "JN61CS" F10 snap:'"$docs"'/guide-coast-jn61.png "g" snap:'"$docs"'/guide-coast-jn61-geography.png Esc Esc'
shoot /V/EN/NM 'Tab "JN70DU" F10 "xxxx" "+++" snap:'"$docs"'/guide-coast-jn70.png "g" snap:'"$docs"'/guide-coast-jn70-geography.png Esc Esc'
for adapter in E:ega C:cga H:herc; do
  shoot "/${adapter%%:*}/EN/NM" --snap-aspect 'Tab "JN70DU" F10 "xxxx" "+++" "g" snap:'"$docs"'/map-'"${adapter##*:}"'-jn70-geography.png Esc Esc'
done
shoot /V/EN/NM --geography 'F7 snap:'"$docs"'/guide-dotmap-geography.png Esc Esc'

# The names (N) with the geography (G): the Gulf of Naples (JN70DU) at
# fifteen subsquares as the map draws it, then with N and G, on VGA and on
# CGA at 4:3.
shoot /V/EN/NM 'Tab "JN70DU" F10 "xxxxxx" snap:'"$docs"'/guide-names-jn70.png "n" "g" snap:'"$docs"'/guide-names-jn70-decluttered.png Esc Esc'
shoot /C/EN/NM --snap-aspect 'Tab "JN70DU" F10 "xxxxxx" snap:'"$docs"'/map-cga-names-jn70.png "n" "g" snap:'"$docs"'/map-cga-names-jn70-decluttered.png Esc Esc'

# The boundaries (B) with the geography: the border of the provinces of Roma
# and Latina between Ardea and Aprilia, and the comuni around it (JN61GO, as
# the map opens), on each adapter.
shoot /V/EN/NM --geography --boundaries 'Tab "JN61GO" F10 snap:'"$docs"'/guide-borders-jn61.png Esc Esc'
for adapter in E:ega C:cga H:herc; do
  shoot "/${adapter%%:*}/EN/NM" --snap-aspect --geography --boundaries 'Tab "JN61GO" F10 snap:'"$docs"'/map-'"${adapter##*:}"'-jn61-borders.png Esc Esc'
done

# The icon: Italy cut out of the dot map and shrunk to 48 by 48 pixels, a
# pixel lit when any dot falls in it (Python's standard library only).
python3 - "$docs/guide-dotmap.png" "$out/packaging/bruvex.png" <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8 and colour == 2, "expected an 8-bit RGB picture"
    raw, stride, rows, prev = zlib.decompress(chunks[b"IDAT"]), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows

def write_png(path, size, pixel):
    raw = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y)) for y in range(size))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    open(path, "wb").write(png)

width, height, rows = read_png(sys.argv[1])
left, top, side, size = 100, 58, 364, 48  # the country inside the dot map's frame
background = bytes(rows[top + 1][(left + 1) * 3:(left + 1) * 3 + 3])
def pixel(x, y):
    for sy in range(top + y * side // size, top + (y + 1) * side // size):
        for sx in range(left + x * side // size, left + (x + 1) * side // size):
            if rows[sy][sx * 3:sx * 3 + 3] != background:
                return (255, 255, 255)
    return tuple(background)
write_png(sys.argv[2], size, pixel)
PY
# The kernel's test drawing (fonts, lines, circles and colours) and a text
# screen of the font and the colours.
"$build/tools/pictures/demo_pictures" "$docs"
if [ -n "$headless_only" ]; then
  for file in "${headless_outputs[@]}"; do
    [ "$out/$file" -nt "$started" ] || { echo "make-pictures: $file was not written" >&2; exit 1; }
  done
  exit 0
fi

# The window and xterm on a virtual display large enough for the window's
# 1280 x 800 (two times 640 x 400). Only what is started here is stopped.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
client=
trap 'rm -f "$started" "$display_file"; [ -z "$client" ] || kill "$client" 2>/dev/null; kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "make-pictures: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$display_file")
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# The colour of a pixel of a window, as #RRGGBB.
pixel() {  # pixel WINDOW X Y
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' | tail -n1
}
# Waits until a pixel of the window is blue: the menu or the map is drawn.
wait_blue() {  # wait_blue WINDOW X Y
  local colour=
  for _ in $(seq 100); do
    colour=$(pixel "$@")
    case $colour in '#0000'[A-F]?) sleep 0.5; return 0 ;; esac
    sleep 0.1
  done
  echo "make-pictures: nothing drawn at $2,$3 (colour $colour)" >&2
  exit 1
}
# Ends the program in the window (map, menu) and waits for it.
finish() {  # finish WINDOW
  xdotool key --window "$1" Escape >/dev/null 2>&1 || true
  sleep 0.3
  xdotool key --window "$1" Escape >/dev/null 2>&1 || true
  wait "$client" || true
  client=
}

# The English menu in the desktop window as it opens.
(cd "$build" && PATH= APPEND= exec ./bruvex /EN/NM --window) &
client=$!
window=$(xdotool search --sync --name '^Bruvex$' | head -n1)
wait_blue "$window" 640 20
import -window "$window" "$docs/window-menu.png"
finish "$window"

# The map of JN61FV, and that of JN61CS with the geography (G), in xterm as
# a VT340 of 100 x 40 cells. Pixel 20, 300 lies left of the menu, in the map.
terminal_map() {  # terminal_map LOCATOR MAP_KEYS FILE
  local title=bruvex-pictures-$$ window
  (cd "$build" && exec xterm -ti vt340 -geometry 100x40 -title "$title" -e env PATH= APPEND= ./bruvex /EN/NM) &
  client=$!
  window=$(xdotool search --sync --name "^$title\$" | head -n1)
  wait_blue "$window" 300 262
  xdotool windowfocus --sync "$window" key Tab type "$1"
  xdotool key F10
  wait_blue "$window" 20 300
  if [ -n "$2" ]; then
    xdotool type "$2"
    sleep 1
  fi
  import -window "$window" "$3"
  finish "$window"
}
terminal_map JN61FV "" "$docs/terminal-map.png"
terminal_map JN61CS g "$docs/terminal-map-geography.png"

# Every file of the list, and no other picture of docs/, was written now.
status=0
for file in "${outputs[@]}"; do
  [ "$root/$file" -nt "$started" ] || { echo "make-pictures: $file was not written" >&2; status=1; }
done
for file in "$docs"/*.png; do
  case " ${outputs[*]} " in
    *" docs/${file##*/} "*) ;;
    *) [ ! "$file" -nt "$started" ] || { echo "make-pictures: docs/${file##*/} is not in the list" >&2; status=1; } ;;
  esac
done
ls -l "${outputs[@]/#/$root/}"
exit $status
