#!/usr/bin/env bash
# Runs every window test program many times and reports, per program, how
# many runs passed. A program that depends on timing shows up here long
# before it shows up in CI.
#
#   scripts/repeat-gui-tests.sh [-n RUNS] [-j JOBS] [-b BUILD_DIR] [-l BUSY] [-r REGEX]
#
#   -n RUNS   runs of each program (default 30)
#   -j JOBS   runs at the same time (default 4)
#   -b DIR    build directory (default build)
#   -l BUSY   under load: every run, and BUSY busy loops beside them, share
#             one CPU, so each program gets a fraction of a core and all
#             timing goes out of shape (without taking other cores)
#   -r REGEX  only the programs whose name matches
#
# Exit status 0 when every run passed. The output of failed runs is kept in
# BUILD_DIR/repeat-gui-tests/.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=30 jobs=4 build=build busy=-1 regex=.
while getopts "n:j:b:l:r:" o; do
  case $o in
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    l) busy=$OPTARG ;;
    r) regex=$OPTARG ;;
    *) sed -n '2,17p' "$0"; exit 2 ;;
  esac
done

programs=()
for p in "$build"/tests/tst_*; do
  [ -x "$p" ] && [ -f "$p" ] && [[ $(basename "$p") =~ $regex ]] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "no window test programs in $build/tests (build first)" >&2
  exit 2
fi

out="$build/repeat-gui-tests"
rm -rf "$out"
mkdir -p "$out"

pin=()
busy_pids=()
if [ "$busy" -ge 0 ]; then
  cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
  pin=(taskset -c "$cpu")
  for ((i = 0; i < busy; i++)); do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
  echo "under load: all runs and $busy busy loop(s) on CPU $cpu"
fi
stop_busy() { for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null; done; }
trap stop_busy EXIT

export QT_QPA_PLATFORM=offscreen
one_run() { # program run-number
  local name log
  name=$(basename "$1")
  log="$out/$name.$2.log"
  # Each run in its own working directory, as ctest would give it one.
  if (cd "$(dirname "$1")" && timeout 600 "${pin[@]}" "./$name") >"$log" 2>&1; then
    echo "$name pass" >>"$out/results"
    rm -f "$log"
  else
    echo "$name fail" >>"$out/results"
  fi
}
export -f one_run
export out
export pin_cmd="${pin[*]}"

start=$(date +%s)
for p in "${programs[@]}"; do
  for ((i = 1; i <= runs; i++)); do
    printf '%s\0%s\0' "$p" "$i"
  done
done | xargs -0 -n 2 -P "$jobs" bash -c 'pin=($pin_cmd); one_run "$1" "$2"' _
elapsed=$(($(date +%s) - start))

status=0
printf '%-24s %6s %6s\n' program passed failed
for p in "${programs[@]}"; do
  name=$(basename "$p")
  pass=$(grep -c "^$name pass$" "$out/results" || true)
  fail=$(grep -c "^$name fail$" "$out/results" || true)
  printf '%-24s %6d %6d\n' "$name" "$pass" "$fail"
  [ "$pass" -eq "$runs" ] || status=1
done
echo "$runs runs each, $jobs at a time, ${elapsed}s"
[ $status -eq 0 ] || echo "failed runs: $out/*.log"
exit $status
