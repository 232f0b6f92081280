#!/usr/bin/env bash
# Runs every command of the README's code blocks and of the renderer's manual page EXAMPLES, one
# after another in one shell, as a reader pastes them at the project's root: each must exit 0.
# Left out are the lines that install, build or test (sudo ..., bash scripts/...), which the
# other tests cover, and blocks fenced with a language other than sh (a sample of a file).
# The commands run in a fresh folder that holds the project's examples/, with a renderer laid
# out as a program folder on the PATH, so nothing is written into the source tree.
#   examples_test.sh SOURCE_DIR RENDERER
set -uo pipefail
src=$1
render=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

mkdir -p "$work/program" "$work/root"
cp "$render" "$work/program/veziroza-render"
# The book's typesetter, which the renderer runs for --book, stands beside it.
cp "$(dirname "$render")/veziroza-book" "$work/program/veziroza-book"
cp -r "$src/assets/gifs" "$work/program/gifs"
cp -r "$src/examples" "$work/root/examples"

# The README's commands: the lines of ``` and ```sh blocks, a line ending in \ joined to the next.
readme_commands() {
  awk '
    /^```/ {
      if (inside) { inside = 0; next }
      language = substr($0, 4)
      inside = 1; runs = (language == "" || language == "sh" || language == "bash")
      next
    }
    inside && runs { print }
  ' "$src/README.md" | sed -e ':a' -e '/\\$/N; s/\\\n[[:space:]]*/ /; ta'
}
# The manual page's: the .nf/.fi blocks of its EXAMPLES section, groff's escapes undone.
man_commands() {
  awk '
    /^\.SH / { examples = ($0 ~ /^\.SH EXAMPLES/); next }
    examples && /^\.nf/ { inside = 1; next }
    examples && /^\.fi/ { inside = 0; next }
    examples && inside { print }
  ' "$1" | sed -e 's/\\-/-/g; s/\\e/\\/g' | sed -e ':a' -e '/\\$/N; s/\\\n[[:space:]]*/ /; ta'
}

# One script, so that what a line sets (PATH) holds for the lines after it; a line that fails
# is reported with its status and the run goes on.
run_all() { # NAME, then the commands on standard input
  local name=$1 count=0 line
  local script=$work/$name.sh commands=$work/$name.commands
  : >"$commands"
  {
    echo 'export PATH="'"$work/program"':$PATH"'
    echo 'check() { [ "$1" -eq 0 ] || echo "FAILED: exit $1: $(sed -n "$2p" "'"$commands"'")" >&2; }'
    while IFS= read -r line; do
      [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
      [[ $line =~ ^[[:space:]]*(sudo[[:space:]]|bash[[:space:]]+scripts/) ]] && continue
      count=$((count + 1))
      printf '%s\n' "$line" >>"$commands"
      printf '%s\ncheck $? %d\n' "$line" "$count"
    done
  } >"$script"
  # What the commands print is left out; their messages and the failures are kept.
  (cd "$work/root" && bash "$script" </dev/null >"$work/$name.printed" 2>"$work/$name.out")
  echo "$name: $count commands"
  if grep -q '^FAILED' "$work/$name.out"; then
    cat "$work/$name.out"
    failed=1
  fi
}

run_all README < <(readme_commands)
[ "$(grep -c '^veziroza-render' < <(readme_commands))" -ge 8 ] || fail "fewer than 8 renderer commands found in the README"
run_all veziroza-render.1 < <(man_commands "$src/assets/install/veziroza-render.1")
[ "$(grep -c '^veziroza-render' < <(man_commands "$src/assets/install/veziroza-render.1"))" -ge 8 ] ||
  fail "fewer than 8 examples found in veziroza-render.1"

[ $failed -eq 0 ] && echo "documented examples: all ran"
exit $failed
