#!/usr/bin/env bash
# The files a desktop installation reads, checked by the tools that read them: the desktop entry,
# the AppStream metainfo, the MIME entry, both manual pages, and the bash completion run in bash.
# Every option of the renderer's option table (printed by OPTION_TABLE) must be in its manual
# page and offered by the completion, with a value after it when it takes one and none when it
# does not, and every place that names the version names the one the programs print.
#   install_files_test.sh SOURCE_DIR RENDERER OPTION_TABLE [EDITOR]
set -uo pipefail
src=$1
render=$2
option_table=$3
editor=${4:-}
files=$src/assets/install
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Not even a hint: a desktop shows the entry under each main category it names.
said=$(desktop-file-validate "$files/veziroza.desktop" 2>&1) || fail "desktop-file-validate veziroza.desktop"
[ -z "$said" ] || fail "desktop-file-validate veziroza.desktop: $said"
xmllint --noout "$files/veziroza.xml" || fail "xmllint veziroza.xml"
metainfo=$(ls "$files"/*.metainfo.xml)
said=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $said"
# The metainfo's file name is its id, and it launches the desktop entry installed beside it.
id=$(xmllint --xpath 'string(/component/id)' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo of $id is named $(basename "$metainfo")"
[ "$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")" = veziroza.desktop ] ||
  fail "the metainfo does not launch veziroza.desktop"

# One version everywhere: what the programs print, the manual pages' headers, the changelog's
# latest entry and the metainfo's latest release.
version=$("$render" --version | sed -n '1s/^veziroza-render //p')
[ -n "$version" ] || fail "veziroza-render --version: $("$render" --version)"
if [ -n "$editor" ]; then
  # Without a display: the editor answers before the toolkit starts.
  got=$(env -u DISPLAY "$editor" --version 2>&1) || fail "veziroza --version exits $?"
  [ "$got" = "veziroza $version" ] || fail "veziroza --version: $got, expected veziroza $version"
fi
for page in veziroza.1 veziroza-render.1; do
  grep -q "^\.TH .* \"Veziroza $version\" " "$files/$page" || fail "$page: $(grep '^\.TH' "$files/$page"), expected Veziroza $version"
done
[ "$(sed -n '1s/^veziroza (\([^)]*\)).*/\1/p' "$files/changelog")" = "$version" ] ||
  fail "changelog: $(head -n 1 "$files/changelog"), expected $version"
release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")
[ "$release" = "$version" ] || fail "the metainfo's latest release is $release, expected $version"
for page in veziroza.1 veziroza-render.1; do
  warnings=$(groff -ww -z -man "$files/$page" 2>&1)
  [ -z "$warnings" ] || fail "groff -ww on $page: $warnings"
  text=$(MANWIDTH=80 man -l "$files/$page" 2>&1) || fail "man -l $page"
  for section in NAME SYNOPSIS DESCRIPTION FILES "SEE ALSO"; do
    grep -q "^$section" <<<"$text" || fail "$page has no $section section"
  done
done
grep -q '^EXIT STATUS' <<<"$(MANWIDTH=80 man -l "$files/veziroza-render.1")" ||
  fail "veziroza-render.1 has no EXIT STATUS section"

# The renderer's options from its option table: each spelling and the word of its value.
"$render" --help >/dev/null || fail "$render --help"
table=$("$option_table") || fail "$option_table"
mapfile -t options < <(cut -d' ' -f1 <<<"$table" | sort -u)
[ ${#options[@]} -ge 10 ] || fail "only ${#options[@]} options in the option table"
# Options whose value is a file: "--zar FILE", "--out-dir DIR", "--sheet FILE.pdf".
mapfile -t file_options < <(grep -E '^[^ ]+ (FILE|DIR)' <<<"$table" | cut -d' ' -f1 | sort -u)

# The completion, run in bash as bash runs it for a Tab after "$@".
complete_words() {
  (cd "$work" && bash -c '
    source "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
    _veziroza_render
    printf "%s\n" "${COMPREPLY[@]}" | sort' "$files/veziroza-render.bash" veziroza-render "$@")
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/a.zar" "$work/b.htm" "$work/c.bmp" "$work/d.txt" "$work/e.svg" "$work/f.pdf" \
  "$work/g.png" "$work/h.pgn"
mkdir "$work/folder"

offered=$(complete_words -)
for option in "${options[@]}"; do
  grep -qxF -- "$option" <<<"$offered" ||
    fail "the completion does not offer $option: add it to assets/install/veziroza-render.bash"
  grep -qF -- "${option//-/\\-}" "$files/veziroza-render.1" ||
    fail "veziroza-render.1 does not describe $option: add it to assets/install/veziroza-render.1"
done
for option in $offered; do
  # A here-string, not a pipe: grep -q stops reading at the first match, and under pipefail the
  # writer's broken pipe would count as a miss.
  grep -qxF -- "$option" <<<"$(printf '%s\n' "${options[@]}")" ||
    fail "the completion offers $option, which is not in the option table"
done

# An option that takes a value is completed with its files or its words, a flag with neither.
kinds=$(bash -c 'source "$0"
  for o in "$@"; do
    k=""
    [[ -n ${_veziroza_render_files[$o]+x} || -n ${_veziroza_render_values[$o]+x} ]] && k=value
    for f in $_veziroza_render_flags; do [[ $f == "$o" ]] && k=${k}flag; done
    echo "$o ${k:-none}"
  done' "$files/veziroza-render.bash" "${options[@]}")
while read -r option value; do
  expected=flag
  [ -n "$value" ] && expected=value
  got=$(grep -E "^$option " <<<"$kinds" | cut -d' ' -f2)
  [ "$got" = "$expected" ] || fail "the completion takes $option as a $got, the option table as a $expected"
done <<<"$table"

# After an option that names a file: the folders and the files with its extension.
for option in "${file_options[@]}"; do
  ext=$(bash -c 'source "$0"; printf "%s" "${_veziroza_render_files[$1]-none}"' \
    "$files/veziroza-render.bash" "$option")
  # An output option named after its format ("--bmp FILE") takes files of that extension.
  if [[ $option =~ ^--([a-z]{3})$ && $ext != none && $ext != "${BASH_REMATCH[1]}" ]]; then
    fail "$option offers files of extension \"$ext\""
  fi
  case $ext in
  none) fail "$option takes a file: give its extension in _veziroza_render_files" ;;
  /) expected="folder" ;;
  "") expected=$(cd "$work" && ls) ;;
  *) expected=$(printf 'folder\n%s\n' "$(cd "$work" && ls -- *."$ext" 2>/dev/null)" | sed '/^$/d' | sort) ;;
  esac
  [ "$ext" = none ] && continue
  got=$(complete_words "$option" "")
  [ "$got" = "$expected" ] || fail "after $option: offered [$got], expected [$expected]"
  got=$(complete_words "$option" = "")
  [ "$got" = "$expected" ] || fail "after $option=: offered [$got], expected [$expected]"
done
[ "$(complete_words "")" = "$(printf 'a.zar\nfolder')" ] || fail "the diagram file: $(complete_words "")"
[ "$(complete_words --size m)" = medium ] || fail "--size m: $(complete_words --size m)"
[ "$(complete_words --dot e | wc -l)" = 8 ] || fail "--dot e: $(complete_words --dot e)"
# The themes the renderer takes, as its help gives them from the theme table, are the ones the
# completion offers and the manual page names.
last_theme=$("$render" --help | sed -n 's/.*colour theme 0-\([0-9]\) .*/\1/p')
[ -n "$last_theme" ] || fail "the renderer's help names no range of themes"
[ "$(complete_words --theme "")" = "$(seq 0 "${last_theme:-0}")" ] ||
  fail "--theme: offered [$(complete_words --theme "" | tr '\n' ' ')], the renderer takes 0 to $last_theme"
grep -qF "Colour theme 0 to $last_theme " "$files/veziroza-render.1" ||
  fail "veziroza-render.1 does not give the themes as 0 to $last_theme"

[ $failed -eq 0 ] && echo "install files: all checks passed"
exit $failed
