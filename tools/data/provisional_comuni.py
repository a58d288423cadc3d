#!/usr/bin/env python3
"""Writes a provisional data/comuni.csv from the boundaries' own properties,
until the table of the comuni of today lands from the data preparation.

  provisional_comuni.py --limits comuni-limits-2023.tar.xz \
      --predecessors predecessors-2022.geojson --entries data/entries.csv \
      --out data/comuni.csv

One row per comune of today: every polygon of the June 2023 limits is its
own comune, except the comuni merged since then (MERGERS), whose row lists
the polygons of their predecessors; the two comuni the June 2023 limits lack
are made of the polygons of predecessors-2022.geojson. Population and seat
come from entries.csv (the ISTAT list of 2020 with its GeoNames seats): a
merged comune sums its predecessors' population and is seated in the most
populous one; a comune the list lacks (Misiliscemi, made in 2021) has an
empty population and its seat at a point inside its polygon.
"""

import argparse
import csv
import io
import json
import sys
import tarfile

# istat code of today, official name, the source polygons it is made of.
MERGERS = (
    ("005122", "Moransengo-Tonengo", ("005079", "005110")),
    ("012144", "Bardello con Malgesso e Bregano", ("012009", "012018", "012095")),
    ("013256", "Uggiate con Ronago", ("013228", "013199")),
    ("024128", "Sovizzo", ("024103", "024044")),
    ("025075", "Setteville", ("025002", "025070")),
    ("028108", "Santa Caterina d'Este", ("028022", "028098")),
)
# Codes of the ISTAT list of 2020 that changed since (moved to Rimini in 2021).
OLD_CODES = {"099030": "041033", "099031": "041060"}

COLUMNS = ("istat", "name", "cadastral", "province", "province_name", "region", "population",
           "latitude", "longitude", "polygons")


def read_features(limits, predecessors):
    features = {}
    with tarfile.open(limits) as tar:
        for member in sorted(tar.getmembers(), key=lambda m: m.name):
            if member.isfile() and member.name.endswith(".geojson"):
                for f in json.load(tar.extractfile(member))["features"]:
                    features[f["properties"]["com_istat_code"]] = f
    with open(predecessors, encoding="utf-8") as stream:
        for f in json.load(stream)["features"]:
            features[f["properties"]["com_istat_code"]] = f
    return features


def read_seats(entries):
    seats = {}
    with open(entries, encoding="utf-8", newline="") as stream:
        for row in csv.DictReader(stream):
            if row["kind"] not in ("1", "2"):
                continue
            for part in row["source"].split():
                if part.startswith("istat:"):
                    seats[part[6:]] = (int(row["value"]), row["latitude"], row["longitude"])
    return seats


def inner_point(feature):
    """A vertex-free point inside the first polygon: the middle of the widest
    run of the horizontal line through the polygon's middle latitude."""
    geometry = feature["geometry"]
    rings = geometry["coordinates"][0] if geometry["type"] == "MultiPolygon" else geometry["coordinates"]
    ys = [y for _, y in rings[0]]
    y = (min(ys) + max(ys)) / 2
    xs = []
    for ring in rings:
        for (x1, y1), (x2, y2) in zip(ring, ring[1:]):
            if (y1 > y) != (y2 > y):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
    xs.sort()
    runs = [(xs[i + 1] - xs[i], (xs[i] + xs[i + 1]) / 2) for i in range(0, len(xs) - 1, 2)]
    return y, max(runs)[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--limits", required=True)
    parser.add_argument("--predecessors", required=True)
    parser.add_argument("--entries", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    features = read_features(args.limits, args.predecessors)
    seats = read_seats(args.entries)
    merged = {code for _, _, parts in MERGERS for code in parts}
    rows = []
    for code, feature in features.items():
        if code not in merged:
            rows.append((code, feature["properties"]["name"], (code,)))
    rows += MERGERS
    out = []
    for code, name, parts in sorted(rows):
        first = features[parts[0]]["properties"]
        known = [seats[OLD_CODES.get(p, p)] for p in parts if OLD_CODES.get(p, p) in seats]
        if known:
            population = sum(k[0] for k in known)
            _, latitude, longitude = max(known, key=lambda k: k[0])
        else:
            population = ""
            lat, lon = inner_point(features[parts[0]])
            latitude, longitude = f"{lat:.5f}", f"{lon:.5f}"
            print(f"provisional_comuni: {name} ({code}) has no seat in entries.csv; a point inside it", file=sys.stderr)
        cadastral = first["com_catasto_code"] if len(parts) == 1 else ""
        out.append((code, name, cadastral, first["prov_acr"], first["prov_name"], first["reg_name"], population,
                    latitude, longitude, " ".join(parts)))
    buffer = io.StringIO()
    writer = csv.writer(buffer, lineterminator="\n")
    writer.writerow(COLUMNS)
    writer.writerows(out)
    with open(args.out, "w", encoding="utf-8", newline="") as stream:
        stream.write(buffer.getvalue())
    print(f"provisional_comuni: {len(out)} comuni", file=sys.stderr)


if __name__ == "__main__":
    main()
