#!/usr/bin/env bash
# Makes the README's pictures from the real programs, so they can be made again whenever the
# program's looks change: the editor with a game's position open, photographed on a virtual X
# display, and the same diagram as the renderer draws it for print (PNG) and in colour (SVG).
# Writes assets/readme/*.
#   bash scripts/readme_pictures.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=assets/readme

bash scripts/build.sh >/dev/null
# ImageMagick photographs the window.
if ! command -v import >/dev/null || ! command -v convert >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
  else
    echo "readme_pictures: install ImageMagick first: sudo apt-get install -y --no-install-recommends imagemagick"
    exit 1
  fi
fi

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A program folder of its own, so no preferences or outputs of the user's are touched.
cp -r dist/veziroza "$work/veziroza"
render=$work/veziroza/veziroza-render
# The diagram: a real game, the Opera Game before White's queen sacrifice on b8 and the rook's
# mate on d8, with the two moves as arrows; coloured where the renderer takes a colour letter
# before the squares.
arrows=(--arrow b3b8 --arrow d1d8)
if "$render" --empty --arrow Gb3b8 --svg "$work/probe.svg" >/dev/null 2>&1; then
  arrows=(--arrow Gb3b8 --arrow Rd1d8)
fi
diagram=(--pgn examples/games.pgn --game 1 --ply 30 "${arrows[@]}" --coords --theme 0)
"$render" "${diagram[@]}" --zar "$work/example.zar"
mkdir -p "$out"
# The two drawings the renderer makes, in one style: for print, and in colour.
"$render" "${diagram[@]}" --style print --png "$out/diagram-print.png" --px 624
rm -f "$out/diagram.svg"
"$render" "${diagram[@]}" --svg "$out/diagram.svg"
# PNG without the time chunks ImageMagick would add, so that an unchanged picture stays the same.
png() { convert "$1" -strip -define png:exclude-chunks=date,time "$2"; }

# The editor on a display of its own, started with the diagram file. The server takes a free
# display itself and writes its number once it accepts clients, as for the tests.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "readme_pictures: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
# The editor takes its first theme from the clock (seconds modulo 8) and keeps it in the
# palette; starting at the beginning of such a second gives the diagram's theme 0 throughout.
while [ $(($(date +%s) % 8)) -ne 7 ]; do sleep 0.1; done
while [ $(($(date +%s) % 8)) -ne 0 ]; do sleep 0.01; done
HOME=$work "$work/veziroza/veziroza" "$work/example.zar" &
editor_pid=$!
id=""
for _ in $(seq 100); do
  id=$(xdotool search --name '^Veziroza: ' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "readme_pictures: the editor did not start"; exit 1; }
sleep 1 # the board is drawn once the window is shown
import -window "$id" "$work/editor.png"
png "$work/editor.png" "$out/editor.png"
ls -l "$out"
