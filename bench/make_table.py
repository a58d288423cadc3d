#!/usr/bin/env python3
"""Prints the benchmark table (Markdown) from Google Benchmark JSON files.

usage: make_table.py BENCH.json DRAWING.json [IDLE.txt]
"""
import json
import sys


def load(path):
    """Median real time in ns per benchmark name, and the counters."""
    with open(path) as f:
        data = json.load(f)
    times, counters, context = {}, {}, data.get("context", {})
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("aggregate_name") not in (None, "median"):
            continue
        if b.get("run_type") == "aggregate" or name not in times:
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
            times[name] = b["real_time"] * scale
            counters[name] = {k: v for k, v in b.items() if isinstance(v, (int, float))}
    return times, counters, context


def fmt(ns):
    if ns >= 1e9:
        return f"{ns / 1e9:.2f} s"
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns:.0f} ns"


def main():
    times, counters, context = load(sys.argv[1])
    drawing, _, _ = load(sys.argv[2])
    idle = None
    if len(sys.argv) > 3:
        try:
            with open(sys.argv[3]) as f:
                idle = f.read().split()
        except OSError:
            idle = None

    def t(name):
        return times.get(name)

    rows = []

    def row(what, ours, other, other_label, ratio, target, met):
        rows.append(f"| {what} | {ours} | {other_label}: {other} | {ratio} | {target} | {met} |")

    def ratio_row(what, ours_name, floor_name, floor_label, limit):
        o, f = t(ours_name), t(floor_name)
        if o is None or f is None:
            return
        r = o / f
        row(what, fmt(o), fmt(f), floor_label, f"{r:.2f}×", f"≤ {limit}×", "yes" if r <= limit else f"no, {r / limit:.2f}× over")

    def faster_row(what, ours_name, alt_name, alt_label, limit):
        """The alternative's time over ours: above 1 means ours is faster."""
        o, a = t(ours_name), t(alt_name)
        if o is None or a is None:
            return
        r = a / o
        if limit is None:
            row(what, fmt(o), fmt(a), alt_label, f"{r:.2f}", "— (for comparison)", "—")
        else:
            row(what, fmt(o), fmt(a), alt_label, f"{r:.2f}", f"≥ {limit}",
                "yes" if r >= limit else f"no, {limit / r:.2f}× short")

    ratio_row("F1 lookup by name", "BM_F1_Lookup_Ours", "BM_F1_Lookup_Floor", "pread bisection", 1.2)
    faster_row("F1 lookup by name", "BM_F1_Lookup_Ours", "BM_SQLite_Lookup_Memory", "SQLite index, memory", None)
    faster_row("F1 lookup by name", "BM_F1_Lookup_Ours", "BM_SQLite_Lookup_Disk", "SQLite index, disk", None)
    ratio_row("F2 listing scan (ZZQ)", "BM_F2_Listing_Ours", "BM_F2_Listing_Floor", "buffered read + substring", 1.3)
    faster_row("F2 listing scan (ZZQ)", "BM_F2_Listing_Ours", "BM_SQLite_Like_Memory", "SQLite LIKE, memory", 1.5)
    faster_row("F2 listing scan (ZZQ)", "BM_F2_Listing_Ours", "BM_SQLite_Like_Disk", "SQLite LIKE, disk", 1.5)
    ratio_row("F3/F4 nearest town", "BM_F3_Nearest_Ours", "BM_F3_Nearest_Floor", "bisection + band read", 1.3)
    faster_row("F3/F4 nearest town", "BM_F3_Nearest_Ours", "BM_SQLite_Nearest_Memory", "SQLite R*Tree, memory", 1.0)
    faster_row("F3/F4 nearest town", "BM_F3_Nearest_Ours", "BM_SQLite_Nearest_Disk", "SQLite R*Tree, disk", 1.0)
    for label, key in (("Map redraw D = 3", "D3"), ("Map redraw D = 15", "D15"), ("Dot map", "Dots")):
        o, band, draw = t(f"BM_Map_{key}"), t(f"BM_MapBand_{key}"), drawing.get(f"BM_Map_{key}")
        if o is None or band is None or draw is None:
            continue
        r = o / (band + draw)
        inside = counters.get(f"BM_MapBand_{key}", {}).get("inside")
        what = f"{label} ({inside:.0f} entries in the window)" if inside is not None else label
        row(what, fmt(o), f"{fmt(band)} + {fmt(draw)}", "band read + drawing alone", f"{r:.2f}×", "≤ 1.3× (as the scans)",
            "yes" if r <= 1.3 else f"no, {r / 1.3:.2f}× over")
    for label, key in (("densest towns", "Densest"), ("Gulf of Naples", "Naples"), ("Milan", "Milan"),
                       ("Venice", "Venice"), ("Kornati islands", "Kornati")):
        on, off = f"BM_Geography_D15_{key}_On", f"BM_Geography_D15_{key}_Off"
        read = counters.get(on, {})
        what = f"Map redraw D = 15 with the geography, {label}"
        if "geoBytes" in read and "fileBytes" in read:
            what += f" (reads {read['geoBytes'] / 1024:.1f} of {read['fileBytes'] / 1024:.0f} KiB)"
        parts = (t(on), t(off), t(f"BM_Geography_D15_{key}_Read"), t(f"BM_Geography_D15_{key}_Water"))
        if None not in parts:
            layer, rest = parts[0] - parts[1], parts[0] - parts[1] - parts[2] - parts[3]
            # A difference of two medians below zero is the machine's noise.
            what += (f"; the layer's {fmt(layer) if layer > 0 else 'cost within the noise'}: tiles read "
                     f"{fmt(parts[2])}, water found {fmt(parts[3])}, filled and lines drawn "
                     f"{fmt(rest) if rest > 0 else 'within the noise'}")
        ratio_row(what, on, off, "the same redraw without it", 1.5)
    # The same with the names decluttered (N): the layer and N against the
    # plain redraw, with the change N makes alone (drawing fewer names may
    # cost less than drawing them all).
    for label, key in (("densest towns", "Densest"), ("Gulf of Naples", "Naples"), ("Milan", "Milan"),
                       ("Venice", "Venice"), ("Kornati islands", "Kornati")):
        both, off = f"BM_Geography_D15_{key}_OnNames", f"BM_Geography_D15_{key}_Off"
        what = f"Map redraw D = 15 with the geography and the names decluttered (N), {label}"
        parts = (t(both), t(off), t(f"BM_Geography_D15_{key}_On"), t(f"BM_Geography_D15_{key}_Names"))
        if None not in parts:
            layer, names = parts[2] - parts[1], parts[3] - parts[1]
            what += (f"; the layer {'+' + fmt(layer) if layer > 0 else 'within the noise'}, "
                     f"the names decluttered {'+' if names >= 0 else '−'}{fmt(abs(names))}")
        ratio_row(what, both, off, "the same redraw without either", 1.5)
    read = counters.get("BM_Geography_Dots_On", {})
    what = "Dot map with the geography"
    if "geoBytes" in read and "fileBytes" in read:
        what += f" (reads {read['geoBytes'] / 1024:.1f} of {read['fileBytes'] / 1024:.0f} KiB)"
    ratio_row(what, "BM_Geography_Dots_On", "BM_Geography_Dots_Off", "the same without it", 1.5)
    ratio_row("Start-up to the first form (headless, Esc)", "BM_Startup_Ours/real_time",
              "BM_Startup_Floor/real_time", "trivial program opening two files", 2.0)
    ratio_row("Start-up, the program built without the window front end", "BM_Startup_NoWindow/real_time",
              "BM_Startup_Floor/real_time", "trivial program opening two files", 2.0)
    for label, name in (("--find as a whole process", "BM_Query_Find_Process/iterations:600/real_time"),
                        ("--find as a whole process, 32 768 entries",
                         "BM_Query_Find_Process_32768/iterations:600/real_time")):
        c = counters.get(name)
        if c and c.get("bare_us"):
            r = c["find_us"] / c["bare_us"]
            row(label, fmt(c["find_us"] * 1000), fmt(c["bare_us"] * 1000),
                "the same start-up up to the open data files, run by turns", f"{r:.2f}×", "≤ 1.05×",
                "yes" if r <= 1.05 else f"no, {r / 1.05:.2f}× over")
    batch = t("BM_Query_Batch_AllNames/real_time")
    single = counters.get("BM_Query_Find_Process/iterations:600/real_time", {}).get("find_us")
    lines = counters.get("BM_Query_Batch_AllNames/real_time", {}).get("lines")
    if batch is not None and single and lines:
        many = single * 1000 * lines
        r = batch / many
        row(f"All {lines:.0f} names through `--find -`", fmt(batch), fmt(many),
            f"{lines:.0f} `--find` processes (the median process × {lines:.0f})", f"1/{1 / r:.0f}", "≤ 1/100",
            "yes" if r <= 0.01 else f"no, {r / 0.01:.2f}× over")
    ratio_row("One batch lookup (text answer)", "BM_Query_Batch_Lookup", "BM_F1_Lookup_Ours", "in-process F1", 1.5)
    ratio_row("A batch line that finds nothing", "BM_Query_Batch_NotFound", "BM_Query_Batch_Lookup",
              "a line that finds its name", 3.0)
    ratio_row("A batch line of a name as typed (typed_names.txt)", "BM_Query_Batch_Spelled", "BM_Query_Batch_Lookup",
              "a line that finds its name", 3.0)
    million = t("BM_Query_Batch_Million/iterations:1/real_time")
    if million is not None:
        row("A million mixed lines through `--find -` (1 in 5 unknown)", fmt(million), "10 s", "the target", "—",
            "≤ 10 s", "yes" if million <= 10e9 else f"no, {million / 10e9:.2f}× over")
    c = counters.get("BM_Query_Batch_Empty/iterations:300/real_time")
    if c and c.get("bare_us"):
        r = c["empty_us"] / c["bare_us"]
        row("`--find -` with no line", fmt(c["empty_us"] * 1000), fmt(c["bare_us"] * 1000),
            "a bare start, run by turns", f"{r:.2f}×", "≤ 1.2×", "yes" if r <= 1.2 else f"no, {r / 1.2:.2f}× over")
    ratio_row("One pass of the menu's command loop for F1, redraw included", "BM_Menu_F1Pass",
              "BM_Menu_F1Pass_WholeRedraw", "the same with the form drawn whole, as before", 0.8)
    ratio_row("`--where` of one point in process (its tile read afresh, text answer)", "BM_Where_InProcess",
              "BM_F3_Nearest_Ours", "F3 in process", 2.0)
    for label, name in (("text", "BM_Where_Batch100k_Text/iterations:3"), ("JSON", "BM_Where_Batch100k_Json/iterations:3")):
        o = t(name)
        if o is not None:
            row(f"100,000 points in comuni through `--where -` ({label}; per point {fmt(o / 100000)})", fmt(o),
                "1.5 s", "the target", f"{o / 1.5e9:.2f}×", "≤ 1.5 s", "yes" if o <= 1.5e9 else "no")
    for cell, note in (("JN61", "Lazio, 262 comuni"), ("JN45", "Lombardy, 1,458 comuni")):
        o = t(f"BM_Square_{cell}")
        if o is not None:
            row(f"`--square {cell}` ({note}, its tiles read afresh)", fmt(o), "50 ms", "the target",
                f"{o / 5e7:.2f}×", "≤ 50 ms", "yes" if o <= 5e7 else "no")
    for label, key in (("Rome", "Rome"), ("Milan", "Milan"), ("the Dolomites", "Dolomites")):
        ratio_row(f"Map redraw D = 15 with the boundaries (B), {label}", f"BM_Boundaries_D15_{key}_On",
                  f"BM_Boundaries_D15_{key}_Off", "the same redraw without them", 1.5)
    term = counters.get("BM_Terminal_EditField/iterations:1")
    if term:
        per_key, minimal = term.get("bytes_per_key", 0), term.get("minimal_per_key", 0)
        r = per_key / minimal if minimal else 0
        row("Terminal bytes per keystroke (field editing)", f"{per_key:.1f} B", f"{minimal:.1f} B",
            "minimal encoding of the changed cells", f"{r:.2f}×", "≤ 2×", "yes" if r <= 2 else "no")
        idle_bytes = term.get("idle_bytes", -1)
        row("Terminal bytes when nothing changed", f"{idle_bytes:.0f} B in {term.get('idle_presents', 0):.0f} presents",
            "0 B", "expected", "—", "0", "yes" if idle_bytes == 0 else "no")
    if idle:
        wakeups, seconds = int(idle[0]), float(idle[1])
        row("Idle wake-ups of the terminal program", f"{wakeups} in {seconds:.0f} s", "0", "expected", "—",
            "≈ 0", "yes" if wakeups / seconds < 1 else f"no, {wakeups / seconds:.1f}/s")

    print("| Measure | Ours | Floor or alternative | Ratio (ours ÷ floor; alternative ÷ ours) | Target | Met |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        print(r)

    print()
    print("Cost growth on generated files (time per operation; the fit is Google Benchmark's):")
    print()
    sizes = [2, 8, 64, 512, 4096, 32768]
    print("| Operation | " + " | ".join(str(n) for n in sizes) + " | Fit |")
    print("|---|" + "---|" * (len(sizes) + 1))
    with open(sys.argv[1]) as f:
        raw = json.load(f)["benchmarks"]
    fits = {b["run_name"] if "run_name" in b else b["name"]: b for b in raw if b.get("aggregate_name") == "BigO"}
    rms = {b.get("run_name", b["name"]): b for b in raw if b.get("aggregate_name") == "RMS"}
    for label, name, src in (("lookup (expected log n)", "BM_Growth_Lookup", times),
                             ("listing (expected n)", "BM_Growth_Listing", times),
                             ("nearest (expected ∝ band)", "BM_Growth_Nearest", times),
                             ("map D = 7 (expected ∝ band)", "BM_Growth_Map", times)):
        cells = [fmt(src[f"{name}/{n}"]) if f"{name}/{n}" in src else "—" for n in sizes]
        fit = fits.get(name)
        fit_text = "—"
        if fit:
            fit_text = f"{fit.get('big_o', '')}, RMS {rms[name]['rms'] * 100:.0f}%" if name in rms else fit.get("big_o", "")
        print(f"| {label} | " + " | ".join(cells) + f" | {fit_text} |")
        bands = [counters.get(f"{name}/{n}", {}).get("band") for n in sizes]
        if any(b is not None for b in bands):
            print(f"| … records in its band | " + " | ".join("—" if b is None else f"{b:.0f}" for b in bands) + " | |")

    print()
    print(f"Machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"library build {context.get('library_build_type', '?')}; host {context.get('host_name', '?')}.")


if __name__ == "__main__":
    main()
