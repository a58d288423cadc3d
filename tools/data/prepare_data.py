#!/usr/bin/env python3
"""Builds data/entries.csv, the plain table that bruvex_data_writer turns
into the two scrambled data files.

Inputs (see data/README.md for where they come from):
  --istat       the ISTAT list of comuni, istat20200101.csv (Windows-1252, ';')
  --geonames    the GeoNames cities500 dump, cities500.txt (UTF-8, tab)
  --features    data/features.csv (lakes, islands, peaks, passes)
  --localities  data/localities.csv (places cities500 lacks)
  --seats       data/seats.csv (seats GeoNames puts at a hamlet)
Output:
  --out         data/entries.csv (UTF-8)

The output depends only on the inputs: rows are written in a fixed order,
so running the script again on the same files gives the same bytes. The
counts after each step are printed (data/README.md records them).
"""

import argparse
import collections
import csv
import math
import sys

import names

# Towns are kind 2; the comuni of the province of Bolzano with a German name
# are kind 1 (Italian name, entry set 0) and kind 9 (German name, set 1).
KIND_ITALIAN_NAME = 1
KIND_TOWN = 2
KIND_LOCALITY = 6
KIND_GERMAN_NAME = 9
TOWN_KINDS = (KIND_ITALIAN_NAME, KIND_TOWN, KIND_GERMAN_NAME)
BOLZANO_SIGLA = "BZ"

# The province codes of the program's table, in the order of their numbers
# 1..103 (the ISTAT codes of 1995-2005).
PROVINCE_CODES = (
    "TO VC NO CN AT AL AO IM SV GE SP VA CO SO MI BG BS PV CR MN BZ TN VR VI BL TV VE PD RO UD "
    "GO TS PC PR RE MO BO FE RA FO PS AN MC AP MS LU PT FI LI PI AR SI GR PG TR VT RI RM LT FR "
    "CE BN NA AV SA AQ TE PE CH CB FG BA TA BR LE PZ MT CS CZ RC TP PA ME AG CL EN CT RG SR SS "
    "NU CA PN IS OR BI LC LO RN PO KR VV VB").split()
PROVINCE_NUMBER = {code: number for number, code in enumerate(PROVINCE_CODES, start=1)}
# Two provinces of the table have changed their code since.
CODE_ALIASES = {"FC": "FO", "PU": "PS"}

SEAT_FEATURES = ("PPLC", "PPLA", "PPLA2", "PPLA3")
# Abandoned, historical and destroyed places are not localities.
NOT_LOCALITY_FEATURES = {"PPLQ", "PPLH", "PPLW"}

# GeoNames names that name no place: parts of a town, roads, facilities.
GENERIC_NAMES = {
    "STAZIONE", "SCALO", "SCALO FERROVIARIO", "ZONA INDUSTRIALE", "CENTRO URBANO",
    "AREA PRODUTTIVA", "ZONA 179", "ZONA P.E.E.P.", "VILLAGGIO RESIDENZIALE",
}
GENERIC_PREFIXES = ("VIA ",)
NEAR_DUPLICATE_KM = 1.0

# GeoNames names that are plainly mistyped, by GeoNames id.
CORRECTED_PLACE_NAMES = {
    11185904: "San Martino Sinistra",  # a sestiere of Burano, typed "Sinistrac"
}
# Names of the ISTAT list whose letter Windows-1252 lacks and is written '?'.
CORRECTED_OTHER_NAMES = {
    "Sovodnje ob So?i": "Sovodnje ob Soči",
}


def fail(message):
    sys.stderr.write("prepare_data: " + message + "\n")
    sys.exit(1)


SHORTENED = []


def stored_name(text, origin):
    try:
        full = names.program_name(text)
    except names.NameRuleError as error:
        fail("%s: %s" % (origin, error))
    short = names.shorten(full)
    if short != full:
        SHORTENED.append("shortened %s: %s -> %s" % (origin, full, short))
    return short


def km_between(lat1, lon1, lat2, lon2):
    phi1, phi2 = math.radians(lat1), math.radians(lat2)
    dphi, dlambda = phi2 - phi1, math.radians(lon2 - lon1)
    h = math.sin(dphi / 2) ** 2 + math.cos(phi1) * math.cos(phi2) * math.sin(dlambda / 2) ** 2
    return 2 * 6371.0 * math.asin(math.sqrt(h))


def distance_key(lat1, lon1, lat2, lon2):
    dx = (lon2 - lon1) * math.cos(math.radians((lat1 + lat2) / 2))
    dy = lat2 - lat1
    return dx * dx + dy * dy


# ---- ISTAT ------------------------------------------------------------------

def read_istat(path):
    with open(path, encoding="cp1252", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    header = [" ".join(h.split()) for h in rows[0]]

    def column(title):
        for i, h in enumerate(header):
            if h.startswith(title):
                return i
        fail("%s: no column %r" % (path, title))

    cols = {
        "name": column("Denominazione in italiano"),
        "other": column("Denominazione altra lingua"),
        "sigla": column("Sigla automobilistica"),
        "code": column("Codice Comune formato alfanumerico"),
        "code110": column("Codice Comune numerico con 110 province"),
        "code107": column("Codice Comune numerico con 107 province"),
        "code103": column("Codice Comune numerico con 103 province"),
        "population": column("Popolazione legale 2011"),
    }
    comuni = []
    for line_number, row in enumerate(rows[1:], start=2):
        if not any(cell.strip() for cell in row):
            continue
        c = {key: row[i].strip() for key, i in cols.items()}
        c["other"] = CORRECTED_OTHER_NAMES.get(c["other"], c["other"])
        if "?" in c["name"] + c["other"]:
            fail("%s line %d: a letter of %r is lost" % (path, line_number, c["name"] + "/" + c["other"]))
        c["population"] = int(c["population"].replace(".", ""))
        c["province"] = current_province(c)
        if c["province"] is None:
            fail("%s line %d: no province of the table for %s" % (path, line_number, c["name"]))
        comuni.append(c)
    return comuni


def current_province(comune):
    """The comune's province among the table's 103.

    Its current province where the table has its code; otherwise (the
    provinces born after 2005: Monza e Brianza, Fermo, Barletta-Andria-Trani,
    Sud Sardegna) the province it had in the most recent ISTAT coding whose
    province is one of the 103.
    """
    code = CODE_ALIASES.get(comune["sigla"], comune["sigla"])
    if code in PROVINCE_NUMBER:
        return PROVINCE_NUMBER[code]
    for coding in ("code110", "code107", "code103"):
        number = int(comune[coding]) // 1000
        if 1 <= number <= len(PROVINCE_CODES):
            return number
    return None


# ---- GeoNames ----------------------------------------------------------------

def read_geonames(path):
    places = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) < 15 or cols[8] != "IT" or cols[6] != "P":
                continue
            place_id = int(cols[0])
            places.append({
                "id": place_id, "name": CORRECTED_PLACE_NAMES.get(place_id, cols[1]), "ascii": cols[2],
                "alternates": [a for a in cols[3].split(",") if a],
                "lat": cols[4], "lon": cols[5], "feature": cols[7],
                "sigla": cols[11], "admin3": cols[12],
                "population": int(cols[14] or 0),
            })
    return places


def place_keys(place):
    keys = {names.match_key(place["name"]), names.match_key(place["ascii"])}
    keys |= {names.match_key(a) for a in place["alternates"]}
    keys.discard("")
    return keys


def comune_keys(comune):
    keys = {names.match_key(comune["name"]), names.match_key(comune["other"])}
    keys.discard("")
    return keys


def choose_seat(comune, candidates):
    """The GeoNames place that stands for the comune's seat.

    Seat features before plain populated places; then a place named like the
    comune; then the higher administrative rank; then the larger population
    (a comune formed by a merger is seated in its largest former comune);
    then the lower GeoNames id, so that the choice never depends on order.
    """
    keys = comune_keys(comune)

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


def find_seats(comuni, places):
    by_code = collections.defaultdict(list)
    by_name = collections.defaultdict(list)
    for p in places:
        by_code[p["admin3"]].append(p)
        for k in place_keys(p):
            by_name[(k, p["sigla"])].append(p)
    seats = {}
    for c in comuni:
        candidates = by_code.get(c["code"])
        if not candidates:
            candidates = [p for k in comune_keys(c) for p in by_name.get((k, c["sigla"]), [])]
        if not candidates:
            fail("no GeoNames place for comune %s %s" % (c["code"], c["name"]))
        seats[c["code"]] = choose_seat(c, candidates)
    return seats


def read_seat_overrides(path):
    overrides = {}
    with open(path, encoding="utf-8", newline="") as f:
        for number, row in enumerate(csv.DictReader(f), start=1):
            overrides[row["istat"]] = (row["lat"], row["lon"], number)
    return overrides


def far_seats(comuni, places, seats, overrides, limit_km=3.0):
    """Comuni whose seat is not named like them and lies more than limit_km
    from every place of the comune that is: each one is a seat to look at."""
    by_code = collections.defaultdict(list)
    for p in places:
        by_code[p["admin3"]].append(p)
    found = []
    for c in comuni:
        if c["code"] in overrides:
            continue
        seat = seats[c["code"]]
        keys = comune_keys(c)
        if place_keys(seat) & keys:
            continue
        same = [p for p in by_code.get(c["code"], []) if place_keys(p) & keys]
        if not same:
            continue
        d, nearest = min((km_between(float(seat["lat"]), float(seat["lon"]), float(p["lat"]), float(p["lon"])), p["id"])
                         for p in same)
        if d > limit_km:
            found.append((c["code"], c["name"], seat["name"], d))
    return found


# ---- Entries -------------------------------------------------------------------

class Entry:
    __slots__ = ("kind", "name", "province", "lat", "lon", "value", "source", "source_name",
                 "comune", "population", "order")

    def __init__(self, kind, name, province, lat, lon, value, source, source_name, comune="", population=0):
        self.kind, self.name, self.province = kind, name, province
        self.lat, self.lon, self.value = lat, lon, value
        self.source, self.source_name = source, source_name
        self.comune = comune          # stored name of the comune it lies in (localities)
        self.population = population  # GeoNames population (localities)
        self.order = 0

    def position(self):
        return float(self.lat), float(self.lon)


class NearIndex:
    """Entries by loose key, to find spellings of one place close together."""

    def __init__(self):
        self.by_key = collections.defaultdict(list)

    def add(self, entry):
        self.by_key[names.loose_key(entry.name)].append(entry)

    def near(self, entry, limit_km):
        lat, lon = entry.position()
        for other in self.by_key.get(names.loose_key(entry.name), []):
            if km_between(lat, lon, *other.position()) <= limit_km:
                return other
        return None


def town_entries(comuni, seats, overrides):
    entries = []
    for c in comuni:
        seat = seats[c["code"]]
        lat, lon = seat["lat"], seat["lon"]
        source = "istat:%s geonames:%d" % (c["code"], seat["id"])
        if c["code"] in overrides:
            lat, lon, row = overrides[c["code"]]
            source = "istat:%s seats:%d" % (c["code"], row)
        origin = "istat:" + c["code"]
        italian = stored_name(c["name"], origin)
        german = stored_name(c["other"], origin) if c["sigla"] == BOLZANO_SIGLA and c["other"] else ""
        c["stored_name"] = italian
        if german and german != italian:
            entries.append(Entry(KIND_ITALIAN_NAME, italian, c["province"], lat, lon, c["population"], source, c["name"]))
            entries.append(Entry(KIND_GERMAN_NAME, german, c["province"], lat, lon, c["population"], source, c["other"]))
        else:
            entries.append(Entry(KIND_TOWN, italian, c["province"], lat, lon, c["population"], source, c["name"]))
        c["position"] = (lat, lon)
    return entries


def other_language_entries(comuni):
    """The names of comuni outside Bolzano in their other language (Slovene
    in Friuli-Venezia Giulia, Ladin in Trentino): localities at the seat."""
    entries = []
    for c in comuni:
        if not c["other"] or c["sigla"] == BOLZANO_SIGLA:
            continue
        name = stored_name(c["other"], "istat:" + c["code"])
        if name == c["stored_name"]:
            continue
        lat, lon = c["position"]
        entries.append(Entry(KIND_LOCALITY, name, c["province"], lat, lon, 0, "istat:%s other" % c["code"],
                             c["other"], comune=c["stored_name"]))
    return entries


def bilingual_copies(comuni):
    """Loose keys of "ITALIAN - GERMAN", the names of bilingual comuni as
    GeoNames repeats them (with umlauts spelt out: VERANO - VOERAN)."""
    copies = set()
    for c in comuni:
        if c["other"]:
            copies.add(names.umlaut_key("%s - %s" % (c["stored_name"], names.program_name(c["other"]))))
    return copies


def locality_entries(comuni, places, seats, index, counts):
    seat_ids = {p["id"] for p in seats.values()}
    comune_of_code = {c["code"]: c for c in comuni}
    copies = bilingual_copies(comuni)
    candidates = []
    for p in places:
        if p["id"] in seat_ids or p["feature"] in NOT_LOCALITY_FEATURES:
            continue
        comune = comune_of_code.get(p["admin3"]) or nearest_comune(float(p["lat"]), float(p["lon"]), comuni)
        name = stored_name(p["name"], "geonames:%d" % p["id"])
        candidates.append(Entry(KIND_LOCALITY, name, comune["province"], p["lat"], p["lon"], 0,
                                "geonames:%d" % p["id"], p["name"], comune=comune["stored_name"],
                                population=p["population"]))
    counts["localities in cities500"] = len(candidates)
    kept = []
    # The most populous spelling of a place is the one kept.
    for e in sorted(candidates, key=lambda e: (-e.population, int(e.source.split(":")[1]))):
        if e.name in GENERIC_NAMES or e.name.startswith(GENERIC_PREFIXES):
            counts["removed: generic name"] += 1
        elif " - " in e.name and names.umlaut_key(e.name) in copies:
            counts["removed: ITALIAN - GERMAN copy of a comune"] += 1
        elif index.near(e, NEAR_DUPLICATE_KM):
            counts["removed: another spelling within 1 km"] += 1
        elif e.name == e.comune:
            # The comune's namesake village where GeoNames seats it elsewhere:
            # the comune's entry stands for it.
            counts["removed: named like its own comune"] += 1
        else:
            index.add(e)
            kept.append(e)
    return sorted(kept, key=lambda e: int(e.source.split(":")[1]))


def nearest_comune(lat, lon, comuni):
    return min(comuni, key=lambda c: (distance_key(lat, lon, float(c["position"][0]), float(c["position"][1])),
                                      c["code"]))


def added_locality_entries(path, comuni, index, counts):
    by_name = {}
    for c in comuni:
        by_name.setdefault(c["name"], c)
    entries = []
    with open(path, encoding="utf-8", newline="") as f:
        for number, row in enumerate(csv.DictReader(f), start=1):
            origin = "%s row %d" % (path, number)
            comune = by_name.get(row["comune"])
            if comune is None:
                fail("%s: no comune %r in the ISTAT list" % (origin, row["comune"]))
            code = CODE_ALIASES.get(row["province"], row["province"])
            if PROVINCE_NUMBER.get(code) != comune["province"]:
                fail("%s: %s lies in %s, not %s" % (origin, row["comune"],
                                                    PROVINCE_CODES[comune["province"] - 1], row["province"]))
            e = Entry(int(row["kind"]), stored_name(row["name"], origin), comune["province"], row["lat"], row["lon"],
                      0, "localities:%d" % number, row["name"], comune=comune["stored_name"])
            twin = index.near(e, NEAR_DUPLICATE_KM)
            if twin:
                fail("%s: %s is already present as %s (%s)" % (origin, e.name, twin.name, twin.source))
            index.add(e)
            entries.append(e)
    counts["localities added from localities.csv"] = len(entries)
    return entries


def feature_entries(path):
    entries = []
    with open(path, encoding="utf-8", newline="") as f:
        for number, row in enumerate(csv.DictReader(f), start=1):
            origin = "%s row %d" % (path, number)
            code = CODE_ALIASES.get(row["province"], row["province"])
            if code not in PROVINCE_NUMBER:
                fail("%s: province %r is not one of the table" % (origin, row["province"]))
            entries.append(Entry(int(row["kind"]), stored_name(row["name"], origin), PROVINCE_NUMBER[code],
                                 row["lat"], row["lon"], int(row["value"]), "features:%d" % number, row["name"]))
    return entries


# ---- One rule for equal names ---------------------------------------------------

def rename_shared_names(entries, counts):
    """Gives every entry a name of its own, but for official comuni that share one.

    In a group of entries with one name, the towns keep it; in a group
    without a town, the locality with most inhabitants does. Every other
    locality takes its comune's name in brackets, or its province code where
    that would pass 35 characters (or where the comune is named like it).
    A feature must not share a name: features.csv names it as Italians do.
    """
    groups = collections.defaultdict(list)
    for e in entries:
        groups[e.name].append(e)
    for name, group in sorted(groups.items()):
        if len(group) < 2:
            continue
        features = [e for e in group if e.kind not in TOWN_KINDS and e.kind != KIND_LOCALITY]
        if features:
            fail("the feature %s (%s) shares its name with %s: rename it in features.csv" %
                 (name, features[0].source, ", ".join(e.source for e in group if e is not features[0])))
        localities = [e for e in group if e.kind == KIND_LOCALITY]
        if len(localities) == len(group):
            localities.sort(key=lambda e: (-e.population, e.order))
            localities = localities[1:]
        for e in localities:
            qualified = None
            if e.comune != e.name:
                qualified = names.with_qualifier(e.name, e.comune)
            if qualified is None:
                code = PROVINCE_CODES[e.province - 1]
                qualified = names.with_qualifier(e.name, code)
                if qualified is None:
                    qualified = "%s (%s)" % (e.name[:names.NAME_CAPACITY - 5].rstrip(" -"), code)
            e.name = qualified
            counts["localities renamed NAME (COMUNE)"] += 1


def drop_repeated_qualified_names(entries, counts):
    """Two localities of one name in one comune qualify to the same name; the
    less populous goes (only one could ever be looked up)."""
    seen = {}
    kept = []
    for e in sorted(entries, key=lambda e: (-e.population, e.order)):
        if e.kind == KIND_LOCALITY and e.name in seen:
            counts["removed: a second locality of its name in its comune"] += 1
            continue
        seen.setdefault(e.name, e)
        kept.append(e)
    return sorted(kept, key=lambda e: e.order)


def check_unique_names(entries):
    groups = collections.defaultdict(list)
    for e in entries:
        groups[e.name].append(e)
    shared = []
    for name, group in sorted(groups.items()):
        if len(group) > 1:
            if any(e.kind not in TOWN_KINDS for e in group):
                fail("%s is held by %s" % (name, ", ".join(e.source for e in group)))
            shared.append(name)
    return shared


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--istat", required=True)
    parser.add_argument("--geonames", required=True)
    parser.add_argument("--features", required=True)
    parser.add_argument("--localities", required=True)
    parser.add_argument("--seats", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    counts = collections.Counter()
    comuni = read_istat(args.istat)
    places = read_geonames(args.geonames)
    seats = find_seats(comuni, places)
    overrides = read_seat_overrides(args.seats)
    counts["comuni"] = len(comuni)
    counts["seats taken from seats.csv"] = len(overrides)

    index = NearIndex()
    towns = town_entries(comuni, seats, overrides)
    for e in towns:
        index.add(e)
    others = other_language_entries(comuni)
    for e in others:
        index.add(e)
    counts["localities: names of comuni in their other language"] = len(others)
    localities = locality_entries(comuni, places, seats, index, counts)
    added = added_locality_entries(args.localities, comuni, index, counts)
    features = feature_entries(args.features)
    entries = towns + others + localities + added + features
    for order, e in enumerate(entries):
        e.order = order
    rename_shared_names(entries, counts)
    entries = drop_repeated_qualified_names(entries, counts)
    shared = check_unique_names(entries)

    with open(args.out, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["kind", "name", "province", "latitude", "longitude", "value", "source", "source_name"])
        for e in entries:
            w.writerow([e.kind, e.name, e.province, e.lat, e.lon, e.value, e.source, e.source_name])

    for code, comune, seat, d in far_seats(comuni, places, seats, overrides):
        print("seat to look at: %s %s is seated at %s, %.1f km from the place of its name" % (code, comune, seat, d))
    for note in SHORTENED:
        print(note)
    for name, count in sorted(counts.items()):
        print("%s: %d" % (name, count))
    kinds = collections.Counter(e.kind for e in entries)
    print("names held by more than one comune: %s" % ", ".join(shared))
    print("entries %d: %s" % (len(entries), ", ".join("kind %d: %d" % kv for kv in sorted(kinds.items()))))


if __name__ == "__main__":
    main()
