"""The rules of the pipeline that makes today's tables: points in polygons,
the clean-up of GeoNames localities, the repair of the current list's
names, and the check that data/changes.csv explains every difference
between the two ISTAT lists."""

import collections
import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "data"))
import geometry  # noqa: E402
import localities  # noqa: E402
import sources  # noqa: E402
import today  # noqa: E402

# A square of 1 degree with a square hole in the middle (lon, lat).
SQUARE = [[(10, 40), (11, 40), (11, 41), (10, 41), (10, 40)],
          [(10.4, 40.4), (10.6, 40.4), (10.6, 40.6), (10.4, 40.6), (10.4, 40.4)]]


class Geometry(unittest.TestCase):
    def test_points_in_and_out_of_a_polygon_with_a_hole(self):
        area = geometry.Area("001001", [SQUARE])
        cases = [((40.1, 10.1), True), ((40.5, 10.5), False), ((40.9, 10.95), True), ((41.2, 10.5), False),
                 ((40.5, 9.99), False)]
        for (lat, lon), inside in cases:
            self.assertEqual(area.contains(lat, lon), inside, (lat, lon))

    def test_distance_outside_is_to_the_nearest_edge(self):
        area = geometry.Area("001001", [SQUARE])
        self.assertEqual(area.km_outside(40.5, 10.2), 0.0)
        self.assertAlmostEqual(area.km_outside(41.01, 10.5), 1.11, delta=0.02)

    def test_the_index_finds_the_area_and_none_at_sea(self):
        east = geometry.Area("001002", [[[(11, 40), (12, 40), (12, 41), (11, 41), (11, 40)]]])
        index = geometry.AreaIndex([geometry.Area("001001", [SQUARE]), east])
        self.assertEqual(index.area_at(40.2, 10.2).code, "001001")
        self.assertEqual(index.area_at(40.2, 11.7).code, "001002")
        self.assertIsNone(index.area_at(40.5, 10.5))
        self.assertIsNone(index.area_at(39.0, 10.5))


def locality(name, comune, lat=40.0, lon=10.0, seat=(40.0, 10.0)):
    e = localities.Entry(6, name, 1, str(lat), str(lon), 0, "geonames:1", name, comune=comune)
    e.seat = seat
    return e


class CleanUp(unittest.TestCase):
    def test_one_letter_apart(self):
        cases = [("FARRA D'LSONZO", "FARRA D'ISONZO", True), ("ROMA", "ROMAN", True), ("ROMA", "OMA", True),
                 ("ROMA", "ROMA", False), ("ROMA", "RIMO", False), ("ROMA", "ROMANO", False)]
        for a, b, apart in cases:
            self.assertEqual(localities.one_letter_apart(a, b), apart, (a, b))

    def test_streets_squares_and_zones_name_no_place(self):
        cases = [("PIAZZA ROMA", True), ("PIAZZA CADUTI", True), ("ZONA LAURIN", True), ("COMPLESSO AGAVE", True),
                 ("NUCLEO INDUSTRIALE DI BAZZANO", True), ("CHEF-LIEU", True), ("VIA ROMA", True),
                 ("PIAZZA DI PANDOLA", False), ("PIAZZA DEL GALDO", False), ("PIAZZATORRE", False),
                 ("ZONAFRANCA", False), ("TESTACCIO", False)]
        for name, generic in cases:
            self.assertEqual(localities.generic(name), generic, name)

    def test_a_seat_copy_is_its_comune_first_words_at_its_seat(self):
        cases = [(locality("GALLO", "GALLO MATESE", 40.001, 10.0), True),
                 (locality("GALLO", "GALLO MATESE", 40.01, 10.0), False),  # 1.1 km off: a place of its own
                 (locality("GALL", "GALLO MATESE"), False),
                 (locality("GALLO MATESE", "GALLO MATESE"), False),
                 (locality("VILLA", "VILLA DI CHIAVENNA"), True)]
        for entry, copy in cases:
            self.assertEqual(localities.seat_copy(entry), copy, (entry.name, entry.lat))

    def test_the_clean_up_drops_each_kind_and_keeps_places(self):
        town = localities.Entry(2, "FARRA D'ISONZO", 1, "45.908", "13.516", 0, "istat:031005", "Farra d'Isonzo")
        candidates = [locality(n, c, la, lo, seat) for n, c, la, lo, seat in [
            ("FARRA D'LSONZO", "FARRA D'ISONZO", 45.9089, 13.5183, (45.908, 13.516)),
            ("PIAZZA ROMA", "NOLA", 40.9, 14.5, (40.92, 14.52)),
            ("GALLO", "GALLO MATESE", 41.4650, 14.2252, (41.4645, 14.2250)),
            ("GALLO", "POGGIO RENATICO", 44.73, 11.55, (44.76, 11.48)),
        ]]
        for number, e in enumerate(candidates, start=100):
            e.source = "geonames:%d" % number
        counts = collections.Counter()
        kept = localities.clean_localities(candidates, [town], set(), localities.NearIndex(), counts)
        self.assertEqual([(e.name, e.comune) for e in kept], [("GALLO", "POGGIO RENATICO")])
        self.assertEqual(sum(counts.values()), 3)


class CurrentList(unittest.TestCase):
    def test_the_garbled_letters_are_restored(self):
        cases = [("San Floriano del Collio-\x8ateverjan", "San Floriano del Collio-Števerjan"),
                 ("Duino Aurisina-Devin Nabre\x9eina", "Duino Aurisina-Devin Nabrežina"),
                 ("Savogna d'Isonzo-Sovodnje ob So?i", "Savogna d'Isonzo-Sovodnje ob Soči"),
                 ("Forlì", "Forlì")]
        for garbled, name in cases:
            self.assertEqual(sources.repair_name(garbled), name)


def comune(code, name, sigla="AT"):
    return {"code": code, "full": name, "name": name, "sigla": sigla}


def change(kind, istat, name, from_istat, from_name):
    return {"change": kind, "istat": istat, "name": name, "from_istat": from_istat.split(),
            "from_name": from_name.split("|"), "line": 2}


class ChangesExplainTheLists(unittest.TestCase):
    OLD = {"005079": comune("005079", "Moransengo"), "005110": comune("005110", "Tonengo"),
           "005014": comune("005014", "Calliano")}
    NEW = {"005122": comune("005122", "Moransengo-Tonengo"), "005014": comune("005014", "Calliano Monferrato")}
    GOOD = [change("merger", "005122", "Moransengo-Tonengo", "005079 005110", "Moransengo|Tonengo"),
            change("rename", "005014", "Calliano Monferrato", "005014", "Calliano")]

    def check(self, old, new, changes):
        with mock.patch.object(today, "fail", side_effect=SystemExit) as failed:
            try:
                today.check_changes(old, new, changes)
            except SystemExit:
                return failed.call_args[0][0]
        return None

    def test_a_complete_table_passes(self):
        self.assertIsNone(self.check(self.OLD, self.NEW, self.GOOD))

    def test_every_unexplained_difference_stops_the_pipeline(self):
        cases = [
            ("a merger left out", self.GOOD[1:], "codes gone"),
            ("a rename left out", self.GOOD[:1], "no rename says so"),
            ("a wrong old name", [self.GOOD[0], change("rename", "005014", "Calliano Monferrato", "005014", "Caliano")],
             "no rename says so"),
            ("a part that is no comune of 2020",
             [change("merger", "005122", "Moransengo-Tonengo", "005079 005111", "Moransengo|Tonengo"), self.GOOD[1]],
             "codes gone"),
        ]
        for what, changes, message in cases:
            fault = self.check(self.OLD, self.NEW, changes)
            self.assertIsNotNone(fault, what)
            self.assertIn(message, fault, what)


if __name__ == "__main__":
    unittest.main()
