#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for a bounded time each, under atheris (pip package).
#
#   tools/fuzz.sh [seconds-per-target] [target ...]
#
# Default 60 seconds per target (the CI budget); run longer by hand, e.g. `tools/fuzz.sh 1800`.
# Targets: spec (Screener(spec_json) on arbitrary text), command (Screener.command on arbitrary
# text), structured (generated specifications and command sequences over every feed kind),
# differential (against Python's json module), indicators (indicators.compute, Indicator and _run
# with hostile Python objects, awkward arrays and huge sizes), explain (Screener.explain on
# arbitrary request and data texts, over the live store and over scan data). Corpora persist in
# build/fuzz/corpus/<target> (seeded from the tests on first use); a failing input is saved in
# build/fuzz/crashes/. Set PYTHON to choose the interpreter and FUZZ_ENV to prefix the command
# (the sanitizer script preloads its runtime this way). Exits non-zero on the first target that
# finds a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(spec command structured differential indicators explain)
py=${PYTHON:-python3}
if ! $py -c "import atheris" 2>/dev/null; then
  echo "fuzz.sh: atheris is not installed for $py (pip install atheris)" >&2
  exit 2
fi
mkdir -p build/fuzz/crashes
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus"
  echo "== fuzz $t for ${seconds}s"
  start=$(date +%s)
  ${FUZZ_ENV:-} $py tests/fuzz/fuzz_$t.py -max_total_time="$seconds" -rss_limit_mb=8192 \
    -timeout=60 -max_len=65536 -artifact_prefix=build/fuzz/crashes/$t- "$corpus" \
    2> "build/fuzz/$t.log" || { tail -40 "build/fuzz/$t.log" >&2; echo "fuzz $t: FAILED" >&2; exit 1; }
  grep -E '^Done|DONE' "build/fuzz/$t.log" | tail -1 || true
  echo "fuzz $t: ok in $(( $(date +%s) - start ))s"
done
