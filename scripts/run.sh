#!/usr/bin/env bash
# Sets up, builds, lays out the program folder and starts the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
program="$root/dist/veziroza"
if [ -x "$program/veziroza" ]; then
  exec "$program/veziroza" "$@"
fi
echo "The editor is not built yet. The command-line renderer is ready:"
echo "  $program/veziroza-render --typical --coords --zar t.zar --htm t.htm"
echo "  $program/veziroza-render --help"
