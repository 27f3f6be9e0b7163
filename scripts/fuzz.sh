#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a bounded time, several
# at once, from its seed corpus (made afresh from the generated data files
# and small cases) and the corpus that earlier runs grew in the build
# directory. Any finding fails the run, with the input that caused it and
# the command that repeats it.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Environment: FUZZ_BUILD (build directory, default build-fuzz), FUZZ_JOBS
# (targets run at once, default the number of processors; "all" for every
# target at once), FUZZ_BUILD_JOBS
# (compile jobs), FUZZ_FLAGS (more libFuzzer flags, for instance -runs=N).
set -eu

cd "$(dirname "$0")/.."
seconds=${1:-20}
[ $# -gt 0 ] && shift
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" = all ] && jobs=$(nproc 2>/dev/null || echo 2)
build_jobs=${FUZZ_BUILD_JOBS:-$jobs}
extra_flags=${FUZZ_FLAGS:-}

all_targets="fuzz_nik fuzz_pal fuzz_pcx fuzz_wav fuzz_setup_file fuzz_setup_dialogue fuzz_ultrasnd
fuzz_distance fuzz_key_script fuzz_terminal_keys fuzz_options"
targets=${*:-$all_targets}
[ "${FUZZ_JOBS:-}" = all ] && jobs=$(printf '%s\n' $targets | wc -l)

cxx=${FUZZ_CXX:-clang++}
cc=${FUZZ_CC:-clang}
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz: $cxx is missing (scripts/install-deps.sh installs clang)" >&2
  exit 1
fi
# libFuzzer comes with the compiler's runtime package (libclang-rt-dev).
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>"$probe/err"; then
  echo "fuzz: $cxx cannot build with -fsanitize=fuzzer (install libclang-rt-dev):" >&2
  cat "$probe/err" >&2
  exit 1
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=$cc CXX=$cxx cmake -S . -B "$build" -DMARTELO_FUZZ=ON -DMARTELO_BENCHMARKS=OFF -DMARTELO_WITH_SDL=OFF
fi
cmake --build "$build" --target fuzz_all -j "$build_jobs"

# Absolute paths: the targets work in directories of their own.
build=$(cd "$build" && pwd)
dicts=$(pwd)/fuzz
bin="$build/fuzz"
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$bin/martelo-fuzz-seeds" "$seeds" "$build/data"
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"

# Per-target flags: the dictionary and the largest input (the pictures and
# sounds are as large as the generated files, the texts short).
flags_for() {
  case $1 in
    fuzz_nik | fuzz_pcx | fuzz_wav) echo "-max_len=70000" ;;
    *) echo "-max_len=4096" ;;
  esac
  case $1 in
    fuzz_wav) echo "-dict=$dicts/wav.dict" ;;
    fuzz_key_script) echo "-dict=$dicts/key_script.dict" ;;
    fuzz_terminal_keys) echo "-dict=$dicts/terminal_keys.dict" ;;
    fuzz_options) echo "-dict=$dicts/options.dict" ;;
  esac
}

run_one() {
  target=$1
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus" "$seeds/$target"
  # shellcheck disable=SC2046
  started=$(date +%s)
  "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -close_fd_mask=3 -artifact_prefix="$build/fuzz-findings/$target-" $(flags_for "$target") $extra_flags \
    "$corpus" "$seeds/$target" >"$build/fuzz-logs/$target.log" 2>&1 && status=0 || status=$?
  took=$(($(date +%s) - started))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$target.log" | tail -n 1)
  if [ $status -eq 0 ]; then
    printf 'fuzz: %-22s %12s runs in %ss, no finding\n' "$target" "${execs:-?}" "$took"
  else
    printf 'fuzz: %-22s FINDING (exit status %s) after %s runs\n' "$target" "$status" "${execs:-?}"
  fi
  return $status
}
export -f run_one flags_for
export build bin seeds seconds extra_flags dicts

echo "fuzz: $seconds s per target, $jobs at once"
failed=0
# shellcheck disable=SC2086
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}' || failed=1

if [ $failed -ne 0 ]; then
  echo "fuzz: FAILED: a fuzz target found an input that breaks an expectation or the sanitizers." >&2
  for log in "$build"/fuzz-logs/*.log; do
    if grep -qE 'ERROR: |expectation failed|runtime error|Test unit written' "$log"; then
      echo "---- $log" >&2
      grep -E -A30 'ERROR: |expectation failed|runtime error' "$log" | head -60 >&2
      grep 'Test unit written' "$log" >&2 || true
    fi
  done
  echo "fuzz: repeat one with: $bin/TARGET $build/fuzz-findings/TARGET-crash-..." >&2
  exit 1
fi
