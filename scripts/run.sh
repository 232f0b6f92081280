#!/usr/bin/env bash
# Sets up, builds the editor and the renderer (not the tests), lays out the program folder and
# starts the editor, which needs an X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" --programs
program="$root/dist/veziroza"
if [ -x "$program/veziroza" ] && [ -n "${DISPLAY:-}" ]; then
  exec "$program/veziroza" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "The editor needs an X display, and DISPLAY is not set. The command-line renderer is ready:"
else
  echo "The editor is not built yet. The command-line renderer is ready:"
fi
echo "  $program/veziroza-render --typical --coords --zar t.zar --htm t.htm"
echo "  $program/veziroza-render --help"
exit 1
