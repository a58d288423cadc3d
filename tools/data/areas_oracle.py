#!/usr/bin/python3
"""The brute force the area reader's tests compare with: point in polygon
and areas over the source polygons themselves (not the area file), written
as fixtures the C++ tests read. Regeneration time only (python3-shapely).

  areas_oracle.py --limits ... --predecessors ... --comuni data/comuni.csv \
      --world countries-10m.json --out tests/geography/areas/fixtures

points.csv: 20,000 points drawn uniformly (seed 23) over Italy's box, each
with its answer (an ISTAT code, "abroad" or "sea") and whether it lies
within 10 m of a border (those the test does not hold the reader to).
cover.csv: for a table of cells, the exact share of each comune, province,
the sea and abroad, in percent of the cell, on the ellipsoid.
"""

import argparse
import math
import os
import random

import make_areas
from shapely.geometry import Point, Polygon, box
from shapely.ops import transform, unary_union
from shapely.strtree import STRtree

BOX = (6.62, 35.48, 18.53, 47.10)  # Italy's: west, south, east, north
NEAR_METRES = 10.0
CELLS = (
    # inland
    "JN61FV", "JN54", "JN63QA", "JN45OL", "JN70GV",
    # coastal
    "JN61", "JN70DU", "JN40", "JM77", "JN33XT", "JN52",
    # on the national border, San Marino, the Vatican, Campione d'Italia
    "JN33", "JN35", "JN45", "JN57", "JN65", "JN63", "JN63GW", "JN61FV", "JN45MX",
)

E = 0.0818191908426215


def q_of(latitude):
    s = math.sin(math.radians(latitude))
    es = E * s
    return (1 - E * E) * (s / (1 - es * es) - math.log((1 - es) / (1 + es)) / (2 * E))


def equal_area(x, y, z=None):
    return ([math.radians(v) for v in x], [q_of(v) for v in y]) if hasattr(x, "__iter__") else (
        math.radians(x), q_of(y))


def shapes(features, comuni):
    owner = {}
    for row in comuni:
        for code in row["polygons"].split():
            owner[code] = row["istat"]
    parts = []
    for code in sorted(features):
        for polygon in make_areas.polygons_of(features[code]):
            parts.append((Polygon(polygon[0], polygon[1:]).buffer(0), owner[code]))
    return parts


def locator_box(text):
    west, south, width, height = -180.0, -90.0, 20.0, 10.0
    pairs = [(ord("A"), 20.0, 10.0), (ord("0"), 2.0, 1.0), (ord("A"), 2.0 / 24, 1.0 / 24), (ord("0"), 2.0 / 240, 1.0 / 240)]
    for i in range(0, len(text), 2):
        first, width, height = pairs[i // 2]
        west += (ord(text[i]) - first) * width
        south += (ord(text[i + 1]) - first) * height
    return box(west, south, west + width, south + height)


def main():
    parser = argparse.ArgumentParser()
    for name in ("limits", "predecessors", "comuni", "world", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    features = make_areas.read_sources(args.limits, args.predecessors)
    comuni = make_areas.read_comuni(args.comuni)
    province = {row["istat"]: row["province"] for row in comuni}
    parts = shapes(features, comuni)
    italy_rings = []
    for code in sorted(features):
        for polygon in make_areas.polygons_of(features[code]):
            rings = [make_areas.quantize_ring(r) for r in polygon]
            if len(rings[0]) >= 3:
                italy_rings.append([rings[0]] + [r for r in rings[1:] if len(r) >= 3])
    edges = {}
    for code in sorted(features):
        for polygon in make_areas.polygons_of(features[code]):
            make_areas.add_polygon(edges, [make_areas.quantize_ring(r) for r in polygon], 1)
    resolved, _ = make_areas.resolve_edges(edges)
    exterior = sorted(k for k, (l, r) in resolved.items() if l == 0 or r == 0)
    abroad, _ = make_areas.abroad_and_national(args.world, italy_rings, exterior)
    geometries = [p for p, _ in parts] + [abroad]
    answers = [c for _, c in parts] + ["abroad"]
    tree = STRtree(geometries)
    index_of = {id(g): i for i, g in enumerate(geometries)}
    os.makedirs(args.out, exist_ok=True)

    rng = random.Random(23)
    with open(os.path.join(args.out, "points.csv"), "w", encoding="utf-8") as out:
        out.write("latitude,longitude,answer,near_border\n")
        near_count = 0
        for _ in range(20000):
            lat = round(rng.uniform(BOX[1], BOX[3]), 6)
            lon = round(rng.uniform(BOX[0], BOX[2]), 6)
            point = Point(lon, lat)
            answer = "sea"
            reach = NEAR_METRES / (111320 * math.cos(math.radians(lat)))
            near = False
            for g in tree.query(point.buffer(reach * 2)):
                i = index_of[id(g)]
                if g.contains(point) and (answer == "sea" or answers[i] != "abroad"):
                    answer = answers[i]
                if g.boundary.distance(point) < reach:
                    near = True
            near_count += near
            out.write(f"{lat:.6f},{lon:.6f},{answer},{1 if near else 0}\n")
    print(f"areas_oracle: {near_count} of 20000 points within {NEAR_METRES:.0f} m of a border")

    with open(os.path.join(args.out, "cover.csv"), "w", encoding="utf-8") as out:
        out.write("cell,item,percent\n")
        for cell in CELLS:
            frame = locator_box(cell)
            projected = transform(equal_area, frame)
            whole = projected.area
            shares = {}
            for g in tree.query(frame):
                i = index_of[id(g)]
                piece = g.intersection(frame)
                if piece.is_empty:
                    continue
                area = transform(equal_area, piece).area
                if area > 0:
                    shares[answers[i]] = shares.get(answers[i], 0.0) + area
            provinces = {}
            for code, area in shares.items():
                if code != "abroad":
                    provinces[province[code]] = provinces.get(province[code], 0.0) + area
            sea = whole - sum(shares.values())
            rows = [(k, v) for k, v in sorted(shares.items())] + [("province:" + k, v) for k, v in sorted(provinces.items())]
            rows.append(("sea", max(sea, 0.0)))
            for item, area in rows:
                out.write(f"{cell},{item},{area / whole * 100:.5f}\n")
    print(f"areas_oracle: {len(CELLS)} cells")


if __name__ == "__main__":
    main()
