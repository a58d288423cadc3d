"""Where each comune is seated, and the check every seat must pass.

GeoNames gives the candidates: the places whose admin3 is the code of the
comune (of its most populous part, for a comune born of a merger). The
seat is the first of them by: seat feature (PPLC, PPLA, PPLA2, PPLA3);
named like the comune; higher administrative rank; larger population;
lower GeoNames id.

The check: a seat lies inside its comune's polygons and within
SEAT_RADIUS_KM of the most populous GeoNames place of the comune's own
name inside them, where there is one. Every comune that fails it has a
row in data/seats.csv that decides it: `moved` (the row's point is the
seat), `kept` (GeoNames' seat stays, and why) or `outside` (the seat stays
though it lies outside the polygon, and why).
"""

import collections

import names
from geometry import km_between
from sources import fail, read_table

SEAT_FEATURES = ("PPLC", "PPLA", "PPLA2", "PPLA3")
SEAT_RADIUS_KM = 1.5
DECISIONS = ("moved", "kept", "outside")


def place_keys(place):
    keys = {names.match_key(place["name"]), names.match_key(place["ascii"])}
    keys |= {names.match_key(a) for a in place["alternates"]}
    keys.discard("")
    return keys


def comune_keys(comune):
    keys = {names.match_key(comune["italian"]), names.match_key(comune["other"])}
    keys.discard("")
    return keys


def choose_seat(keys, candidates):
    def rank(place):
        feature = place["feature"]
        return (
            0 if feature in SEAT_FEATURES else 1,
            0 if place_keys(place) & keys else 1,
            SEAT_FEATURES.index(feature) if feature in SEAT_FEATURES else len(SEAT_FEATURES),
            -place["population"],
            place["id"],
        )

    return min(candidates, key=rank)


def places_by_code(places):
    by_code = collections.defaultdict(list)
    for p in places:
        by_code[p["admin3"]].append(p)
    return by_code


def geonames_seat(code, keys, by_code):
    candidates = by_code.get(code)
    return choose_seat(keys, candidates) if candidates else None


def read_decisions(path):
    decisions = {}
    for number, row in enumerate(read_table(path), start=2):
        if row["decision"] not in DECISIONS:
            fail("%s line %d: decision %r is not one of %s" % (path, number, row["decision"], ", ".join(DECISIONS)))
        if not row["source"] or not row["reason"]:
            fail("%s line %d: a decision needs its reason and source" % (path, number))
        if row["istat"] in decisions:
            fail("%s line %d: %s decided twice" % (path, number, row["istat"]))
        row["line"] = number
        decisions[row["istat"]] = row
    return decisions


def place_the_seats(comuni, old, by_code, decisions):
    """Gives every comune (and every abolished part) its seat: a GeoNames
    place, or the point of its data/seats.csv row."""
    for c in comuni:
        decision = decisions.get(c["code"])
        seat = geonames_seat(c["seat_part"], comune_keys(c), by_code)
        c["geonames_seat"] = seat
        if decision:
            c["lat"], c["lon"] = decision["lat"], decision["lon"]
            c["seat_source"] = "seats:%d" % (decision["line"] - 1)
        elif seat is None:
            fail("no GeoNames place for %s %s: decide its seat in seats.csv" % (c["code"], c["name"]))
        else:
            c["lat"], c["lon"] = seat["lat"], seat["lon"]
            c["seat_source"] = "geonames:%d" % seat["id"]
        c["part_seats"] = {}
        for part in c["abolished"]:
            keys = {names.match_key(old[part]["name"]), names.match_key(old[part]["other"])} - {""}
            place = geonames_seat(part, keys, by_code)
            if place is None:
                fail("no GeoNames place for %s, part of %s" % (part, c["name"]))
            c["part_seats"][part] = place


def check_seats(comuni, areas_of, places, decisions):
    """The comuni whose seat fails the check, each with why; and the rows
    of seats.csv that decide a comune that passes it."""
    inside = collections.defaultdict(list)
    for p in places:
        inside[p["admin3"]].append(p)
    failures = {}
    for c in comuni:
        area = areas_of[c["code"]]
        lat, lon = float(c["lat"]), float(c["lon"])
        reasons = []
        outside_km = area.km_outside(lat, lon)
        if outside_km > 0:
            reasons.append("%.2f km outside its polygon" % outside_km)
        keys = comune_keys(c)
        namesakes = [p for p in places_near(c, places) if place_keys(p) & keys
                     and area.contains(float(p["lat"]), float(p["lon"]))]
        if namesakes:
            best = min(namesakes, key=lambda p: (-p["population"], p["id"]))
            d = km_between(lat, lon, float(best["lat"]), float(best["lon"]))
            if d > SEAT_RADIUS_KM:
                reasons.append("%.1f km from %s (geonames:%d, %d inhabitants)" %
                               (d, best["name"], best["id"], best["population"]))
        if reasons:
            failures[c["code"]] = (c, reasons, outside_km)
    for code, (c, reasons, outside_km) in sorted(failures.items()):
        decision = decisions.get(code)
        if decision is None:
            continue
        if decision["decision"] == "outside" and outside_km == 0:
            fail("seats.csv line %d: %s is inside its polygon" % (decision["line"], c["name"]))
        if decision["decision"] == "moved" and outside_km > 0:
            fail("seats.csv line %d: the seat of %s is outside its polygon" % (decision["line"], c["name"]))
    undecided = {code: f for code, f in failures.items() if code not in decisions}
    return failures, undecided


PLACE_GRID = {}


def places_near(comune, places):
    """GeoNames places within a degree of the seat (the grid is built once)."""
    if not PLACE_GRID:
        for p in places:
            PLACE_GRID.setdefault((int(float(p["lat"])), int(float(p["lon"]))), []).append(p)
    lat, lon = int(float(comune["lat"])), int(float(comune["lon"]))
    return [p for i in (-1, 0, 1) for j in (-1, 0, 1) for p in PLACE_GRID.get((lat + i, lon + j), [])]
