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
printf '%-9s %9s %8s %12s %9s\n' command records seconds records/s "RSS MB"
for records in 100000 400000; do
  python3 bench/make_log.py "$records" 24 data/comuni.csv >"$work/log.adi"
  for command in --adif --awards; do
    (cd "$build" && /usr/bin/time -f '%e %M' -o "$work/time" ./bruvex "$command" "$work/log.adi" --from JN61FV \
      >/dev/null 2>"$work/err") || true
    read -r seconds kilobytes <"$work/time"
    python3 -c "import sys; r, s, k = int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]); \
print('%-9s %9d %8.2f %12.0f %9.1f' % (sys.argv[1], r, s, r / max(s, 1e-3), k / 1024))" \
      "$command" "$records" "$seconds" "$kilobytes"
  done
done
