#!/usr/bin/env bash
# Builds the Debian package of the editor and the renderer: a release build in build/package,
# installed under /usr by CPack, with its dependencies computed from the binaries; the package
# is written to dist/veziroza_<version>_<arch>.deb and its path printed.
#   bash scripts/package.sh [BUILD_FOLDER [PACKAGE_FOLDER]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build/package}
out=${2:-dist}

bash scripts/setup.sh

# Debian's hardening flags for the compiler and the linker.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DVEZIROZA_TESTS=OFF -DVEZIROZA_BENCH=OFF -DVEZIROZA_FUZZ=OFF -DVEZIROZA_STATIC_RENDERER=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/veziroza_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
mkdir -p "$out"
for deb in "$build"/veziroza_*.deb; do
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
done
