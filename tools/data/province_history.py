#!/usr/bin/env python3
"""The province of every comune on every date since 1948 where it changed:
data/province-history.csv, from ISTAT's list of 1 January 2020 (its codings
with 103, 107 and 110 provinces), comuni.csv, changes.csv and the dates of
provinces-history/provinces-dates.csv.

    province_history.py --istat istat20200101.csv --data DATA_DIR

Writes DATA_DIR/province-history.csv: istat,name,from,province, one row for
each stretch of time of a comune whose province changed (or is not known)
since 2 June 1948; "from" is the first day of the stretch (empty: since
before 1948), "province" the sigla, or "?" where no source gives it. A
comune without rows was in its province of today all along. Stops on any
change between two codings that no rule below explains.
"""
import argparse
import csv
import sys

AWARD_START = ""  # the first stretch runs from before 1948
# The provinces of 1995 and the one each was made of (ISTAT's dates).
MADE_1995 = {"BI": "VC", "LO": "MI", "RN": "FC", "PO": "FI", "KR": "CZ", "VV": "CZ", "VB": "NO", "LC": "?"}
# Made of more than one province: which comune came from which is in no source here.
EARLIER = [("1974-08-20", "OR", "?"), ("1970-03-03", "IS", "CB"), ("1968-04-06", "PN", "UD")]
MADE_2009 = {"MB": ("MI", "2009-06-30"), "FM": ("AP", "2009-07-12"), "BT": (None, "2009-07-27")}
# Seven comuni of Alta Valmarecchia, Pesaro e Urbino to Rimini: law 117 of 3 August 2009, in force 15 August 2009.
VALMARECCHIA = "2009-08-15"
SARDINIA = {"SS", "NU", "OR", "SU", "CA", "OT", "OG", "VS", "CI"}
SARDINIA_2006 = "2006-01-01"
SARDINIA_2016 = "2016-04-28"
SARDINIA_2025 = "2025-07-17"
# Moves between 2016 and 2020, each comune by its 2020 code: Sappada, Belluno to Udine (law 182 of 5 December
# 2017, in force 15 December 2017); Torre de' Busi, Lecco to Bergamo (law 225 of 29 December 2017, from 27
# January 2018), which was in Bergamo before Lecco was made.
MOVES_2016_2020 = {"030189": "2017-12-15", "016215": "2018-01-27"}
BEFORE_LECCO = {"016215": "BG"}
PROVINCE_CODES_2006 = {"104": "OT", "105": "OG", "106": "VS", "107": "CI"}


def fail(message):
    sys.exit("province_history: " + message)


def read_istat(path):
    with open(path, encoding="cp1252", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    header = [" ".join(h.split()) for h in rows[0]]

    def column(title):
        for i, h in enumerate(header):
            if h.startswith(title):
                return i
        fail("%s: no column %r" % (path, title))

    c = {k: column(t) for k, t in {
        "code": "Codice Comune formato alfanumerico", "sigla": "Sigla automobilistica",
        "province": "Codice Provincia (Storico)", "c110": "Codice Comune numerico con 110 province",
        "c107": "Codice Comune numerico con 107 province", "c103": "Codice Comune numerico con 103 province"}.items()}
    comuni, sigla_of = {}, dict(PROVINCE_CODES_2006)
    for row in rows[1:]:
        if len(row) <= max(c.values()) or not row[c["code"]].strip():
            continue
        r = {k: row[i].strip() for k, i in c.items()}
        comuni[r["code"]] = r
        sigla_of[r["province"].zfill(3)] = r["sigla"]
    return comuni, sigla_of


def province_of_code(number, sigla_of):
    code = number.zfill(6)[:3]
    if code not in sigla_of:
        fail("no province of ISTAT code %s" % code)
    return sigla_of[code]


def stretches(istat, today, row, sigla_of, move_date):
    p1995 = province_of_code(row["c103"], sigla_of)
    p2006 = province_of_code(row["c107"], sigla_of)
    p2010 = province_of_code(row["c110"], sigla_of)
    p2016 = row["sigla"]
    s = []  # (from, province), oldest first
    before = MADE_1995.get(p1995, p1995)
    if p1995 == "LC" and row["code"] in BEFORE_LECCO:
        before = BEFORE_LECCO[row["code"]]
    early = [(AWARD_START, before)]
    for date, made, parent in EARLIER:
        if before == made:
            early = [(AWARD_START, parent), (date, made)]
    s += early
    s.append(("1995-01-01", p1995))
    if p2006 != p1995:
        if p2006 not in SARDINIA:
            fail("%s: %s in 1995-2005, %s in 2006-2009" % (istat, p1995, p2006))
        s.append((SARDINIA_2006, p2006))
    if p2010 != p2006:
        if p2010 in MADE_2009 and MADE_2009[p2010][0] in (None, p2006):
            s.append((MADE_2009[p2010][1], p2010))
        elif (p2006, p2010) == ("PU", "RN"):
            s.append((VALMARECCHIA, p2010))
        else:
            fail("%s: %s in 2006-2009, %s in 2010-2016" % (istat, p2006, p2010))
    if p2016 != p2010:
        if p2016 in SARDINIA:
            s.append((SARDINIA_2016, p2016))
        elif row["code"] in MOVES_2016_2020:
            s.append((MOVES_2016_2020[row["code"]], p2016))
        else:
            fail("%s: %s in 2010-2016, %s in 2020" % (istat, p2010, p2016))
    elif p2016 in SARDINIA and p2010 in SARDINIA and p2006 != p2016:
        s.append((SARDINIA_2016, p2016))
    if today != p2016:
        if move_date is None:
            fail("%s: %s in 2020, %s today, and no move in changes.csv" % (istat, p2016, today))
        s.append((move_date, today))
    if today in SARDINIA:
        s.append((SARDINIA_2025, "?"))
    merged = []
    for date, province in s:
        if merged and merged[-1][1] == province:
            continue
        merged.append((date, province))
    return merged


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--istat", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    istat, sigla_of = read_istat(args.istat)
    with open(args.data + "/changes.csv", encoding="utf-8", newline="") as f:
        changes = list(csv.DictReader(f))
    with open(args.data + "/comuni.csv", encoding="utf-8", newline="") as f:
        comuni = list(csv.DictReader(f))
    out_rows = []
    for comune in comuni:
        code = comune["istat"]
        sources = [code] if code in istat else []
        move_date = None
        for change in changes:
            if change["istat"] == code and change["change"] in ("move", "creation", "merger", "incorporation"):
                if not sources:
                    sources = change["from_istat"].split()
                if change["change"] == "move":
                    move_date = change["date"]
        if not sources or any(s not in istat for s in sources):
            fail("%s %s: not in the list of 2020 and no change explains it" % (code, comune["name"]))
        histories = {tuple(stretches(code, comune["province"], istat[s], sigla_of, move_date)) for s in sources}
        if len(histories) != 1:
            fail("%s %s: its parts had different provinces" % (code, comune["name"]))
        history = histories.pop()
        if len(history) > 1:
            for date, province in history:
                out_rows.append([code, comune["name"], date, province])
    with open(args.data + "/province-history.csv", "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(["istat", "name", "from", "province"])
        writer.writerows(out_rows)
    print("province_history: %d rows for %d comuni" % (len(out_rows), len({r[0] for r in out_rows})))


if __name__ == "__main__":
    main()
