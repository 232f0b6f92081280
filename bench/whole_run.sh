#!/usr/bin/env bash
# One diagram per process: the renderer writing the typical position's picture against a small C
# program that only writes a file of the same size with fsync and rename, paired, as a ratio.
#   bash bench/whole_run.sh [RUNS [FOLDER]]     (after scripts/build.sh)
# FOLDER is where the files go (default a new temporary folder); one on a memory file system
# such as /dev/shm leaves out the disk's flush and shows the start-up and drawing alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-300}
out=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/veziroza-whole-run-XXXXXX")
trap 'rm -rf "$out"' EXIT
bench="$root/build/gcc/bench"
"$bench/whole_run_pair" "$runs" -- "$root/build/gcc/cli/veziroza-render" --typical --bmp "$out/typical.bmp" \
  -- "$bench/whole_run_write_only" "$out/floor.bmp"
