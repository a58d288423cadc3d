#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints one table: each measure on the
# real data beside its floor and its alternative, the cost growth on
# generated files, and the machine. The raw results stay in build-bench/.
#   bench/run-benchmarks.sh            (BENCH_REPETITIONS, BENCH_MIN_TIME)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD_DIR:-build-bench}
jobs=${BENCH_JOBS:-$(nproc)}
repetitions=${BENCH_REPETITIONS:-5}
min_time=${BENCH_MIN_TIME:-0.2}

# The build's own output goes to a log, shown only when it fails.
quietly() {
  mkdir -p "$build"
  "$@" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
}
quietly cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRUVEX_BENCH=ON -DBRUVEX_TESTS=OFF
quietly cmake --build "$build" -j"$jobs" --target bruvex bruvex-window bruvex_bench bruvex_bench_drawing
# The program once more without the desktop window front end, for the
# start-up row that shows what its libraries cost.
quietly cmake -S . -B "$build/no-window" -DCMAKE_BUILD_TYPE=Release -DBRUVEX_TESTS=OFF -DBRUVEX_WINDOW=OFF
quietly cmake --build "$build/no-window" -j"$jobs" --target bruvex

# The repetitions of every measure are run in a random order among those of
# the others, so that a change in the machine's load while the run goes on
# weighs on a measure and its floor alike.
common=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
        --benchmark_enable_random_interleaving=true
        --benchmark_min_time="$min_time" --benchmark_format=console)
BRUVEX_BENCH_NO_WINDOW_BINARY="$PWD/$build/no-window/bruvex" \
  "$build/bench/bruvex_bench" "${common[@]}" --benchmark_out="$build/bench.json" --benchmark_out_format=json \
  >"$build/bench.txt"
"$build/bench/bruvex_bench_drawing" "${common[@]}" --benchmark_out="$build/drawing.json" \
  --benchmark_out_format=json >"$build/drawing.txt"

# Idle wake-ups: the program at a terminal (tmux, its own server), watched
# by strace for ten seconds after it has been left alone for two.
idle="$build/idle.txt"
rm -f "$idle"
if command -v tmux >/dev/null && command -v strace >/dev/null; then
  socket="bruvex-bench-$$"
  work=$(mktemp -d)
  tmux -L "$socket" new-session -d -s idle -x 80 -y 25 \
    "cd '$PWD/$build' && echo \$\$ > '$work/pid' && exec ./bruvex --terminal"
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p -t idle 2>/dev/null | grep -q F10 && break
    sleep 0.1
  done
  sleep 2
  seconds=10
  timeout -s INT "$seconds" strace -f -qq -e trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,nanosleep,clock_nanosleep,read \
    -p "$(cat "$work/pid")" -o "$work/trace" || true
  # Each return from a wait is one wake-up.
  wakeups=$(grep -cE '^[0-9]+ +(poll|ppoll|select|pselect6|epoll_wait|epoll_pwait|nanosleep|clock_nanosleep)\(' "$work/trace" || true)
  echo "$wakeups $seconds" >"$idle"
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
fi

python3 bench/make_table.py "$build/bench.json" "$build/drawing.json" "$idle"

# Instructions of a bare start, a query and a dense map redraw, counted by
# callgrind (they do not move with the machine's load).
if command -v valgrind >/dev/null; then
  count() {  # count WORDS...: instructions of one run
    (cd "$build" && valgrind --tool=callgrind --callgrind-out-file=/dev/null ./bruvex "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : //p')
  }
  bare=$(count --version)
  find=$(count --find roma)
  redraws=""
  for _ in $(seq 20); do redraws="$redraws \"l\""; done
  open=$(count /V --keys 'Tab "JN45OL" F10 "xxxxxxx" Esc Esc')
  drawn=$(count /V --keys "Tab \"JN45OL\" F10 \"xxxxxxx\" $redraws Esc Esc")
  echo
  echo "| Instructions (callgrind) | Count |"
  echo "|---|---|"
  echo "| bare start (--version) | $bare |"
  echo "| --find roma | $find ($(python3 -c "print(f'{$find / $bare:.2f}')")x the bare start) |"
  echo "| one D = 15 redraw over Milan (JN45OL, 20 redraws averaged) | $(( (drawn - open) / 20 )) |"
  # Venice, the layer's worst place among the towns: plain, with the layer,
  # and with the layer and the names decluttered.
  for words in "" "--geography" "--geography --declutter"; do
    # shellcheck disable=SC2086
    open=$(count /V $words --keys 'Tab "JN65EK" F10 "xxxxxx" Esc Esc')
    # shellcheck disable=SC2086
    drawn=$(count /V $words --keys "Tab \"JN65EK\" F10 \"xxxxxx\" $redraws Esc Esc")
    echo "| one D = 15 redraw over Venice (JN65EK)${words:+ with $words} | $(( (drawn - open) / 20 )) |"
  done
fi

# The desktop window left alone at the menu under Xvfb: context switches of
# all its threads, CPU time, threads and largest resident set in 30 s.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  echo
  echo "| Window at the menu under Xvfb | Context switches in 30 s | CPU | Threads | Largest resident set |"
  echo "|---|---|---|---|---|"
  bench/window-idle.sh "$build" 30 2>/dev/null | while read -r phase switches cpu threads peak; do
    case $phase in
      first) what="the first 30 s from the menu (5 s of blinking)" ;;
      *) what="the 30 s after" ;;
    esac
    echo "| $what | $switches | $cpu ms | $threads | $peak KB |"
  done
fi

# --list's memory against the size of its answer: the largest resident set
# of the process (GNU time) for answers from none to nearly every entry.
if [ -x /usr/bin/time ]; then
  echo
  echo "| --list answer | Output bytes | Largest resident set |"
  echo "|---|---|---|"
  for fragment in zzzz "SAN GIO" SAN O A; do
    for format in "" --json; do
      bytes=$(cd "$build" && { ./bruvex --list "$fragment" $format 2>/dev/null || true; } | wc -c)
      kb=$(cd "$build" && { /usr/bin/time -f %M ./bruvex --list "$fragment" $format 2>&1 >/dev/null || true; } | tail -1)
      echo "| \`$fragment\` ${format:-text} | $bytes | $kb KB |"
    done
  done
fi
# The queries and the menu beside their anchors, by turns in one run: the
# sqlite3 tool, a k-d tree (SciPy) and, when BENCH_PREVIOUS_BINARY and
# BENCH_PREVIOUS_DATA name one, the previous build in its data directory.
if command -v sqlite3 >/dev/null && /usr/bin/python3 -c 'import scipy.spatial' 2>/dev/null; then
  echo
  previous=()
  if [ -n "${BENCH_PREVIOUS_BINARY:-}" ] && [ -n "${BENCH_PREVIOUS_DATA:-}" ]; then
    previous=("$BENCH_PREVIOUS_BINARY" "$BENCH_PREVIOUS_DATA")
  fi
  /usr/bin/python3 bench/anchors.py "$build" "${previous[@]}"
fi
echo
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) threads available"
