"""The committed tables of today's Italy, checked against each other: the
changes since 2020 on both sides, every comune in the entries with its code
and province, and every seat inside its own comune but for those
data/seats.csv lists with why."""

import csv
import os
import sys
import unittest

DATA = os.path.join(os.path.dirname(__file__), "..", "..", "..", "data")
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "data"))
import names  # noqa: E402


def table(name):
    with open(os.path.join(DATA, name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


COMUNI = table("comuni.csv")
ENTRIES = table("entries.csv")
CHANGES = table("changes.csv")
SEATS = table("seats.csv")
MENU_CODES = {int(p["number"]): p["code"] for p in table("provinces.csv")}
TOWN_KINDS = {"1", "2", "9"}
# The menu keeps the 103 provinces of 1995-2005: a comune of a newer province
# shows the one it had then.
MENU_PROVINCES_OF_NEWER = {"MB": {"MI"}, "FM": {"AP"}, "BT": {"BA", "FG"}, "SU": {"CA", "OR", "NU"},
                           "FC": {"FO"}, "PU": {"PS"}}


def towns_by_code():
    towns = {}
    for e in ENTRIES:
        if e["kind"] in TOWN_KINDS:
            towns.setdefault(e["istat"], []).append(e)
    return towns


class Changes(unittest.TestCase):
    def test_both_sides_of_every_change_are_entries(self):
        """The new name is the comune's entry; every old name is a locality
        of the comune (in brackets only where its plain name is taken)."""
        towns = towns_by_code()
        former = {}
        for e in ENTRIES:
            if e["source"].endswith(" former"):
                former.setdefault(e["source"].split()[0][len("istat:"):], []).append(e)
        for change in CHANGES:
            with self.subTest(change=change["name"], kind=change["change"]):
                new = towns.get(change["istat"])
                self.assertTrue(new, "no entry of the comune %s" % change["istat"])
                held = {e["name"] for e in new}
                self.assertIn(names.shorten(names.program_name(change["name"].split("/")[0])), held)
                if change["change"] == "move":
                    self.assertEqual(MENU_CODES[int(new[0]["province"])], "RN")
                if change["change"] not in ("merger", "incorporation", "rename"):
                    continue
                for code, old in zip(change["from_istat"].split(), change["from_name"].split("|")):
                    stored = names.program_name(old.split("/")[0])
                    if stored in held:
                        continue  # the merger kept a part's name (Sovizzo)
                    localities = [e for e in former.get(code, [])
                                  if e["name"] == stored or e["name"].startswith(stored + " (")]
                    self.assertEqual(len(localities), 1, (code, old))
                    self.assertEqual(localities[0]["province"], new[0]["province"])

    def test_the_comuni_named_by_the_issue_are_as_today(self):
        expected = {
            "025075": ("Setteville", "BL"), "005122": ("Moransengo-Tonengo", "AT"),
            "012144": ("Bardello con Malgesso e Bregano", "VA"), "013256": ("Uggiate con Ronago", "CO"),
            "028108": ("Santa Caterina d'Este", "PD"), "024128": ("Sovizzo", "VI"), "081025": ("Misiliscemi", "TP"),
            "099031": ("Sassofeltrio", "RN"), "099030": ("Montecopiolo", "RN"), "068033": ("Popoli Terme", "PE"),
            "001199": ("Pont Canavese", "TO"), "018026": ("Campospinoso Albaredo", "PV"),
        }
        by_code = {c["istat"]: c for c in COMUNI}
        for code, (name, province) in expected.items():
            with self.subTest(code=code):
                self.assertEqual((by_code[code]["name"], by_code[code]["province"]), (name, province))
        for gone in ("025002", "025070", "041032", "005079", "005110", "012009", "012018", "012095", "024103",
                     "041033", "041060", "018002"):
            self.assertNotIn(gone, by_code)


class Comuni(unittest.TestCase):
    def test_every_comune_is_an_entry_with_its_code_and_province(self):
        self.assertEqual(len(COMUNI), 7896)
        towns = towns_by_code()
        for c in COMUNI:
            with self.subTest(comune=c["name"]):
                entries = towns.get(c["istat"])
                self.assertTrue(entries)
                menu = {MENU_CODES[int(e["province"])] for e in entries}
                self.assertEqual(len(menu), 1)
                self.assertIn(menu.pop(), MENU_PROVINCES_OF_NEWER.get(c["province"], {c["province"]}))
                self.assertTrue(all(int(e["value"]) == int(c["population"]) for e in entries))
        self.assertEqual(set(towns), {c["istat"] for c in COMUNI})

    def test_the_other_languages_of_the_comuni_are_localities_at_their_seat(self):
        seats = {e["istat"]: e for e in ENTRIES if e["kind"] in TOWN_KINDS}
        cases = [("DEVIN NABREZINA", "032001"), ("DOBERDOB", "031003"), ("DOLINA", "032004"),
                 ("REPENTABOR", "032002"), ("SOVODNJE OB SOCI", "031022"), ("STEVERJAN", "031019"),
                 ("ZGONIK", "032005"), ("SEN JAN", "022250"), ("URTIJEI", "021061"), ("SELVA", "021089"),
                 ("SANTA CRISTINA GHERDEINA", "021085"), ("LA VAL", "021117"), ("ANPEZO", "025016")]
        by_name = {e["name"]: e for e in ENTRIES}
        for name, code in cases:
            with self.subTest(name=name):
                e = by_name[name]
                self.assertEqual(e["kind"], "6")
                self.assertEqual((e["latitude"], e["longitude"]), (seats[code]["latitude"], seats[code]["longitude"]))

    def test_junk_names_are_gone_and_sourced_places_keep_their_name(self):
        by_name = {e["name"]: e for e in ENTRIES}
        for junk in ("FARRA D'LSONZO", "CANCELLO-ARNONE", "CHEF-LIEU", "PIAZZA ROMA", "PIAZZA CADUTI",
                     "ZONA ARTIGIANALE FORONI", "NUCLEO INDUSTRIALE DI BAZZANO", "PONTE ARMELLINA ZONA RESIDENZIALE",
                     "COMPLESSO AGAVE", "ZONA LAURIN", "MONTE VIDON COMBATTE (MC)", "GALLO (GALLO MATESE)",
                     "CAPRIGLIA (CAPRIGLIA IRPINA)", "CANNETO (CANNETO PAVESE)", "VILLA (VILLA DI CHIAVENNA)",
                     "SAN GIORGIO (AL)", "MONASTEROLO (BG)", "SAN ROMANO (LU)"):
            self.assertNotIn(junk, by_name)
        for name in ("TESTACCIO", "PRATI", "SCAURI"):
            self.assertTrue(by_name[name]["source"].startswith("localities:"), name)
        self.assertIn("PIAZZA DI PANDOLA", by_name)

    def test_the_sardinian_provinces_are_those_of_the_list(self):
        sardinia = {c["province"] for c in COMUNI if c["region"] == "Sardegna"}
        self.assertEqual(sardinia, {"SU", "CA", "SS", "NU", "OR"})

    def test_every_seat_lies_in_its_own_comune_but_those_listed(self):
        outside = {row["istat"] for row in SEATS if row["decision"] == "outside"}
        for row in SEATS:
            if row["decision"] == "outside":
                self.assertTrue(row["reason"] and row["source"], row["comune"])
        strays = {e["istat"] for e in ENTRIES if e["kind"] in TOWN_KINDS and e["lies_in"] != e["istat"]}
        self.assertEqual(strays, outside)
        self.assertLessEqual(len(outside), 12)


if __name__ == "__main__":
    unittest.main()
