#!/usr/bin/python3
"""The anchor of --near -: the same question answered by a k-d tree.

Reads the candidates (the answer rows of every entry, as --list --csv
writes them) from the file named first, then one locator a line on
standard input, and writes one CSV row a line: the locator, the nearest
town (kinds 1, 2 and 3) by great-circle distance, its locator, latitude and
longitude, the distance in km and the bearing from the locator's centre.
The tree is SciPy's cKDTree (Debian python3-scipy) over places on the unit
sphere; lines are read and answered in blocks, as numpy likes them.
"""
import csv
import math
import sys

import numpy
from scipy.spatial import cKDTree

EARTH_KM = 6371.0
BLOCK = 65536


def centre(locator):
    """The centre of a locator of 4, 6, 8 or 10 characters, in degrees, or None."""
    text = locator.strip().upper()
    if len(text) not in (4, 6, 8, 10):
        return None
    lon, lat = -180.0, -90.0
    size_lon, size_lat = 20.0, 10.0
    try:
        for pair in range(len(text) // 2):
            a, b = text[2 * pair], text[2 * pair + 1]
            if pair == 0:
                x, y = ord(a) - 65, ord(b) - 65
                if not (0 <= x < 18 and 0 <= y < 18):
                    return None
            elif pair % 2 == 1:
                x, y = int(a), int(b)
                size_lon, size_lat = size_lon / 10, size_lat / 10
            else:
                x, y = ord(a) - 65, ord(b) - 65
                if not (0 <= x < 24 and 0 <= y < 24):
                    return None
                size_lon, size_lat = size_lon / 24, size_lat / 24
            lon += x * size_lon
            lat += y * size_lat
    except ValueError:
        return None
    return lat + size_lat / 2, lon + size_lon / 2


def unit(lat, lon):
    lat, lon = numpy.radians(lat), numpy.radians(lon)
    return numpy.stack([numpy.cos(lat) * numpy.cos(lon), numpy.cos(lat) * numpy.sin(lon), numpy.sin(lat)], axis=-1)


def main():
    rows = [row for row in csv.DictReader(open(sys.argv[1], encoding="utf-8")) if row["kind"] in ("1", "2", "3")]
    lats = numpy.array([float(r["latitude"]) for r in rows])
    lons = numpy.array([float(r["longitude"]) for r in rows])
    tree = cKDTree(unit(lats, lons))
    out = sys.stdout
    out.write("input,name,locator,latitude,longitude,distanceKm,bearingDegrees\n")
    lines = sys.stdin.read().splitlines()
    for start in range(0, len(lines), BLOCK):
        block = lines[start:start + BLOCK]
        centres = [centre(line) for line in block]
        good = [i for i, c in enumerate(centres) if c is not None]
        lat1 = numpy.array([centres[i][0] for i in good])
        lon1 = numpy.array([centres[i][1] for i in good])
        _, nearest = tree.query(unit(lat1, lon1))
        lat2, lon2 = lats[nearest], lons[nearest]
        p1, p2 = numpy.radians(lat1), numpy.radians(lat2)
        dl = numpy.radians(lon2 - lon1)
        a = numpy.sin((p2 - p1) / 2) ** 2 + numpy.cos(p1) * numpy.cos(p2) * numpy.sin(dl / 2) ** 2
        km = 2 * EARTH_KM * numpy.arctan2(numpy.sqrt(a), numpy.sqrt(1 - a))
        bearing = (numpy.degrees(numpy.arctan2(numpy.sin(dl) * numpy.cos(p2),
                                               numpy.cos(p1) * numpy.sin(p2) -
                                               numpy.sin(p1) * numpy.cos(p2) * numpy.cos(dl))) + 360) % 360
        answers = {}
        for k, i in enumerate(good):
            r = rows[nearest[k]]
            answers[i] = "%s,%s,%s,%s,%s,%.3f,%.1f\n" % (block[i], r["name"], r["locator"], r["latitude"],
                                                        r["longitude"], km[k], bearing[k])
        out.write("".join(answers.get(i, block[i] + ",,,,,,\n") for i in range(len(block))))


main()
