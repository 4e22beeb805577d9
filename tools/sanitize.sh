#!/usr/bin/env bash
# Sanitizer runs of the extension.
#
#   tools/sanitize.sh address [--full] [fuzz-seconds]   # AddressSanitizer + UndefinedBehaviorSanitizer
#   tools/sanitize.sh thread  [symbols]                 # ThreadSanitizer over the parallel scan
#
# address: builds the package with -DQUORVA_SANITIZE=ON into build/asan (its own build directory;
#   the developer build in python/ is left alone), assembles it as build/asan/pkg, then runs with
#   the sanitizer runtime preloaded (the interpreter itself is not instrumented):
#     - a sample of the test suite (protocol, reader, specification, engine, binding and hostile
#       input tests, plus the contract suite restricted by QUORVA_SAN_CONTRACT, default "Sma or
#       Rsi or Stochastic or Median or Quantile or Vpin"); --full runs the whole suite instead;
#     - every fuzz target (the indicator module's included) for fuzz-seconds each (default 30; CI uses this; run longer by hand).
#   UBSan also checks float-to-integer casts that overflow (a NaN cast to a size). The thread
#   start-up tests run with tools/fail_thread_start.c preloaded after the sanitizer runtime.
#   Leak detection is off (CPython keeps its own allocations at exit); leaks are covered by the
#   flat-memory test in a plain build.
# thread: builds with -fsanitize=thread into build/tsan and runs tests/fuzz/stress_scan.py over
#   `symbols` symbols (default 2000) with 2 workers at least.
# Any sanitizer report fails the run (halt_on_error, and the logs are searched for reports).
# Needs gcc/g++ with the sanitizer runtimes (Debian: g++, libasan8, libubsan1, libtsan2), cmake,
# ninja, and for the fuzz targets the atheris pip package.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-address}
shift || true
py=${PYTHON:-python3}
# The interpreter's own binary: `python3` may be a wrapper script (a pyenv shim is one), and a
# preloaded sanitizer runtime would then start inside the shell that runs it (TSan crashes there).
py=$($py -c 'import sys; print(sys.executable)')
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR=1
jobs=${JOBS:-2}

for tool in cmake ninja g++; do
  command -v $tool >/dev/null || { echo "sanitize.sh: $tool is missing" >&2; exit 2; }
done

assemble() {  # build dir -> build/<mode>/pkg/quorva_screener with the sanitized modules
  local build=$1 pkg=$1/pkg/quorva_screener
  rm -rf "$pkg" && mkdir -p "$pkg"
  cp -r python/quorva_screener/. "$pkg"/
  rm -rf "$pkg"/*.so "$pkg"/__pycache__
  cp "$build"/_quorva_screener*.so "$build"/_indicators*.so "$pkg"/
}

runtime() {  # the shared sanitizer runtime of the compiler, to preload
  local lib
  lib=$(g++ -print-file-name="$1")
  [ -e "$lib" ] || { echo "sanitize.sh: $1 not found (install the compiler's sanitizer runtime)" >&2; exit 2; }
  echo "$lib"
}

check_logs() {
  if grep -lE 'ERROR: (Address|Thread|Leak)Sanitizer|WARNING: ThreadSanitizer|runtime error:' "$@" 2>/dev/null; then
    echo "sanitize.sh: sanitizer reports found in the logs above" >&2
    exit 1
  fi
}

case "$mode" in
address)
  full=0
  if [ "${1:-}" = "--full" ]; then full=1; shift; fi
  seconds=${1:-30}
  build=build/asan
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVA_WERROR=ON \
    -DQUORVA_SANITIZE=ON -DCMAKE_CXX_FLAGS="-fsanitize=float-cast-overflow" >/dev/null
  cmake --build $build -j "$jobs"
  assemble $build
  cc -shared -fPIC -O1 -o $build/fail_thread_start.so tools/fail_thread_start.c -ldl
  export QUORVA_THREAD_SHIM=$PWD/$build/fail_thread_start.so
  # The C++ runtime is preloaded after the sanitizer's: the interpreter does not link it, and
  # without it at start-up the sanitizer cannot find the real __cxa_throw, so the first C++
  # exception (a failed thread start, an allocation failure) would abort the process.
  export LD_PRELOAD="$(runtime libasan.so) $(runtime libstdc++.so)"
  export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=0:allocator_may_return_null=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export QUORVA_PKG=$build/pkg
  mkdir -p $build/logs
  if [ $full = 1 ]; then
    PYTHONPATH=$build/pkg $py -m pytest -q -p no:cacheprovider tests 2>&1 | tee $build/logs/pytest.log
  else
    PYTHONPATH=$build/pkg $py -m pytest -q -p no:cacheprovider \
      tests/test_protocol.py tests/test_json.py tests/test_reading.py tests/test_spec.py \
      tests/test_binding.py \
      tests/test_engine_demo.py tests/test_engine_eval.py tests/test_engine_live.py \
      tests/test_engine_scan.py tests/test_hostile_input.py tests/test_hostile_indicators.py \
      tests/test_indicators_api.py \
      "tests/test_contract.py" -k "not test_contract or ${QUORVA_SAN_CONTRACT:-Sma or Rsi or Stochastic or Median or Quantile or Vpin}" \
      2>&1 | tee $build/logs/pytest.log
  fi
  [ "${PIPESTATUS[0]}" = 0 ] || { echo "sanitize.sh: tests failed under the sanitizers" >&2; exit 1; }
  if [ "$seconds" != 0 ]; then
    PYTHON=$py FUZZ_ENV="env PYTHONPATH=$build/pkg" tools/fuzz.sh "$seconds" 2>&1 | tee $build/logs/fuzz.log
    [ "${PIPESTATUS[0]}" = 0 ] || { echo "sanitize.sh: fuzzing failed under the sanitizers" >&2; exit 1; }
    check_logs build/fuzz/*.log
  fi
  check_logs $build/logs/*.log
  echo "sanitize.sh address: clean"
  ;;
thread)
  symbols=${1:-2000}
  build=build/tsan
  # -O1 -g1 keeps the build short and the reports readable.
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DQUORVA_WERROR=ON -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
  cmake --build $build -j "$jobs"
  assemble $build
  mkdir -p $build/logs
  LD_PRELOAD="$(runtime libtsan.so)" TSAN_OPTIONS="halt_on_error=1:exitcode=66" \
    QUORVA_PKG=$build/pkg $py tests/fuzz/stress_scan.py "$symbols" 3 2>&1 | tee $build/logs/scan.log
  [ "${PIPESTATUS[0]}" = 0 ] || { echo "sanitize.sh: the threaded scan failed under TSan" >&2; exit 1; }
  check_logs $build/logs/scan.log
  echo "sanitize.sh thread: clean"
  ;;
*)
  echo "usage: tools/sanitize.sh address [--full] [fuzz-seconds] | thread [symbols]" >&2
  exit 2
  ;;
esac
