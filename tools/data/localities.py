"""The localities of GeoNames cities500 and the clean-up that drops what
names no place: generic names, copies of a comune under another spelling,
typos of a seat's name, streets and squares.
"""

import collections

import names
from geometry import km_between

KIND_LOCALITY = 6
NEAR_DUPLICATE_KM = 1.0
TYPO_KM = 1.0
SEAT_COPY_KM = 0.3

# Abandoned, historical and destroyed places are not localities.
NOT_LOCALITY_FEATURES = {"PPLQ", "PPLH", "PPLW"}

# GeoNames names that name no place: parts of a town, roads, facilities.
GENERIC_NAMES = {
    "STAZIONE", "SCALO", "SCALO FERROVIARIO", "ZONA INDUSTRIALE", "CENTRO URBANO",
    "AREA PRODUTTIVA", "ZONA 179", "ZONA P.E.E.P.", "VILLAGGIO RESIDENZIALE",
    "CHEF-LIEU",  # French for the main village of a comune
}
# Streets, squares, industrial and residential zones.
GENERIC_PREFIXES = ("VIA ", "PIAZZA ", "ZONA ", "NUCLEO ", "COMPLESSO ")
# But "Piazza di ..." names a village (PIAZZA DI PANDOLA, PIAZZA DEL GALDO).
PLACE_PREFIXES = ("PIAZZA DI ", "PIAZZA DEL ", "PIAZZA DELLA ", "PIAZZA DELLE ", "PIAZZA DEI ", "PIAZZA DEGLI ",
                  "PIAZZA DELL'", "PIAZZA D'")


def generic(name):
    return name in GENERIC_NAMES or (name.startswith(GENERIC_PREFIXES) and not name.startswith(PLACE_PREFIXES))

# GeoNames places that no rule catches, by id, and why they go.
NOT_PLACES = {
    3180878: "Cancello-Arnone: the comune Cancello ed Arnone at its own seat",
    8950352: "Ponte Armellina Zona Residenziale: a housing estate of Ponte Armellina",
    3172708: "Monte Vidon Combatte: a second point of that comune, 15 km away in another comune",
}


class Entry:
    __slots__ = ("kind", "name", "province", "lat", "lon", "value", "source", "source_name",
                 "comune", "population", "order", "istat", "lies_in", "seat")

    def __init__(self, kind, name, province, lat, lon, value, source, source_name, comune="", population=0,
                 istat=""):
        self.kind, self.name, self.province = kind, name, province
        self.lat, self.lon, self.value = lat, lon, value
        self.source, self.source_name = source, source_name
        self.comune = comune          # stored name of the comune it belongs to (localities)
        self.population = population  # inhabitants known of a locality, to rank namesakes
        self.istat = istat            # the comune's own code (towns)
        self.lies_in = ""             # code of the comune whose polygon holds it
        self.seat = None              # (lat, lon) of its comune's seat (localities)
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


def one_letter_apart(a, b):
    """True when b is a with one letter changed, added or dropped."""
    if a == b or abs(len(a) - len(b)) > 1:
        return False
    if len(a) == len(b):
        return sum(x != y for x, y in zip(a, b)) == 1
    short, long_ = (a, b) if len(a) < len(b) else (b, a)
    for i in range(len(long_)):
        if long_[:i] + long_[i + 1:] == short:
            return True
    return False


def seat_copy(entry):
    """A locality at its own comune's seat named by the first words of the
    comune's name (GALLO at the seat of GALLO MATESE)."""
    if entry.seat is None or not entry.comune.startswith(entry.name + " "):
        return False
    return km_between(*entry.position(), *entry.seat) <= SEAT_COPY_KM


def typo_of_a_seat(entry, towns_by_length):
    """A locality within TYPO_KM of a seat whose name it misspells by one letter."""
    lat, lon = entry.position()
    for size in (len(entry.name) - 1, len(entry.name), len(entry.name) + 1):
        for town in towns_by_length.get(size, []):
            if one_letter_apart(entry.name, town.name) and km_between(lat, lon, *town.position()) <= TYPO_KM:
                return town
    return None


def geonames_localities(places, seat_ids, comune_of_place, stored_name):
    """Every GeoNames populated place that is no seat, as a locality of the
    comune GeoNames (or the nearest seat) gives it."""
    candidates = []
    for p in places:
        if p["id"] in seat_ids or p["feature"] in NOT_LOCALITY_FEATURES:
            continue
        comune = comune_of_place(p)
        e = Entry(KIND_LOCALITY, stored_name(p["name"], "geonames:%d" % p["id"]), comune["province"], p["lat"],
                  p["lon"], 0, "geonames:%d" % p["id"], p["name"], comune=comune["stored_name"],
                  population=p["population"])
        e.seat = (float(comune["lat"]), float(comune["lon"]))
        candidates.append(e)
    return candidates


def clean_localities(candidates, towns, copies, index, counts):
    """Drops what names no place, the most populous spelling first, so that
    of two spellings of one place the more populous stays."""
    towns_by_length = collections.defaultdict(list)
    for t in towns:
        towns_by_length[len(t.name)].append(t)
    kept = []
    for e in sorted(candidates, key=lambda e: (-e.population, int(e.source.split(":")[1]))):
        place_id = int(e.source.split(":")[1])
        if place_id in NOT_PLACES:
            counts["removed: named in NOT_PLACES"] += 1
        elif generic(e.name):
            counts["removed: generic name, street, square or zone"] += 1
        elif " - " in e.name and names.umlaut_key(e.name) in copies:
            counts["removed: ITALIAN - GERMAN copy of a comune"] += 1
        elif index.near(e, NEAR_DUPLICATE_KM):
            counts["removed: another spelling within 1 km"] += 1
        elif e.name == e.comune:
            # The comune's namesake village where GeoNames seats it elsewhere:
            # the comune's entry stands for it.
            counts["removed: named like its own comune"] += 1
        elif seat_copy(e):
            counts["removed: first words of its comune's name at its seat"] += 1
        elif typo_of_a_seat(e, towns_by_length):
            counts["removed: a seat's name misspelt by one letter within 1 km"] += 1
        else:
            index.add(e)
            kept.append(e)
    return sorted(kept, key=lambda e: int(e.source.split(":")[1]))
