#!/usr/bin/env bash
# Regenerates the pictures of the user guide (docs/guide-*.png, docs/map-*.png,
# the test drawing docs/graphics-test.png) and the program's icon
# (packaging/bruvex.png) from the headless front end:
#
#   tools/make-pictures.sh [BUILD_DIR]      (default: build-pictures)
#
# It builds the program in BUILD_DIR, runs it there beside its data files with
# a script per picture, and writes the PNG snapshots into docs/. The locale is
# fixed and every run names its language, so the pictures do not depend on the
# machine they are made on. The icon needs ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-pictures}
case $build in /*) ;; *) build=$root/$build ;; esac
docs=$root/docs

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target bruvex graphics_demo_pictures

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
# The same map of JN61FV on VGA as it opens, zoomed out to seven cells,
# with the locator labels, and on CGA; and the dot map again.
shoot /V/EN/NM 'Tab "JN61FV" F10 snap:'"$docs"'/map-vga-jn61fv.png "xx" snap:'"$docs"'/map-vga-d7.png Esc Esc'
shoot /V/EN/NM 'Tab "JN61FV" F10 "l" snap:'"$docs"'/map-vga-locator-labels.png Esc Esc'
shoot /C/EN/NM 'Tab "JN61FV" F10 snap:'"$docs"'/map-cga-jn61fv.png Esc Esc'
shoot /V/EN/NM 'F7 snap:'"$docs"'/map-dots.png Esc Esc'

# The geography layer (G): the coast at Fiumicino (JN61CS, as the map
# opens) and the Gulf of Naples (JN70DU, eleven cells, towns of at least
# 10000 inhabitants), each without and with it; the gulf with it on EGA,
# CGA and Hercules; the dot map with it.
shoot /V/EN/NM 'Tab "JN61CS" F10 snap:'"$docs"'/guide-coast-jn61.png "g" snap:'"$docs"'/guide-coast-jn61-geography.png Esc Esc'
shoot /V/EN/NM 'Tab "JN70DU" F10 "xxxx" "+++" snap:'"$docs"'/guide-coast-jn70.png "g" snap:'"$docs"'/guide-coast-jn70-geography.png Esc Esc'
for adapter in E:ega C:cga H:herc; do
  shoot "/${adapter%%:*}/EN/NM" 'Tab "JN70DU" F10 "xxxx" "+++" "g" snap:'"$docs"'/map-'"${adapter##*:}"'-jn70-geography.png Esc Esc'
done
shoot /V/EN/NM --geography 'F7 snap:'"$docs"'/guide-dotmap-geography.png Esc Esc'

# The icon: Italy cut out of the dot map and shrunk to 48 by 48 pixels, a
# pixel lit when any dot falls in it (Python's standard library only).
python3 - "$docs/guide-dotmap.png" "$root/packaging/bruvex.png" <<'PY'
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
# The kernel's test drawing: fonts, lines, circles and colours.
"$build/tests/graphics/graphics_demo_pictures" "$docs"
ls -l "$docs"/guide-*.png "$docs"/map-*.png
