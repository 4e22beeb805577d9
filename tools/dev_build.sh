#!/usr/bin/env bash
# Incremental developer build: compiles into build/dev and drops the extension modules into
# python/quorva_screener, so that `PYTHONPATH=python python -m pytest` runs against this tree
# without reinstalling. Pass extra CMake definitions as arguments (e.g. -DQUORVA_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUORVA_BUILD_DIR:-build/dev}
# Worktrees of one repository share compiler-cache hits when paths are taken relative to the root.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DQUORVA_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-2}"
for so in "$build"/_quorva_screener*.so "$build"/_indicators*.so; do
  [ -e "$so" ] && cp -f "$so" python/quorva_screener/
done
