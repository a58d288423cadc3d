"""Italy's comuni as they are today: the current ISTAT list, with what the
older list, the boundaries and data/changes.csv add to it (2011
population, cadastral code, the polygons that make up each comune, the
menu's province, the predecessors and former names).

data/changes.csv must account for every difference between the list of
1 January 2020 and the current one: every code that went, every code that
came, every new name. The pipeline stops on one it does not explain.
"""

from sources import fail

# Two provinces of the menu's table have changed their code since.
CODE_ALIASES = {"FC": "FO", "PU": "PS"}
ABOLISHING = ("merger", "incorporation", "move")
NO_CADASTRAL = "N.d."


def check_changes(old, new, changes):
    """Every difference between the two lists is a change of the table, and
    every change is one of the differences."""
    gone = set(old) - set(new)
    came = set(new) - set(old)
    abolished = {code for c in changes if c["change"] in ABOLISHING for code in c["from_istat"]
                 if c["change"] != "incorporation" or code != c["istat"]}
    created = {c["istat"] for c in changes if c["change"] in ("merger", "creation", "move")}
    if gone != abolished:
        fail("changes.csv: codes gone from the list %s, codes the changes abolish %s" %
             (sorted(gone - abolished), sorted(abolished - gone)))
    if came != created:
        fail("changes.csv: codes new in the list %s, codes the changes create %s" %
             (sorted(came - created), sorted(created - came)))
    renamed = {c["istat"]: c for c in changes if c["change"] == "rename"}
    for code in sorted(set(old) & set(new)):
        if old[code]["full"] != new[code]["name"]:
            change = renamed.get(code)
            if change is None or change["name"] != new[code]["name"] or change["from_name"] != [old[code]["full"]]:
                fail("changes.csv: %s was %r and is %r: no rename says so" %
                     (code, old[code]["full"], new[code]["name"]))
        elif code in renamed:
            fail("changes.csv line %d: %s still bears its old name" % (renamed[code]["line"], code))
        if old[code]["sigla"] != new[code]["sigla"]:
            fail("%s moved from %s to %s under the same code" % (code, old[code]["sigla"], new[code]["sigla"]))
    for c in changes:
        for code, name in zip(c["from_istat"], c["from_name"]):
            if code not in old or old[code]["full"] != name:
                fail("changes.csv line %d: %s is not %r in the list of 2020" % (c["line"], code, name))
        if c["istat"] not in new or new[c["istat"]]["name"] != c["name"]:
            fail("changes.csv line %d: %s is not %r in the current list" % (c["line"], c["istat"], c["name"]))


def split_name(comune, old):
    """The Italian name and the name in the other language, for the entries."""
    before = old.get(comune["code"])
    if before and before["full"] == comune["name"]:
        return before["name"], before["other"]
    if "/" in comune["name"]:
        italian, other = comune["name"].split("/", 1)
        return italian, other
    return comune["name"], ""


def province_tables(areas):
    """Today's provinces by sigla, as the boundaries write them: name,
    region and ISTAT code."""
    provinces = {}
    for area in areas.values():
        if area["predecessor"]:
            continue
        row = (area["province_name"], area["region"], area["province_code"])
        if provinces.setdefault(area["sigla"], row) != row:
            fail("boundaries: province %s is %s and %s" % (area["sigla"], provinces[area["sigla"]], row))
    return provinces


def menu_province(codes, sigla, old, menu_codes):
    """The comune's province among the menu's 103: its current province
    where the table has its code; otherwise (the provinces born after 2005)
    the one it had in the most recent ISTAT coding of the 103."""
    number = {code: n for n, code in enumerate(menu_codes, start=1)}
    code = CODE_ALIASES.get(sigla, sigla)
    if code in number:
        return number[code]
    for istat in codes:
        for coding in ("code110", "code107", "code103"):
            if istat in old:
                n = int(old[istat][coding]) // 1000
                if 1 <= n <= len(menu_codes):
                    return n
    fail("no province of the menu's table for %s" % codes[0])


def build_comuni(old, new, areas, changes, menu_codes):
    check_changes(old, new, changes)
    provinces = province_tables(areas)
    if set(provinces) != {c["sigla"] for c in new.values()}:
        fail("the provinces of the boundaries are not those of the current list")
    by_code = {}
    for c in changes:
        by_code.setdefault(c["istat"], []).append(c)
    comuni = []
    for code in sorted(new):
        current = new[code]
        own = by_code.get(code, [])
        absorbed = [p for c in own if c["change"] in ("merger", "incorporation") for p in c["from_istat"]]
        moved_from = [p for c in own if c["change"] == "move" for p in c["from_istat"]]
        created = [c for c in own if c["change"] == "creation"]
        parts = ([code] if code in old else []) + absorbed + moved_from
        population = sum(old[p]["population"] for p in parts)
        if created:
            population = int(created[0]["population"])
        area = areas.get(code)
        polygons = ([code] if area and not area["predecessor"] else []) + [p for p in absorbed if p in areas]
        if not polygons:
            fail("no polygon for %s %s" % (code, current["name"]))
        cadastral = area["cadastral"] if area and not area["predecessor"] else NO_CADASTRAL
        sourced = [c["cadastral"] for c in own if c["cadastral"]]
        if cadastral == NO_CADASTRAL:
            if not sourced:
                fail("no cadastral code for %s %s" % (code, current["name"]))
            cadastral = sourced[0]
        elif sourced and sourced[0] != cadastral:
            fail("changes.csv gives %s %s, the boundaries %s" % (code, sourced[0], cadastral))
        # The seat is that of the most populous part unless changes.csv says.
        seat_from = [c["seat_from"] for c in own if c["seat_from"]]
        seat_part = seat_from[0] if seat_from else max(parts or [code],
                                                       key=lambda p: old[p]["population"] if p in old else 0)
        if created:
            seat_part = code
        province_name, region, _ = provinces[current["sigla"]]
        italian, other = split_name(current, old)
        comuni.append({
            "code": code, "name": current["name"], "italian": italian, "other": other,
            "sigla": current["sigla"], "province_name": province_name, "region": region,
            "cadastral": cadastral, "population": population, "polygons": polygons,
            "province": menu_province(parts or [code], current["sigla"], old, menu_codes),
            "seat_part": seat_part, "parts": parts,
            "abolished": [p for p in absorbed if p != code],
            "former_names": [old[code]["full"]] if code in old and old[code]["full"] != current["name"] else [],
        })
    return comuni, provinces
