#!/usr/bin/env bash
# The reference database "a ten-year shop" and the benchmarks of the server procedures
# (bench/README.md).
#   scripts/bench.sh make-db [generator options]   makes bench/data/reference.fdb
#   scripts/bench.sh run [benchmark options]       times the procedures against their targets
#   scripts/bench.sh dataset [benchmark options]   times the dataset layer, on a copy of the file
#   scripts/bench.sh labels [benchmark options]    times the label report shown and saved as PDF
# Builds what it needs (Release) into build-bench/, or $MERCAT_BENCH_BUILD_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERCAT_BENCH_BUILD_DIR:-$root/build-bench}
db=${MERCAT_REFERENCE_DB:-$root/bench/data/reference.fdb}

build_targets() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERCAT_BUILD_TESTS=OFF \
      >/dev/null
  fi
  cmake --build "$build" --target "$@" >/dev/null
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
  make-db)
    build_targets mercat-demodata
    mkdir -p "$(dirname "$db")"
    exec "$build/bin/mercat-demodata" "$db" --force "$@"
    ;;
  run)
    [ -f "$db" ] || { echo "bench: no $db; run: scripts/bench.sh make-db" >&2; exit 2; }
    build_targets mercat-bench-procedures
    exec "$build/bin/mercat-bench-procedures" "$db" "$@"
    ;;
  dataset)
    # It enters sales (and removes them): it works on a copy, which also leaves the reference
    # file free for another benchmark, as the embedded engine opens a file for one process.
    [ -f "$db" ] || { echo "bench: no $db; run: scripts/bench.sh make-db" >&2; exit 2; }
    build_targets mercat-bench-dataset
    copy=$(mktemp -d "${TMPDIR:-/tmp}/mercat-bench-dataset.XXXXXX")
    trap 'rm -rf "$copy"' EXIT
    cp "$db" "$copy/reference.fdb"
    "$build/bin/mercat-bench-dataset" "$copy/reference.fdb" "$@"
    ;;
  labels)
    # Offscreen, with no database: the labels are laid out from a print list in memory.
    build_targets mercat-bench-labels
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} exec "$build/bin/mercat-bench-labels" "$@"
    ;;
  *)
    echo "usage: scripts/bench.sh make-db [--seed N] [--scale F] [--check]" >&2
    echo "       scripts/bench.sh run [--repeat N] [--goods N] [--no-isql] [--markdown]" >&2
    echo "       scripts/bench.sh dataset [--day D] [--repeat N] [--no-isql] [--markdown]" >&2
    echo "       scripts/bench.sh labels [--labels N] [--repeat N] [--markdown]" >&2
    exit 2
    ;;
esac
