#!/usr/bin/env python3
"""The national borders of the geography file, on land only and closed.

    land_borders.py WDBII.txt RINGS.txt... > borders.txt

WDBII.txt is GMT's dump of the national borders (gmt coast -N1 -M). Every
stretch of them over the sea is dropped: the points are sorted into sea and
not sea by gmt select on GSHHG's full shores, and a segment from land to sea
is cut where it reaches the coast (found to the second along it). The
borders of the countries whose closed rings follow (RINGS.txt: GMT
multisegment text, each segment a ring) replace what WDBII has inside their
bounding boxes. Standard library and gmt only.
"""
import subprocess
import sys

STEP = 1.0 / 3600  # a second of arc


def read_segments(path):
    segments = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith(">"):
            segments.append([])
        else:
            lon, lat = line.split()[:2]
            segments[-1].append((float(lon), float(lat)))
    return [s for s in segments if len(s) >= 2]


def on_land(points):
    """True for each point not on the sea (land, lakes, islands, ponds)."""
    if not points:
        return []
    text = "".join(f"{lon:.9f} {lat:.9f} {i}\n" for i, (lon, lat) in enumerate(points))
    out = subprocess.run(["gmt", "select", "-Df", "-Ns/k/k/k/k"], input=text, capture_output=True, text=True,
                         check=True).stdout
    kept = {int(line.split()[2]) for line in out.splitlines() if line and not line.startswith(">")}
    return [i in kept for i in range(len(points))]


def coast_between(a, b, a_land):
    """The last point on a's side going from a to b, a second at a time."""
    steps = max(1, int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) / STEP))
    middle = [(a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps) for k in range(1, steps)]
    land = on_land(middle)
    last = a
    for p, p_land in zip(middle, land):
        if p_land != a_land:
            break
        last = p
    return last


def land_pieces(segment, land):
    pieces, piece = [], []
    for i, p in enumerate(segment):
        if land[i]:
            if not piece and i > 0:
                piece.append(coast_between(p, segment[i - 1], True))
            piece.append(p)
        elif piece:
            piece.append(coast_between(segment[i - 1], p, True))
            pieces.append(piece)
            piece = []
    if piece:
        pieces.append(piece)
    return [p for p in pieces if len(p) >= 2]


def inside(box, p, margin=0.01):
    return box[0] - margin <= p[0] <= box[1] + margin and box[2] - margin <= p[1] <= box[3] + margin


def main():
    wdbii = read_segments(sys.argv[1])
    rings = [r for path in sys.argv[2:] for r in read_segments(path)]
    boxes = [(min(x for x, _ in r), max(x for x, _ in r), min(y for _, y in r), max(y for _, y in r)) for r in rings]
    wdbii = [s for s in wdbii if not any(all(inside(box, p) for p in s) for box in boxes)]
    flat = [p for s in wdbii for p in s]
    land = on_land(flat)
    out, at, dropped = [], 0, 0
    for s in wdbii:
        marks = land[at:at + len(s)]
        at += len(s)
        dropped += marks.count(False)
        out.extend(land_pieces(s, marks))
    for r in rings:
        if r[0] != r[-1]:
            r = r + [r[0]]
        out.append(r)
    for piece in out:
        print(">")
        for lon, lat in piece:
            print(f"{lon:.7f}\t{lat:.7f}")
    print(f"land_borders: {len(wdbii)} WDBII segments, {dropped} of their points on the sea dropped, "
          f"{len(out)} pieces, {len(rings)} rings", file=sys.stderr)


if __name__ == "__main__":
    main()
