#!/usr/bin/env python3
"""Builds data/entries.csv, the plain table that bruvex_data_writer turns
into the two scrambled data files.

Inputs (see data/README.md for where they come from):
  --istat     the ISTAT list of comuni, istat20200101.csv (Latin-1, ';')
  --geonames  the GeoNames cities500 dump, cities500.txt (UTF-8, tab)
  --features  data/features.csv (lakes, islands, peaks, passes)
Output:
  --out       data/entries.csv (UTF-8)

The output depends only on the inputs: rows are written in a fixed order,
so running the script again on the same files gives the same bytes.
"""

import argparse
import collections
import csv
import math
import sys
import unicodedata

NAME_CAPACITY = 35

# Towns are kind 2; the comuni of the province of Bolzano with a German name
# are kind 1 (Italian name, entry set 0) and kind 9 (German name, set 1).
KIND_ITALIAN_NAME = 1
KIND_TOWN = 2
KIND_LOCALITY = 6
KIND_GERMAN_NAME = 9
BOLZANO_SIGLA = "BZ"

SEAT_FEATURES = ("PPLC", "PPLA", "PPLA2", "PPLA3")
# Abandoned, historical and destroyed places are not localities.
NOT_LOCALITY_FEATURES = {"PPLQ", "PPLH", "PPLW"}

# Letters that code page 437 has in upper case keep their accent.
CP437_UPPER = {
    "ä": "Ä", "Ä": "Ä", "ö": "Ö", "Ö": "Ö", "ü": "Ü", "Ü": "Ü",
    "é": "É", "É": "É", "ç": "Ç", "Ç": "Ç", "ñ": "Ñ", "Ñ": "Ñ",
    "å": "Å", "Å": "Å", "æ": "Æ", "Æ": "Æ", "ß": "ß",
}
# Letters that have no decomposition into a base letter and a mark.
PLAIN_LETTERS = {"ø": "O", "Ø": "O", "ł": "L", "Ł": "L", "đ": "D", "Đ": "D",
                 "ı": "I", "œ": "OE", "Œ": "OE"}
PUNCTUATION = {"\u2019": "'", "\u2018": "'", "`": "'", "\u00b4": "'",
               "\u2013": "-", "\u2014": "-"}
KEPT_ASCII = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 '-./()")
ITALIAN_ACCENTS = {"\u0300", "\u0301"}  # grave, acute


def fail(message):
    sys.stderr.write("prepare_data: " + message + "\n")
    sys.exit(1)


def base_and_marks(ch):
    decomposed = unicodedata.normalize("NFD", ch)
    return decomposed[0], set(decomposed[1:])


def is_letter(ch):
    return ch.isalpha()


def program_name(text):
    """The name as the program stores it: upper case, code page 437 only.

    A vowel with a grave or acute accent that ends a word is the Italian
    stress accent and becomes the plain vowel and an apostrophe, as Italian
    upper-case lists write it (Forlì -> FORLI', Pré-Saint-Didier ->
    PRE'-SAINT-DIDIER). Otherwise letters that code page 437 has in upper
    case keep their accent (Ä Ö Ü É Ç Ñ Å Æ, and ß), and every other letter
    loses its marks.
    """
    out = []
    chars = list(unicodedata.normalize("NFC", text.strip()))
    for i, ch in enumerate(chars):
        following = chars[i + 1] if i + 1 < len(chars) else ""
        base, marks = base_and_marks(ch)
        if ch in PUNCTUATION:
            out.append(PUNCTUATION[ch])
        elif marks and base.upper() in "AEIOU" and marks <= ITALIAN_ACCENTS and not is_letter(following):
            out.append(base.upper() + "'")
        elif ch in CP437_UPPER:
            out.append(CP437_UPPER[ch])
        elif ch in PLAIN_LETTERS:
            out.append(PLAIN_LETTERS[ch])
        elif "a" <= base <= "z" or "A" <= base <= "Z":
            out.append(base.upper())
        elif ch.isspace():
            out.append(" ")
        elif ch in KEPT_ASCII:
            out.append(ch)
        else:
            fail("no code page 437 form for %r in %r" % (ch, text))
    return " ".join("".join(out).split())


def shorten(name, notes, origin):
    """Fits a name into 35 characters.

    First the periods of abbreviations go (ST. FELIX -> ST FELIX); then, for
    a name joined with hyphens, trailing hyphenated parts are dropped; as a
    last resort the name is cut at 35 characters. Each shortening is reported.
    """
    if len(name) <= NAME_CAPACITY:
        return name
    short = " ".join(name.replace(".", " ").split()) if "." in name else name
    short = short.replace(" ,", ",")
    while len(short) > NAME_CAPACITY and "-" in short:
        short = short[:short.rindex("-")].rstrip(" -")
    if len(short) > NAME_CAPACITY:
        short = short[:NAME_CAPACITY].rstrip(" -")
    notes.append("shortened %s: %s -> %s" % (origin, name, short))
    return short


def distance_key(lat1, lon1, lat2, lon2):
    dx = (lon2 - lon1) * math.cos(math.radians((lat1 + lat2) / 2))
    dy = lat2 - lat1
    return dx * dx + dy * dy


def read_istat(path):
    with open(path, encoding="latin-1", newline="") as f:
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
        "code103": column("Codice Comune numerico con 103 province"),
        "population": column("Popolazione legale 2011"),
    }
    comuni = []
    for line_number, row in enumerate(rows[1:], start=2):
        if not any(cell.strip() for cell in row):
            continue
        c = {key: row[i].strip() for key, i in cols.items()}
        c["province"] = int(c["code103"]) // 1000
        c["population"] = int(c["population"].replace(".", ""))
        c["line"] = line_number
        if not 1 <= c["province"] <= 103:
            fail("%s line %d: province %d out of range" % (path, line_number, c["province"]))
        comuni.append(c)
    return comuni


def read_geonames(path):
    places = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) < 15 or cols[8] != "IT" or cols[6] != "P":
                continue
            places.append({
                "id": int(cols[0]), "name": cols[1], "ascii": cols[2],
                "alternates": [a for a in cols[3].split(",") if a],
                "lat": cols[4], "lon": cols[5], "feature": cols[7],
                "sigla": cols[11], "admin3": cols[12],
                "population": int(cols[14] or 0),
            })
    return places


def match_key(text):
    decomposed = unicodedata.normalize("NFD", text.lower())
    return "".join(ch for ch in decomposed if ch.isalnum())


def place_keys(place):
    keys = {match_key(place["name"]), match_key(place["ascii"])}
    keys |= {match_key(a) for a in place["alternates"]}
    keys.discard("")
    return keys


def comune_keys(comune):
    keys = {match_key(comune["name"]), match_key(comune["other"])}
    keys.discard("")
    return keys


def choose_seat(comune, candidates):
    """The GeoNames place that stands for the comune's seat.

    Seat features before plain populated places; then a place named like the
    comune; then the higher administrative rank; then the larger population
    (a comune formed by a merger is seated in its largest former comune);
    then the lower GeoNames id, so that the choice never depends on order.
    """
    names = comune_keys(comune)

    def rank(place):
        feature = place["feature"]
        return (
            0 if feature in SEAT_FEATURES else 1,
            0 if place_keys(place) & names else 1,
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


def nearest_province(lat, lon, comuni, seats):
    best = min(comuni, key=lambda c: (distance_key(lat, lon, float(seats[c["code"]]["lat"]),
                                                   float(seats[c["code"]]["lon"])), c["code"]))
    return best["province"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--istat", required=True)
    parser.add_argument("--geonames", required=True)
    parser.add_argument("--features", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    comuni = read_istat(args.istat)
    places = read_geonames(args.geonames)
    seats = find_seats(comuni, places)
    notes = []
    entries = []  # kind, name, province, latitude, longitude, value, source, source name

    def add(kind, source_name, province, lat, lon, value, source):
        name = shorten(program_name(source_name), notes, source)
        entries.append((kind, name, province, lat, lon, value, source, source_name))

    for c in comuni:
        seat = seats[c["code"]]
        source = "istat:%s geonames:%d" % (c["code"], seat["id"])
        german = c["other"] if c["sigla"] == BOLZANO_SIGLA else ""
        if german and program_name(german) != program_name(c["name"]):
            add(KIND_ITALIAN_NAME, c["name"], c["province"], seat["lat"], seat["lon"], c["population"], source)
            add(KIND_GERMAN_NAME, german, c["province"], seat["lat"], seat["lon"], c["population"], source)
        else:
            add(KIND_TOWN, c["name"], c["province"], seat["lat"], seat["lon"], c["population"], source)

    # Localities: every other populated place, in the province of its comune
    # (by the ISTAT code GeoNames gives it, else by the nearest seat). A
    # locality whose name is already present in the same province is left
    # out: a lookup by name could only ever show one of the two.
    seat_ids = {p["id"] for p in seats.values()}
    province_of_code = {c["code"]: c["province"] for c in comuni}
    present = {(e[1], e[2]) for e in entries}
    dropped = 0
    for p in sorted(places, key=lambda p: p["id"]):
        if p["id"] in seat_ids or p["feature"] in NOT_LOCALITY_FEATURES:
            continue
        province = province_of_code.get(p["admin3"])
        if province is None:
            province = nearest_province(float(p["lat"]), float(p["lon"]), comuni, seats)
        name = shorten(program_name(p["name"]), notes, "geonames:%d" % p["id"])
        if (name, province) in present:
            dropped += 1
            continue
        present.add((name, province))
        entries.append((KIND_LOCALITY, name, province, p["lat"], p["lon"], 0, "geonames:%d" % p["id"], p["name"]))

    with open(args.features, encoding="utf-8", newline="") as f:
        for number, row in enumerate(csv.DictReader(f), start=1):
            province = nearest_province(float(row["lat"]), float(row["lon"]), comuni, seats)
            add(int(row["kind"]), row["name"], province, row["lat"], row["lon"], int(row["value"]),
                "features:%d" % number)

    with open(args.out, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["kind", "name", "province", "latitude", "longitude", "value", "source", "source_name"])
        for e in entries:
            w.writerow(e)

    counts = collections.Counter(e[0] for e in entries)
    for note in notes:
        print(note)
    print("comuni %d, localities dropped as duplicates %d" % (len(comuni), dropped))
    print("entries %d: %s" % (len(entries), ", ".join("kind %d: %d" % kv for kv in sorted(counts.items()))))


if __name__ == "__main__":
    main()
