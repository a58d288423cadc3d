#!/usr/bin/env bash
# The logbook commands on generated logs (bench/make_log.py): --adif and
# --awards on 100,000 records and on 400,000, records a second and the
# largest resident set of each run. The target: 100,000 records a second
# at least, and a resident set that does not grow with the log.
#   bench/logbook-bench.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for records in 100000 400000; do
  python3 bench/make_log.py "$records" 24 data/comuni.csv >"$work/log-$records.adi"
done
python3 - "$build" "$work" <<'PY'
import resource, subprocess, sys, time
build, work = sys.argv[1], sys.argv[2]
print("%-9s %9s %8s %12s %9s" % ("command", "records", "seconds", "records/s", "RSS MB"))
for records in (100000, 400000):
    for command in ("--adif", "--awards"):
        start = time.perf_counter()
        # Each run in a child of its own, so that its largest resident set is its alone.
        probe = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], cwd=%r, stdout=subprocess.DEVNULL, "
                 "stderr=subprocess.DEVNULL, check=True); print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)"
                 % build)
        home = ["--from", "JN61FV"] if command == "--adif" else []
        out = subprocess.run([sys.executable, "-c", probe, build + "/bruvex", command,
                              "%s/log-%d.adi" % (work, records)] + home,
                             capture_output=True, text=True, check=True).stdout
        seconds = time.perf_counter() - start
        print("%-9s %9d %8.2f %12.0f %9.1f" % (command, records, seconds, records / seconds, int(out) / 1024))
PY
