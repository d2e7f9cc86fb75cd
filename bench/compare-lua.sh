#!/bin/sh
# Runs the same counting loop (add, store, compare, jump on two named ints, 10,000 rounds)
# in the script machine (bench/script_bench, BM_CountingLoopNamedInts) and in Lua 5.4 (on
# global variables, Lua's named lookups), and prints the time per round of each and their
# ratio. Installs the Debian package lua5.4 when missing (as root or through sudo).
#
# Usage: bench/compare-lua.sh [path to script_bench]
# Default: build/bench/script_bench (make bench builds it).
set -eu

BENCH=${1:-build/bench/script_bench}
ROUNDS=10000

if [ ! -x "$BENCH" ]; then
  echo "script_bench not found at $BENCH (build with -DRUV_BENCH=ON, e.g. make bench)" >&2
  exit 2
fi

if ! command -v lua5.4 >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  echo "installing lua5.4" >&2
  $SUDO apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q lua5.4 >&2
fi

# Script machine: nanoseconds per call of the counting method (ROUNDS rounds).
# CSV columns: name, iterations, real_time, cpu_time, time_unit, ...
script_ns=$("$BENCH" --benchmark_filter='^BM_CountingLoopNamedInts$' --benchmark_format=csv 2>/dev/null |
           awk -F, '/^"BM_CountingLoopNamedInts"/ {
             f = ($5 == "s") ? 1e9 : ($5 == "ms") ? 1e6 : ($5 == "us") ? 1e3 : 1
             print $3 * f }')
if [ -z "$script_ns" ]; then
  echo "no result from $BENCH" >&2
  exit 2
fi

# Lua: the same loop, repeated until at least a second has passed; nanoseconds per loop.
lua_ns=$(lua5.4 -e "
  local rounds = $ROUNDS
  local function loop()
    i = 1
    n = rounds
    repeat
      i = i + 1
    until not (i <= n)
  end
  local loops, start = 0, os.clock()
  repeat
    loop()
    loops = loops + 1
  until os.clock() - start >= 1.0
  print(string.format('%.1f', (os.clock() - start) * 1e9 / loops))
")

awk -v s="$script_ns" -v l="$lua_ns" -v r="$ROUNDS" 'BEGIN {
  printf "counting loop, %d rounds: script machine %.1f us, Lua 5.4 %.1f us\n", r, s / 1000, l / 1000
  printf "time ratio script/Lua: %.2f\n", s / l
}'
