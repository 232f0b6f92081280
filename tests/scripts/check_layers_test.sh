#!/usr/bin/env bash
# scripts/check_layers.sh on small trees: a clean one passes; each kind of breach fails and is
# named, among them a library file that reaches for the editor's state or shows a message.
#   check_layers_test.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# A tree that keeps every rule: the editor may include its state; the library values only.
clean_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"/{core,files,export,ui,cli}
  printf '#pragma once\nstruct Diagram {};\n' >"$work/tree/core/diagram.h"
  printf '#include "core/diagram.h"\n' >"$work/tree/files/reader.cpp"
  printf '#include "files/reader.h"\n#include "core/diagram.h"\n' >"$work/tree/export/writer.cpp"
  printf '#pragma once\n#include "files/preferences.h"\nstruct DiagramState {};\n' \
    >"$work/tree/ui/editor_state.h"
  printf '#include "ui/editor_state.h"\nvoid f() { show_attention("x"); }\n' \
    >"$work/tree/ui/save.cpp"
  printf '#include "export/writer.h"\n' >"$work/tree/cli/main.cpp"
}

clean_tree
out=$(sh "$src/scripts/check_layers.sh" "$work/tree") || fail "a clean tree fails: $out"

# Each case: the file, the line put in it, and a word the report must hold.
cases=(
  'core/diagram.h|#include "files/reader.h"|not below core/'
  'files/reader.cpp|#include "export/writer.h"|not below files/'
  'export/writer.cpp|#include "ui/editor_state.h"|not below export/'
  'files/preferences.cpp|#include "editor_state.h"|includes the editor'"'"'s state'
  'core/places.cpp|#include "core/export_settings.h"|includes the editor'"'"'s state'
  'export/save.cpp|    show_attention(message);|show_attention'
  'files/preferences.h|extern DiagramState diagram;|DiagramState'
  'export/vector/files.cpp|RenderOptions o = render_options(export_settings);|export_settings'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line word <<<"$c"
  clean_tree
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if out=$(sh "$src/scripts/check_layers.sh" "$work/tree"); then
    fail "$file with '$line' passes"
  elif [[ $out != *"$file"*"$word"* ]]; then
    fail "$file with '$line': the report does not name it: $out"
  fi
done
exit $failed
