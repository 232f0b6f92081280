#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine: as root with apt-get, otherwise
# prints the one command to run.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-dev pkg-config libgtk2.0-dev libgtest-dev
          libbenchmark-dev xvfb xauth xdotool openbox xclip
          # the artwork and icon tools, whose output tests compare with assets/
          python3-pil python3-fonttools python3-pyclipper fonts-noto-core
          # the vector outputs and the readers their tests use
          libcairo2-dev libpng-dev zlib1g-dev poppler-utils qpdf librsvg2-bin pngcheck
          ghostscript mupdf-tools
          # the book's text layout, and its hyphenation with the English patterns
          libpango1.0-dev libhyphen-dev hyphen-en-us
          # the animated GIF of a game, and what its tests read it back with
          libgif-dev gifsicle
          # the game viewer's tests: Debian's Chromium, driven through puppeteer-core (below)
          chromium
          # the Debian package and the checks of what it installs
          dpkg-dev lintian desktop-file-utils libxml2-utils groff-base man-db shared-mime-info
          libglib2.0-bin appstream python3-debian)

missing=()
for p in "${packages[@]}"; do
  # A package whose triggers wait (another install is running) is there all the same.
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null |
    grep -qE "install ok (installed|triggers-pending|triggers-awaited)" || missing+=("$p")
done
# npm may come with a Node.js from elsewhere, which Debian's npm package would fight.
command -v npm >/dev/null || missing+=(npm)

# The viewer's tests drive Chromium through puppeteer-core, the versions fixed by the committed
# lock file; it downloads no browser.
install_test_modules() {
  local dir=tests/viewer
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  command -v npm >/dev/null || return 0
  echo "setup: installing the viewer tests' npm modules"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) ||
    echo "setup: npm ci failed in $dir; the viewer tests will say so"
}
cd "$(dirname "$0")/.."

if [ ${#missing[@]} -eq 0 ]; then
  install_test_modules
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  install_test_modules
else
  echo "setup: these packages are missing; install them with:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
