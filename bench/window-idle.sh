#!/usr/bin/env bash
# The desktop window left alone at the menu under a virtual X server: context
# switches of all its threads, CPU time, threads and largest resident set in
# 30 seconds, from when the menu is shown (the blink of its first seconds
# included), and in the 30 seconds after that.
#   bench/window-idle.sh BUILD_DIR [SECONDS]
# Prints one line per window: "phase switches cpu_ms threads peak_kib".
set -euo pipefail
build=${1:?usage: bench/window-idle.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window-idle: $tool is needed" >&2; exit 1; }
done
number=$((400 + $$ % 300))
display=:$number
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
work=$(mktemp -d)
cleanup() {
  if [ -n "${program:-}" ]; then kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; fi
  kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
(cd "$build" && DISPLAY=$display WAYLAND_DISPLAY= PATH= APPEND= exec ./bruvex --window /NM) &
program=$!
for _ in $(seq 100); do
  DISPLAY=$display xdotool search --name '^Bruvex$' >/dev/null 2>&1 && break
  sleep 0.1
done

# Voluntary and involuntary switches of every thread, and CPU time in ms.
switches() {
  local total=0 n
  for status in /proc/"$program"/task/*/status; do
    n=$(awk '/ctxt_switches/ {s += $2} END {print s}' "$status" 2>/dev/null || echo 0)
    total=$((total + n))
  done
  echo "$total"
}
cpu_ms() {
  local ticks
  ticks=$(awk '{print $14 + $15}' /proc/"$program"/stat)
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
measure() {  # measure PHASE
  local s0 c0 s1 c1
  s0=$(switches); c0=$(cpu_ms)
  sleep "$seconds"
  s1=$(switches); c1=$(cpu_ms)
  echo "$1 $((s1 - s0)) $((c1 - c0)) $(ls /proc/"$program"/task | wc -l) $(awk '/VmHWM/ {print $2}' /proc/"$program"/status)"
}
measure first
measure after
