#!/usr/bin/python3
"""The queries and the menu beside their anchors, in one run.

    bench/anchors.py BUILD_DIR [PREVIOUS_BINARY PREVIOUS_DATA_DIR]

BUILD_DIR holds a built bruvex beside its data files (a Release build:
bench/run-benchmarks.sh passes build-bench). Each measure runs the programs
by turns, ROUNDS rounds (the environment's BENCH_ROUNDS, 9 by default), so
that the load of other work on the machine weighs on every side alike, and
takes the medians. Prints one Markdown table: each measure, ours, the
anchor, the ratio, the target and whether it is met.

The anchors: the sqlite3 command-line tool (Debian sqlite3) on a table of
the answer's columns with an index on the name, SELECT ... WHERE name LIKE
'%A%' ORDER BY name in -csv mode; a k-d tree (bench/kdtree_anchor.py, SciPy's
cKDTree from Debian python3-scipy) answering the same locators, start-up
included on both sides; and the previous build, run in its own data
directory.
"""
import csv
import io
import os
import random
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "9"))
PYTHON = "/usr/bin/python3"  # Debian's, with python3-scipy


def run(argv, cwd, stdin=None, stdout=subprocess.DEVNULL):
    """Seconds one run takes, its exit status checked to be an answer."""
    feed = open(stdin, "rb") if stdin else subprocess.DEVNULL
    start = time.perf_counter()
    code = subprocess.run(argv, cwd=cwd, stdin=feed, stdout=stdout, stderr=subprocess.DEVNULL).returncode
    seconds = time.perf_counter() - start
    if stdin:
        feed.close()
    if code not in (0, 1, 3):
        raise SystemExit("%s ended with %d" % (" ".join(argv), code))
    return seconds


def by_turns(*sides, rounds=ROUNDS):
    """Median seconds of each side, run by turns."""
    times = [[] for _ in sides]
    for _ in range(rounds):
        for i, side in enumerate(sides):
            times[i].append(side())
    return [statistics.median(t) for t in times]


def answer_rows(build):
    """Every entry's answer row once, as --list --csv writes it: the union of
    the lists of every character a name may hold, in name order."""
    seen, rows = set(), []
    for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'-.":
        out = subprocess.run(["./bruvex", "--list", c, "--csv"], cwd=build, capture_output=True, text=True).stdout
        for row in list(csv.reader(io.StringIO(out)))[1:]:
            if tuple(row) not in seen:
                seen.add(tuple(row))
                rows.append(row)
    rows.sort(key=lambda r: r[0])
    return rows


def sqlite_tables(rows, directory):
    """Two databases: the text answer's seven columns and all of the CSV's."""
    text_db, csv_db = os.path.join(directory, "text.db"), os.path.join(directory, "csv.db")
    db = sqlite3.connect(text_db)
    db.execute("CREATE TABLE entries(name TEXT, kind INTEGER, province TEXT, locator TEXT, latitude TEXT, "
               "longitude TEXT, value TEXT)")
    for row in rows:
        name, kind, _, locator, lat, lon, _, _, province, _, value = row[:11]
        # Today's province code where the answer has one, as the text shows it.
        code = row[11] if len(row) > 11 and row[11] else province[province.find("(") + 1:province.find(")")]
        db.execute("INSERT INTO entries VALUES (?,?,?,?,?,?,?)",
                   (name, int(kind), code, locator, "%.4f" % float(lat), "%.4f" % float(lon), value))
    db.execute("CREATE INDEX by_name ON entries(name)")
    db.commit()
    db = sqlite3.connect(csv_db)
    columns = ["name TEXT", "kind INTEGER", "kindName TEXT", "locator TEXT", "latitude REAL", "longitude REAL",
               "latitudeDms TEXT", "longitudeDms TEXT", "province TEXT", "valueLabel TEXT", "value INTEGER",
               "provinceCode TEXT", "provinceName TEXT", "region TEXT", "istatCode TEXT", "comune TEXT"]
    width = len(rows[0])
    db.execute("CREATE TABLE entries(%s)" % ", ".join(columns[:width]))
    db.executemany("INSERT INTO entries VALUES (%s)" % ",".join("?" * width), rows)
    db.execute("CREATE INDEX by_name ON entries(name)")
    db.commit()
    return text_db, csv_db


def locator(lat, lon, characters=6):
    lon, lat = lon + 180, lat + 90
    text = chr(65 + int(lon // 20)) + chr(65 + int(lat // 10))
    lon, lat = lon % 20, lat % 10
    text += str(int(lon // 2)) + str(int(lat))
    if characters == 6:
        lon, lat = lon % 2, lat % 1
        text += chr(65 + int(lon * 12)) + chr(65 + int(lat * 24))
    return text


def locators(path, count, seed):
    """Random six-character locators over the data's whole range (35N to
    53N, 5E to 23E: towns, sea and the neighbours)."""
    rng = random.Random(seed)
    with open(path, "w") as out:
        for _ in range(count):
            out.write(locator(rng.uniform(35, 53.2), rng.uniform(5, 23.2)) + "\n")


class Table:
    def __init__(self):
        print("| Measure | Ours | Anchor | Ratio | Target | Met |")
        print("|---|---|---|---|---|---|")

    @staticmethod
    def figure(seconds, per=1):
        value = seconds / per
        if value >= 1:
            return "%.2f s" % value
        if value >= 1e-3:
            return "%.2f ms" % (value * 1e3)
        return "%.1f µs" % (value * 1e6)

    def ratio(self, measure, ours, anchor, what, target, per=1):
        r = ours / anchor
        met = "yes" if r <= target else "no, %.2f× over" % (r / target)
        print("| %s | %s | %s: %s | %.2f× | ≤ %.2g× | %s |" % (measure, self.figure(ours, per), what,
                                                          self.figure(anchor, per), r, target, met))

    def bound(self, measure, ours, limit):
        met = "yes" if ours <= limit else "no"
        print("| %s | %s | — | — | ≤ %s | %s |" % (measure, self.figure(ours), self.figure(limit), met))


def main():
    if len(sys.argv) not in (2, 4):
        raise SystemExit(__doc__)
    build = os.path.abspath(sys.argv[1])
    previous = sys.argv[2:4] if len(sys.argv) == 4 else None
    ours = os.path.join(build, "bruvex")
    work = tempfile.mkdtemp(prefix="bruvex-anchors-")
    rows = answer_rows(build)
    rows_csv = os.path.join(work, "rows.csv")
    with open(rows_csv, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(["name", "kind", "kindName", "locator", "latitude", "longitude", "latitudeDms",
                         "longitudeDms", "province", "valueLabel", "value"])
        writer.writerows(rows)
    text_db, csv_db = sqlite_tables(rows, work)
    near = os.path.join(work, "near.txt")
    million = os.path.join(work, "million.txt")
    locators(near, 200000, 20270301)
    locators(million, 1000000, 20270302)
    table = Table()

    for fragment in ("A", "san"):
        like = "SELECT * FROM entries WHERE name LIKE '%%%s%%' ORDER BY name" % fragment
        for form, db, words in (("text", text_db, []), ("CSV", csv_db, ["--csv"])):
            mine, tool = by_turns(lambda: run([ours, "--list", fragment] + words, build),
                                  lambda: run(["sqlite3", "-csv", db, like], build))
            table.ratio("`--list %s` (%s), whole process" % (fragment, form), mine, tool,
                        "sqlite3 tool, %s columns" % ("7" if form == "text" else "11"), 1.0)

    lines = 200000
    mine, tree = by_turns(lambda: run([ours, "--near", "-", "--csv"], build, stdin=near),
                          lambda: run([PYTHON, os.path.join(HERE, "kdtree_anchor.py"), rows_csv], build, stdin=near),
                          rounds=max(3, ROUNDS // 3))
    table.ratio("`--near - --csv`, a line of %d random locators, start-up included" % lines, mine, tree,
                "k-d tree (SciPy cKDTree)", 2.0, per=lines)
    for words in ([], ["--csv"], ["--json"]):
        seconds = statistics.median(run([ours, "--near", "-"] + words, build, stdin=million) for _ in range(3))
        table.bound("a million `--near -%s` locators" % (" " + words[0] if words else ""), seconds, 10.0)

    if previous:
        before, before_data = previous
        few = os.path.join(work, "near5k.txt")
        locators(few, 5000, 20270303)
        for words, stdin, what in ((["--version"], None, "bare start (`--version`)"),
                                   (["--find", "roma"], None, "`--find roma`"),
                                   (["--list", "A"], None, "`--list A`"),
                                   (["--list", "san"], None, "`--list san`"),
                                   (["--near", "-", "--csv"], few, "`--near - --csv`, 5 000 random locators")):
            mine, old = by_turns(lambda: run([ours] + words, build, stdin=stdin),
                                 lambda: run([before] + words, before_data, stdin=stdin))
            print("| %s | %s | previous build: %s | %.2f× | — | — |" % (what, Table.figure(mine), Table.figure(old),
                                                                        mine / old))
        # One pass of the menu's command loop for F1: the difference of two
        # sessions of 200 and 2200 F1, so that start-up and the end cancel.
        def session(binary, cwd, count):
            return run([binary, "--keys", '"roma" ' + " ".join(["F1"] * count) + " Esc"], cwd)
        short_ours, long_ours, short_old, long_old = by_turns(
            lambda: session(ours, build, 200), lambda: session(ours, build, 2200),
            lambda: session(before, before_data, 200), lambda: session(before, before_data, 2200))
        table.ratio("one pass of the menu's command loop for F1, redraw included (headless)",
                    long_ours - short_ours, long_old - short_old, "previous build", 0.8, per=2000)


main()
