#!/usr/bin/python3
"""Writes data/bruvex.are, the areas of the comuni of today, from their
boundaries. Regeneration time only (the build copies the committed file).

  make_areas.py --limits comuni-limits-2023.tar.xz \
      --predecessors predecessors-2022.geojson --comuni data/comuni.csv \
      --world countries-10m.json --out data/bruvex.are

Needs python3-shapely (Debian) for the land abroad; everything else is the
standard library. The same inputs always give the same bytes.

What it stores (the layout is geography/areas/areas_format.h):
- the comuni of comuni.csv, each the union of the polygons its `polygons`
  column names, with their province and region;
- every edge between two regions once: the boundaries are cut into arcs,
  chains of edges with the same region on the left and on the right, after
  rounding each vertex to the 1e-5 degree grid (the edges the source polygons
  share are the same vertices there; an edge between two polygons of one
  comune, a merger's old border, is dropped);
- a second, separate layer for the land abroad: the countries around Italy
  from Natural Earth (1:10 m), with a band along the national border so that
  the two datasets' borders leave no gap, minus Italy;
- tiles of 1/8 degree holding the pieces of the arcs that touch each, with
  the regions at a reference point of the tile, so that a point is located
  from its tile alone; and a coarser level of the province and national
  borders alone, simplified, for wide maps.
"""

import argparse
import csv
import json
import math
import struct
import sys
import tarfile
import zlib

UNITS = 100000  # grid units a degree
SCALE = 64       # reader's fine units a grid unit; the reference points are half a unit off the grid

# The grid of the tiles, in grid units: every locator square of 2 by 1
# degrees that holds a part of Italy, whole.
WEST, SOUTH, EAST, NORTH = 600000, 3500000, 2000000, 4800000
LEVELS = (
    # tile side, simplification tolerance (grid units), kinds kept (None: all)
    (12500, 0, None),
    (50000, 30, (2, 3)),
)

KIND_COMUNE, KIND_PROVINCE, KIND_NATIONAL, KIND_COAST, KIND_ABROAD = 1, 2, 3, 4, 5

# A border edge of Italy is national when it lies this near a foreign
# country of Natural Earth and no nearer than this to its coastline.
NATIONAL_NEAR = 0.02
COASTLINE_FAR = 0.005
BAND = 0.012

MAGIC = b"BRUVXARE"
VERSION = 1
HEADER_SIZE = 64
LEVEL_RECORD_SIZE = 40


def log(text):
    print("make_areas: " + text, file=sys.stderr)


# ---- Sources -----------------------------------------------------------

def read_sources(limits, predecessors):
    features = {}
    with tarfile.open(limits) as tar:
        for member in sorted(tar.getmembers(), key=lambda m: m.name):
            if member.isfile() and member.name.endswith(".geojson"):
                for f in json.load(tar.extractfile(member))["features"]:
                    features[f["properties"]["com_istat_code"]] = f["geometry"]
    with open(predecessors, encoding="utf-8") as stream:
        for f in json.load(stream)["features"]:
            features[f["properties"]["com_istat_code"]] = f["geometry"]
    return features


def read_comuni(path):
    with open(path, encoding="utf-8", newline="") as stream:
        rows = list(csv.DictReader(stream))
    rows.sort(key=lambda r: r["istat"])
    return rows


def polygons_of(geometry):
    return geometry["coordinates"] if geometry["type"] == "MultiPolygon" else [geometry["coordinates"]]


def quantize_ring(ring):
    out = []
    for x, y in ring:
        p = (round(x * UNITS), round(y * UNITS))
        if not out or out[-1] != p:
            out.append(p)
    if len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out


def ring_area2(ring):
    s = 0
    for i in range(len(ring)):
        x1, y1 = ring[i]
        x2, y2 = ring[(i + 1) % len(ring)]
        s += x1 * y2 - x2 * y1
    return s


def worst_vertex_error_m(features):
    worst = 0.0
    for geometry in features.values():
        for polygon in polygons_of(geometry):
            for ring in polygon:
                for x, y in ring:
                    dx = (round(x * UNITS) / UNITS - x) * 111320 * math.cos(math.radians(y))
                    dy = (round(y * UNITS) / UNITS - y) * 110574
                    worst = max(worst, math.hypot(dx, dy))
    return worst


# ---- Topology ----------------------------------------------------------

def add_ring(edges, ring, left):
    """Adds the ring's edges with region left on their left."""
    for i in range(len(ring)):
        a, b = ring[i], ring[(i + 1) % len(ring)]
        if a == b:
            continue
        key, sign = ((a, b), 1) if a < b else ((b, a), -1)
        net = edges.setdefault(key, {})
        net[left] = net.get(left, 0) + sign


def add_polygon(edges, polygon_rings, region):
    for index, ring in enumerate(polygon_rings):
        if len(ring) < 3:
            continue
        area = ring_area2(ring)
        if area == 0:
            continue
        outer = index == 0
        if (area > 0) != outer:
            ring = ring[::-1]
        add_ring(edges, ring, region)


def resolve_edges(edges):
    """Each edge's region on its left and on its right (0: none), in the
    direction of its key; edges whose sides cancel are dropped."""
    out = {}
    faults = 0
    for key, net in edges.items():
        lefts = [r for r, n in net.items() if n > 0]
        rights = [r for r, n in net.items() if n < 0]
        if any(abs(n) > 1 for n in net.values()) or len(lefts) > 1 or len(rights) > 1:
            faults += 1
            continue
        left = lefts[0] if lefts else 0
        right = rights[0] if rights else 0
        if left == right:
            continue
        out[key] = (left, right)
    return out, faults


def build_arcs(attributes):
    """attributes: edge key (a, b) -> (left, right, kind) along a->b. Returns
    arcs as (points, left, right, kind), chains of edges of one attribute."""
    neighbours = {}
    for a, b in attributes:
        neighbours.setdefault(a, []).append(b)
        neighbours.setdefault(b, []).append(a)

    def along(u, v):
        if u < v:
            return attributes[(u, v)]
        left, right, kind = attributes[(v, u)]
        return (right, left, kind)

    nodes = set()
    for v, near in neighbours.items():
        if len(near) != 2 or along(near[0], v) != along(v, near[1]):
            nodes.add(v)
    visited = set()
    arcs = []

    def walk(start, first):
        points = [start, first]
        attribute = along(start, first)
        visited.add((min(start, first), max(start, first)))
        previous, current = start, first
        while current not in nodes and current != start:
            near = neighbours[current]
            following = near[0] if near[1] == previous else near[1]
            key = (min(current, following), max(current, following))
            if key in visited:
                break
            visited.add(key)
            points.append(following)
            previous, current = current, following
        arcs.append((points, attribute))

    for v in sorted(nodes):
        for w in sorted(neighbours[v]):
            if (min(v, w), max(v, w)) not in visited:
                walk(v, w)
    for v in sorted(neighbours):
        for w in sorted(neighbours[v]):
            if (min(v, w), max(v, w)) not in visited:
                walk(v, w)
    return [(points, a[0], a[1], a[2]) for points, a in arcs]


# ---- The land abroad -----------------------------------------------------

def decode_topojson(path):
    with open(path, encoding="utf-8") as stream:
        topology = json.load(stream)
    (sx, sy), (tx, ty) = topology["transform"]["scale"], topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(points)

    def ring(indices):
        points = []
        for i in indices:
            piece = arcs[i] if i >= 0 else arcs[~i][::-1]
            points.extend(piece if not points else piece[1:])
        return points

    countries = {}
    for g in topology["objects"]["countries"]["geometries"]:
        if g.get("type") not in ("Polygon", "MultiPolygon"):
            continue
        polygons = g["arcs"] if g["type"] == "MultiPolygon" else [g["arcs"]]
        countries[g["properties"]["name"]] = [[ring(r) for r in p] for p in polygons]
    return countries


def abroad_and_national(world, italy_rings, exterior_edges):
    """The land abroad inside the grid as shapely geometry, and the set of
    Italy's outer edges that are national borders."""
    from shapely.geometry import LineString, MultiLineString, Point, Polygon, box
    from shapely.ops import unary_union
    from shapely.prepared import prep

    grid = box(WEST / UNITS, SOUTH / UNITS, EAST / UNITS, NORTH / UNITS)
    countries = decode_topojson(world)
    foreign_parts = []
    land_parts = []
    for name in sorted(countries):
        for rings in countries[name]:
            if len(rings[0]) < 4:
                continue
            shape = Polygon(rings[0]).buffer(0)
            if not shape.intersects(grid):
                continue
            land_parts.append(shape)
            if name != "Italy":
                foreign_parts.append(shape)
    italy = unary_union([Polygon([(x / UNITS, y / UNITS) for x, y in rings[0]],
                                 [[(x / UNITS, y / UNITS) for x, y in r] for r in rings[1:]]).buffer(0)
                         for rings in italy_rings])
    # Italy's holes are the two states it surrounds, San Marino and the Vatican.
    holes = [Polygon(hole) for part in shapely_polygons(italy) for hole in part.interiors]
    foreign = unary_union(foreign_parts + holes).intersection(grid)
    land = unary_union(land_parts)
    coastline = land.boundary
    near_foreign = prep(foreign.buffer(NATIONAL_NEAR))
    near_coast = prep(coastline.buffer(COASTLINE_FAR))
    national = set()
    for (a, b) in exterior_edges:
        middle = Point((a[0] + b[0]) / 2 / UNITS, (a[1] + b[1]) / 2 / UNITS)
        if near_foreign.contains(middle) and not near_coast.contains(middle):
            national.add((a, b))
    band = MultiLineString([((a[0] / UNITS, a[1] / UNITS), (b[0] / UNITS, b[1] / UNITS))
                            for a, b in sorted(national)]).buffer(BAND)
    band = band.intersection(land.buffer(COASTLINE_FAR))
    abroad = unary_union([foreign, band]).intersection(grid).difference(italy)
    return abroad, national


def shapely_polygons(geometry):
    if geometry.is_empty:
        return []
    return list(geometry.geoms) if hasattr(geometry, "geoms") else [geometry]


# ---- Simplification ------------------------------------------------------

def simplify(points, tolerance):
    if tolerance == 0 or len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        i, j = stack.pop()
        (x1, y1), (x2, y2) = points[i], points[j]
        length = math.hypot(x2 - x1, y2 - y1)
        worst, where = -1.0, -1
        for k in range(i + 1, j):
            x, y = points[k]
            d = (abs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / length if length
                 else math.hypot(x - x1, y - y1))
            if d > worst:
                worst, where = d, k
        if where >= 0 and worst > tolerance:
            keep[where] = True
            stack.append((i, where))
            stack.append((where, j))
    return [p for p, k in zip(points, keep) if k]


# ---- Reference points ----------------------------------------------------

def side(a, b, q2):
    """Sign of the turn a->b->q, q in half units (doubled coordinates), with
    q moved by (epsilon, delta), delta much smaller than epsilon... as the
    reader does: an exact tie goes by the edge's direction."""
    ax, ay, bx, by = a[0] * 2, a[1] * 2, b[0] * 2, b[1] * 2
    o = (bx - ax) * (q2[1] - ay) - (by - ay) * (q2[0] - ax)
    if o != 0:
        return 1 if o > 0 else -1
    if bx != ax:
        return 1 if bx > ax else -1
    return 1 if ay > by else -1


def reference_regions(arcs, abroad_region, side_length, columns, rows):
    """For every tile, the regions at its reference point, half a unit east
    and north of its south-west corner: the Italian region (0: none) and
    whether it is abroad. A vertical ray from the point down to the south
    edge of the grid counts the crossings of each region's edges."""
    crossings = [[] for _ in range(columns)]
    for points, left, right, _ in arcs:
        for a, b in zip(points, points[1:]):
            west, east = (a, b) if a[0] < b[0] else (b, a)
            if west[0] == east[0]:
                continue
            first = -(-(west[0] - WEST) // side_length)
            last = (east[0] - 1 - WEST) // side_length
            for c in range(max(first, 0), min(last, columns - 1) + 1):
                x = WEST + c * side_length
                if not (west[0] <= x < east[0]):
                    continue
                y = west[1] + (east[1] - west[1]) * (x + 0.5 - west[0]) / (east[0] - west[0])
                crossings[c].append((y, west, east, left, right))
    result = [None] * (columns * rows)
    for c in range(columns):
        column = sorted(crossings[c], key=lambda t: t[0])
        odd = {}
        i = 0
        x2 = (WEST + c * side_length) * 2 + 1
        for r in range(rows):
            y_ref = SOUTH + r * side_length + 0.5
            while i < len(column) and column[i][0] < y_ref - 1:
                for region in column[i][3:5]:
                    odd[region] = not odd.get(region, False)
                i += 1
            local = dict(odd)
            y2 = (SOUTH + r * side_length) * 2 + 1
            j = i
            while j < len(column) and column[j][0] <= y_ref + 1:
                _, west, east, left, right = column[j]
                if side(west, east, (x2, y2)) > 0:
                    for region in (left, right):
                        local[region] = not local.get(region, False)
                j += 1
            italian = [region for region, on in local.items() if on and region not in (0, abroad_region)]
            if len(italian) > 1:
                raise SystemExit(f"make_areas: tile {c},{r}: the reference point lies in {italian}")
            result[r * columns + c] = (italian[0] if italian else 0, 1 if local.get(abroad_region) else 0)
    return result


# ---- Writing ---------------------------------------------------------------

def leb128(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def zigzag(value):
    return leb128((value << 1) if value >= 0 else ((-value << 1) - 1))


def tile_range(low, high, origin, side_length, count):
    """The tiles whose closed span meets [low, high]."""
    first = -(-(low - origin) // side_length) - 1
    last = (high - origin) // side_length
    return max(first, 0), min(last, count - 1)


def make_tiles(arcs, side_length, columns, rows, references):
    pieces = [[] for _ in range(columns * rows)]
    for points, left, right, kind in arcs:
        runs = {}
        for i, (a, b) in enumerate(zip(points, points[1:])):
            c0, c1 = tile_range(min(a[0], b[0]), max(a[0], b[0]), WEST, side_length, columns)
            r0, r1 = tile_range(min(a[1], b[1]), max(a[1], b[1]), SOUTH, side_length, rows)
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    tile = r * columns + c
                    run = runs.get(tile)
                    if run and run[-1][1] == i:
                        run[-1][1] = i + 1
                    else:
                        runs.setdefault(tile, []).append([i, i + 1])
        for tile, spans in runs.items():
            for first, last in spans:
                pieces[tile].append((left, right, kind, points[first:last + 1]))
    blocks = []
    vertex_count = 0
    piece_count = 0
    for tile in range(columns * rows):
        c, r = tile % columns, tile // columns
        ox, oy = WEST + c * side_length, SOUTH + r * side_length
        italian, abroad = references[tile] if references else (0, 0)
        out = bytearray(leb128(italian) + bytes([abroad]) + leb128(len(pieces[tile])))
        for left, right, kind, points in pieces[tile]:
            out += leb128(left) + leb128(right) + bytes([kind]) + leb128(len(points))
            out += zigzag(points[0][0] - ox) + zigzag(points[0][1] - oy)
            for (x1, y1), (x2, y2) in zip(points, points[1:]):
                out += zigzag(x2 - x1) + zigzag(y2 - y1)
            vertex_count += len(points)
            piece_count += 1
        blocks.append(bytes(out))
    return blocks, vertex_count, piece_count


def write_file(path, comuni, provinces, regions, levels):
    strings = bytearray()

    def text(value):
        data = value.encode("utf-8")
        offset = len(strings)
        strings.extend(data)
        return offset, len(data)

    tables = bytearray()
    for row, province in comuni:
        offset, length = text(row["name"])
        tables += struct.pack("<IIHH", int(row["istat"]), offset, length, province)
    for code, name, region in provinces:
        offset, length = text(name)
        tables += struct.pack("<2sHIH", code.encode("ascii"), region, offset, length)
    for name in regions:
        offset, length = text(name)
        tables += struct.pack("<IH", offset, length)

    tables_at = HEADER_SIZE + LEVEL_RECORD_SIZE * len(levels)
    strings_at = tables_at + len(tables)
    at = strings_at + len(strings)
    records = bytearray()
    payload = bytearray()
    for side_length, tolerance, columns, rows, blocks, vertices, pieces in levels:
        directory_at = at
        at += 12 * columns * rows
        directory = bytearray()
        for block in blocks:
            directory += struct.pack("<III", at, len(block), zlib.crc32(block))
            at += len(block)
        records += struct.pack("<iiIHHHHIIII4x", WEST, SOUTH, side_length, columns, rows, tolerance,
                               1 if tolerance == 0 else 0, directory_at, zlib.crc32(directory), vertices, pieces)
        payload += directory + b"".join(blocks)
    size = at
    header = bytearray(MAGIC + struct.pack("<HHIIHHIIIIII", VERSION, len(levels), size, len(comuni), len(provinces),
                                           len(regions), tables_at, len(tables), zlib.crc32(tables), strings_at,
                                           len(strings), zlib.crc32(strings)))
    header += struct.pack("<I", HEADER_SIZE)
    header += struct.pack("<I", zlib.crc32(bytes(header) + bytes(records)))
    header += bytes(HEADER_SIZE - len(header))
    data = bytes(header) + bytes(records) + bytes(tables) + bytes(strings) + bytes(payload)
    assert len(data) == size
    with open(path, "wb") as stream:
        stream.write(data)
    return size


# ---- The whole -------------------------------------------------------------

def build(args):
    features = read_sources(args.limits, args.predecessors)
    comuni = read_comuni(args.comuni)
    if args.province:
        # A small file for tests and fuzzing: one province's comuni alone.
        comuni = [row for row in comuni if row["province"] == args.province]
        kept = {code for row in comuni for code in row["polygons"].split()}
        features = {code: g for code, g in features.items() if code in kept}
    region_names = sorted({row["region"] for row in comuni})
    province_rows = sorted({(row["province"], row["province_name"], row["region"]) for row in comuni})
    province_index = {code: i for i, (code, _, _) in enumerate(province_rows)}
    provinces = [(code, name, region_names.index(region)) for code, name, region in province_rows]
    abroad_region = len(comuni) + 1

    owner = {}
    for index, row in enumerate(comuni, start=1):
        for code in row["polygons"].split():
            if code not in features:
                raise SystemExit(f"make_areas: {row['name']} ({row['istat']}): no polygon {code} in the sources")
            if code in owner:
                raise SystemExit(f"make_areas: polygon {code} is listed by two comuni")
            owner[code] = index
    used = {code for code in features if code in owner}
    unused = sorted(set(features) - used)
    if unused:
        raise SystemExit(f"make_areas: polygons of no comune in comuni.csv: {' '.join(unused)}")
    log(f"{len(comuni)} comuni from {len(used)} polygons; worst vertex moved by rounding: "
        f"{worst_vertex_error_m(features):.2f} m")

    edges = {}
    italy_rings = []
    for code in sorted(features):
        for polygon in polygons_of(features[code]):
            rings = [quantize_ring(r) for r in polygon]
            add_polygon(edges, rings, owner[code])
            if len(rings[0]) >= 3:
                italy_rings.append([rings[0]] + [r for r in rings[1:] if len(r) >= 3])
    resolved, faults = resolve_edges(edges)
    if faults:
        raise SystemExit(f"make_areas: {faults} edges with inconsistent sides")
    exterior = sorted(key for key, (l, r) in resolved.items() if l == 0 or r == 0)
    abroad, national = abroad_and_national(args.world, italy_rings, exterior)
    log(f"{len(resolved)} edges, {len(exterior)} on Italy's outline, {len(national)} of them national borders")

    province_of = [None] + [province_index[row["province"]] for row in comuni]
    attributes = {}
    for key, (left, right) in resolved.items():
        if left and right:
            kind = KIND_COMUNE if province_of[left] == province_of[right] else KIND_PROVINCE
        else:
            kind = KIND_NATIONAL if key in national else KIND_COAST
        attributes[key] = (left, right, kind)
    arcs = build_arcs(attributes)

    abroad_edges = {}
    for shape in shapely_polygons(abroad):
        if shape.area < 1e-9:
            continue
        rings = [quantize_ring(shape.exterior.coords)] + [quantize_ring(i.coords) for i in shape.interiors]
        add_polygon(abroad_edges, rings, abroad_region)
    abroad_resolved, faults = resolve_edges(abroad_edges)
    if faults:
        raise SystemExit(f"make_areas: {faults} edges abroad with inconsistent sides")
    arcs += build_arcs({k: (l, r, KIND_ABROAD) for k, (l, r) in abroad_resolved.items()})
    log(f"{len(arcs)} arcs, {sum(len(p) - 1 for p, *_ in arcs)} edges "
        f"({len(abroad_resolved)} of the land abroad)")

    levels = []
    for side_length, tolerance, kinds in LEVELS:
        columns = (EAST - WEST) // side_length
        rows = (NORTH - SOUTH) // side_length
        if kinds is None:
            chosen = arcs
            references = reference_regions(arcs, abroad_region, side_length, columns, rows)
        else:
            chosen = [(simplify(p, tolerance), l, r, k) for p, l, r, k in arcs if k in kinds]
            references = None
        blocks, vertices, pieces = make_tiles(chosen, side_length, columns, rows, references)
        levels.append((side_length, tolerance, columns, rows, blocks, vertices, pieces))
        log(f"level of {side_length}-unit tiles: {columns} x {rows} tiles, {pieces} pieces, {vertices} vertices, "
            f"{sum(len(b) for b in blocks)} bytes, largest tile {max(len(b) for b in blocks)} bytes")
    size = write_file(args.out, [(row, province_of[i]) for i, row in enumerate(comuni, start=1)],
                      provinces, region_names, levels)
    log(f"wrote {args.out}: {size} bytes")
    return features, comuni, abroad


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--limits", required=True)
    parser.add_argument("--predecessors", required=True)
    parser.add_argument("--comuni", required=True)
    parser.add_argument("--world", required=True, help="countries-10m.json of world-atlas 2.0.2")
    parser.add_argument("--out", required=True)
    parser.add_argument("--province", help="only the comuni of this province (small files for tests)")
    parser.add_argument("--grid", help="west,south,east,north of the grid in degrees (default: all of Italy)")
    args = parser.parse_args()
    if args.grid:
        global WEST, SOUTH, EAST, NORTH
        WEST, SOUTH, EAST, NORTH = (int(round(float(v) * UNITS)) for v in args.grid.split(","))
    build(args)


if __name__ == "__main__":
    main()
