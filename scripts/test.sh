#!/usr/bin/env bash
# Installs what is missing, builds Veltrix twice (normal, and with ASan+UBSan
# for the layers without Qt), runs every test, the fuzz targets for a bounded
# time and each benchmark once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs=$(nproc)
fuzz_seconds=${VELTRIX_FUZZ_SECONDS:-30}

echo "== formatting (.clang-format)"
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  unformatted=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*' | cut -d: -f1 | sort -u || true)
  if [ -n "$unformatted" ]; then
    echo "not formatted by clang-format:"; echo "$unformatted"; exit 1
  fi
fi

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRIX_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

echo "== sanitizer build (ASan + UBSan, layers without Qt)"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELTRIX_WITH_QT=OFF -DVELTRIX_SANITIZE=ON -DVELTRIX_FUZZ=ON -DVELTRIX_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure

echo "== fuzz targets (${fuzz_seconds} s each, in parallel)"
# A full class (60 students of 796 bytes, 100 marks) is about 52 KB; the
# targets that read whole classes get inputs that large, the others keep
# libFuzzer's default.
max_len_for() {
  case "$1" in
    fuzz_classfile|fuzz_marksreport|fuzz_classroundtrip|fuzz_recoveryfile) echo 65536 ;;
    *) echo 4096 ;;
  esac
}
shopt -s nullglob
pids=()
for f in build-asan/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  # the time limit is libFuzzer's; timeout only catches a target that ignores it
  ( timeout $((fuzz_seconds + 120)) "$f" -max_total_time="$fuzz_seconds" -max_len="$(max_len_for "$name")" \
      -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="build-asan/$name-" "$corpus" >"build-asan/$name.log" 2>&1 && rm -rf "$corpus" && echo "fuzz $name: ok" ) \
    || { echo "fuzz $name FAILED"; tail -40 "build-asan/$name.log"; exit 1; } &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ "$status" = 0 ] || exit 1

echo "== benchmarks (one short run each)"
for b in build/bench/bench_* build/bench/qbench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01 >/dev/null
  echo "bench $(basename "$b"): ran"
done
echo "== all tests passed"
