#!/usr/bin/env bash
# Builds the program with g++ and lays out the program folder:
#   dist/veziroza/   the editor, veziroza-render, gifs/, readme.txt, LICENSE and CREDITS.txt
#   dist/ChessPositions/   the default output folder beside it
#   bash scripts/build.sh [--programs] [CMAKE_OPTION...]
# With --programs only the editor and the renderer are built, not the tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
targets=()
if [ "${1:-}" = --programs ]; then
  targets=(--target veziroza veziroza-render)
  shift
fi

bash scripts/setup.sh

cmake -S . -B build/gcc -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DVEZIROZA_BENCH=ON "$@" >/dev/null
cmake --build build/gcc "${targets[@]}"

program=dist/veziroza
mkdir -p "$program"
for exe in veziroza veziroza-render veziroza-book; do
  found=$(find build/gcc -maxdepth 2 -type f -name "$exe" -perm -u+x | head -n 1)
  # Replace by rename, so a rebuild works while the editor is running.
  if [ -n "$found" ]; then cp "$found" "$program/$exe.new" && mv -f "$program/$exe.new" "$program/$exe"; fi
done
if [ -d assets/gifs ]; then
  rm -rf "$program/gifs"
  cp -r assets/gifs "$program/gifs"
fi
[ -f assets/readme.txt ] && cp assets/readme.txt "$program/readme.txt"
# The licences: the program's own, and the fonts' for the artwork.
cp LICENSE "$program/LICENSE"
cp assets/CREDITS.txt "$program/CREDITS.txt"
# The default output folder, beside the program folder; a save makes it too when it is missing.
mkdir -p dist/ChessPositions
exit 0
