#!/usr/bin/env python3
"""A radio log of many records for the logbook benchmark: a realistic mix
of Italian (DXCC 248, 225) and foreign QSOs, grids of 4 to 10 characters,
some positions as LAT/LON, some QTHs, dates since 1990, the HF bands and a
few others, confirmations, and a header. The same arguments give the same
bytes.

    make_log.py RECORDS SEED COMUNI_CSV > log.adi
"""
import csv
import random
import sys

FOREIGN = [(230, 47.0, 55.0, 6.0, 15.0), (227, 43.0, 51.0, -4.0, 8.0), (223, 50.0, 58.0, -5.0, 1.5),
           (281, 36.5, 43.5, -9.0, 3.0), (291, 30.0, 48.0, -120.0, -75.0), (206, 46.5, 48.5, 9.5, 17.0),
           (287, 45.8, 47.7, 6.0, 10.4), (296, 42.0, 46.0, 13.5, 23.0), (54, 50.0, 60.0, 30.0, 50.0)]
BANDS = ["160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m"]
MODES = ["CW", "SSB", "FT8", "FT4", "RTTY", "FM"]


def field(name, data):
    return "<%s:%d>%s" % (name, len(data.encode("utf-8")), data)


def locator(lat, lon, chars):
    lon += 180
    lat += 90
    text = chr(65 + int(lon / 20)) + chr(65 + int(lat / 10))
    lon %= 20
    lat %= 10
    text += str(int(lon / 2)) + str(int(lat))
    lon %= 2
    lat %= 1
    text += chr(65 + int(lon * 12)) + chr(65 + int(lat * 24))
    lon %= 1 / 12
    lat %= 1 / 24
    text += str(int(lon * 120)) + str(int(lat * 240))
    lon %= 1 / 120
    lat %= 1 / 240
    text += chr(65 + int(lon * 120 * 24)) + chr(65 + int(lat * 240 * 24))
    return text[:chars]


def location(value, positive, negative):
    hemisphere = positive if value >= 0 else negative
    value = abs(value)
    degrees = int(value)
    return "%s%03d %06.3f" % (hemisphere, degrees, (value - degrees) * 60)


def main():
    records, seed, comuni_csv = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rng = random.Random(seed)
    with open(comuni_csv, encoding="utf-8", newline="") as f:
        comuni = [(r["name"], float(r["latitude"]), float(r["longitude"]), r["province"]) for r in csv.DictReader(f)]
    out = sys.stdout
    out.write("Generated log for the benchmark\n" + field("ADIF_VER", "3.1.6") + "\n<EOH>\n")
    for n in range(records):
        fields = [("CALL", "XX%dAA%d" % (n % 10, n)),
                  ("QSO_DATE", "%04d%02d%02d" % (rng.randint(1990, 2025), rng.randint(1, 12), rng.randint(1, 28))),
                  ("TIME_ON", "%02d%02d" % (rng.randint(0, 23), rng.randint(0, 59))),
                  ("BAND", rng.choice(BANDS)), ("MODE", rng.choice(MODES))]
        if rng.random() < 0.4:
            name, lat, lon, province = rng.choice(comuni)
            lat += rng.uniform(-0.02, 0.02)
            lon += rng.uniform(-0.02, 0.02)
            fields.append(("DXCC", "225" if province in ("SS", "NU", "OR", "SU", "CA") else "248"))
            if rng.random() < 0.3:
                fields.append(("QTH", name))
        else:
            dxcc, s, n_, w, e = rng.choice(FOREIGN)
            lat, lon = rng.uniform(s, n_), rng.uniform(w, e)
            if rng.random() < 0.97:
                fields.append(("DXCC", str(dxcc)))
        if rng.random() < 0.1:
            fields += [("LAT", location(lat, "N", "S")), ("LON", location(lon, "E", "W"))]
        else:
            grid = locator(lat, lon, rng.choice([4, 6, 6, 6, 8, 10]))
            fields.append(("GRIDSQUARE", grid[:8]))
            if len(grid) > 8:
                fields.append(("GRIDSQUARE_EXT", grid[8:]))
        if rng.random() < 0.5:
            fields.append(("MY_GRIDSQUARE", "JN61FV"))
        if rng.random() < 0.3:
            fields.append(("QSL_RCVD", "Y"))
        if rng.random() < 0.2:
            fields.append(("LOTW_QSL_RCVD", rng.choice("YN")))
        out.write(" ".join(field(k, v) for k, v in fields) + " <EOR>\n")


if __name__ == "__main__":
    main()
