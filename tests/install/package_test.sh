#!/usr/bin/env bash
# The Debian package as a user gets it.
#   package_test.sh build SOURCE_DIR WORK_DIR
#       builds it with scripts/package.sh into WORK_DIR and checks it with lintian;
#   package_test.sh install SOURCE_DIR WORK_DIR BUILT_RENDERER
#       unpacks it with dpkg -x into a fresh folder and runs it from there as an ordinary user
#       (uid 65534 when run as root) with an empty home, on the X display of $DISPLAY: the
#       renderer, the editor started from the menu entry's Exec line with a diagram file, a save
#       through the dialogs, the preferences, the diagram file type, the manual pages and the
#       completion. Nothing may be written into the unpacked folder.
set -uo pipefail
mode=$1
src=$2
work=$3
failed=0
fail() { echo "FAILED: $*"; failed=1; }

if [ "$mode" = build ]; then
  rm -rf "$work/package"
  mkdir -p "$work"
  if ! bash "$src/scripts/package.sh" "$work/build" "$work/package" >"$work/package.log" 2>&1; then
    tail -n 30 "$work/package.log"
    echo "FAILED: scripts/package.sh"
    exit 1
  fi
  deb=$(ls "$work"/package/veziroza_*_*.deb)
  echo "built $deb"
  dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
  [ "$(dpkg-deb -f "$deb" Recommends)" = bash-completion ] || fail "the package does not recommend bash-completion"
  # lintian declines to run as root without a word; the package is checked all the same.
  lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges'
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors"
  [ $failed -eq 0 ] && echo "package: built and checked"
  exit $failed
fi

built_render=$4
deb=$(ls "$work"/package/veziroza_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAILED: no package in $work/package"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAILED: the editor needs an X display"; exit 1; }

tmp=$(mktemp -d)
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
root=$tmp/root
home=$tmp/home
mkdir -p "$root" "$home"
chmod 755 "$tmp" "$root"
dpkg -x "$deb" "$root" || { echo "FAILED: dpkg -x"; exit 1; }
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# What the user's session would have, and nothing of this test's own environment.
user() {
  "${as_user[@]}" env -i HOME="$home" PATH="$root/usr/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" \
    LANG=C.UTF-8 GIO_USE_VFS=local "$@"
}
in_home() { (cd "$home" && user "$@"); }
snapshot() { (cd "$root" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(snapshot)

# ---- the version of the package, as both programs print it ----
version=$(dpkg-deb -f "$deb" Version)
for program in veziroza veziroza-render; do
  got=$(in_home "$program" --version 2>&1)
  [ "$got" = "$program $version" ] || fail "$program --version: $got, expected $program $version"
done

# ---- the renderer, by name from the PATH, writing into the home ----
in_home veziroza-render --typical --bmp typical.bmp --htm typical.htm || fail "veziroza-render exits $?"
"$built_render" --typical --bmp "$tmp/expected.bmp" >/dev/null
cmp -s "$home/typical.bmp" "$tmp/expected.bmp" || fail "the installed renderer draws another picture"
cmp -s "$home/gifs/wkl.gif" "$src/assets/gifs/wkl.gif" ||
  fail "the web page's images are not the installed image set"

# ---- the examples, copied from the package's documents as the manual page says ----
in_home cp -r "$root/usr/share/doc/veziroza/examples" . || fail "no examples in /usr/share/doc/veziroza"
in_home veziroza-render --batch examples/puzzles.epd --sheet worksheet.pdf --grid 2x2 --solutions \
  2>/dev/null || fail "the worksheet of the installed examples: exit $?"
[ "$(pdfinfo "$home/worksheet.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')" = 4 ] ||
  fail "the worksheet of the 12 installed puzzles is not 3 pages of diagrams and 1 of solutions"

# ---- the editor from the menu entry, with a diagram file ----
entry=$root/usr/share/applications/veziroza.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "veziroza %f" ] || fail "Exec line: $exec_line"
user mkdir "$home/my games"
diagram="$home/my games/Round 3. Board 1.zar"
in_home veziroza-render --fen 8/8/8/4k3/8/8/4P3/4K3 --arrow e2e4 --dot d5 --theme 3 --size large \
  --coords --zar "$diagram" || fail "the renderer wrote no diagram file"

window() { # waits for a window with this title and prints its id
  local id="" _
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
keys() { xdotool key --delay 30 "$@"; }
focus() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || { fail "no window \"$1\""; return 1; }
  xdotool windowfocus --sync "$id"
}
start_editor() { # the Exec line with %f as the file manager fills it in
  local words=() word
  read -ra words <<<"$exec_line"
  local command=()
  for word in "${words[@]}"; do
    if [ "$word" = %f ]; then command+=("$1"); else command+=("$word"); fi
  done
  (cd "$home" && exec "${as_user[@]}" env -i HOME="$home" PATH="$root/usr/bin:/usr/bin:/bin" \
    DISPLAY="$DISPLAY" LANG=C.UTF-8 "${command[@]}") &
  editor_pid=$!
}
wait_for_exit() { # the editor's exit status, or 124 when it is still running after 10 s
  local _
  for _ in $(seq 100); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$editor_pid" 2>/dev/null && { kill "$editor_pid"; wait "$editor_pid"; return 124; }
  wait "$editor_pid"
}

main_title="Veziroza: R.Dozudi 01 October 2006"
[ -z "$(xdotool search --name "^$main_title\$" 2>/dev/null)" ] ||
  fail "another editor is already on the display"
start_editor "$diagram"
if focus "$main_title"; then
  sleep 0.3
  [ -z "$(xdotool search --name '^Attention$' 2>/dev/null)" ] || fail "the editor shows a message at start"
  # Save under a new name through both dialogs; the file's "Coords: YES" ticks the question.
  keys ctrl+s
  focus "Diagram Save" && xdotool type --delay 30 fromfile && keys Tab Return
  focus "Save File" && keys Tab Return
  saved=$home/ChessPositions/fromfile.zar
  # The save writes the diagram file first and the picture and the image set after it: wait for
  # each, not only the first.
  for f in "$saved" "$home/ChessPositions/fromfile.bmp" "$home/ChessPositions/gifs/bbl.gif"; do
    for _ in $(seq 50); do [ -s "$f" ] && break; sleep 0.1; done
  done
  # The save writes back what was read: the diagram was on the board.
  cmp -s "$saved" "$diagram" || fail "the save in ~/ChessPositions differs from the opened file"
  [ -s "$home/ChessPositions/fromfile.bmp" ] || fail "no picture in ~/ChessPositions"
  [ -s "$home/ChessPositions/gifs/bbl.gif" ] || fail "no image set in ~/ChessPositions"
  prefs=$home/.config/veziroza/prefs.txt
  [ "$(head -c 6 "$prefs" 2>/dev/null)" = MEDIUM ] || fail "no preferences in ~/.config/veziroza"
  [ "$(stat -c %a "$home/.config")" = 700 ] || fail "~/.config is not private"
  focus "$main_title" && keys ctrl+q
  focus "Are you sure\\?" && keys shift+Tab Return
  wait_for_exit
  status=$?
  editor_pid=""
  [ $status -eq 0 ] || fail "the editor ended with status $status"
fi

# A file that cannot be read: the editor starts all the same and says why.
start_editor "$home/gone.zar"
[ -n "$(window "$main_title")" ] || fail "the editor did not start with an unreadable file"
[ -n "$(window Attention)" ] || fail "no Attention box for an unreadable file"
kill "$editor_pid" 2>/dev/null
wait "$editor_pid" 2>/dev/null
editor_pid=""

# ---- the desktop: the entry, the file type and which program opens it ----
said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
# The software centre's view: the metainfo and the desktop entry it launches, as installed.
said=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) || fail "appstreamcli validate-tree: $said"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null)
[ -n "$metainfo" ] || fail "no AppStream metainfo in /usr/share/metainfo"
xmllint --noout "$root/usr/share/mime/packages/veziroza.xml" || fail "xmllint on the MIME entry"
share=$tmp/share
mkdir -p "$share/mime/packages" "$share/applications"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/veziroza.xml" \
  "$share/mime/packages/"
cp "$entry" "$share/applications/"
# Both tools warn that the folder is not one they search; the lookups below name it.
databases=$(update-mime-database "$share/mime" 2>&1 && update-desktop-database "$share/applications" 2>&1) ||
  fail "the MIME and desktop databases cannot be built: $databases"
cp "$diagram" "$tmp/no-extension"
chmod -R a+rX "$share" "$tmp/no-extension"
type_of() {
  user env XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$share" \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
[ "$(type_of "$diagram")" = application/x-veziroza-diagram ] || fail "*.zar is $(type_of "$diagram")"
[ "$(type_of "$tmp/no-extension")" = application/x-veziroza-diagram ] ||
  fail "the first line does not tell a diagram: $(type_of "$tmp/no-extension")"
opener=$(user env XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$share" \
  gio mime application/x-veziroza-diagram 2>&1)
grep -q 'veziroza.desktop' <<<"$opener" || fail "no program opens diagram files: $opener"
# PGN files open in the editor too: Import PGN on their games.
for type in application/vnd.chess-pgn application/x-chess-pgn; do
  opener=$(user env XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$share" gio mime "$type" 2>&1)
  grep -q 'veziroza.desktop' <<<"$opener" || fail "no program opens $type: $opener"
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
  ls "$root/usr/share/icons/hicolor/$size/apps/veziroza".* >/dev/null 2>&1 || fail "no $size icon"
done

# ---- the manual pages and the completion, as installed ----
for page in veziroza veziroza-render; do
  text=$(user env MANWIDTH=80 man -M "$root/usr/share/man" "$page" 2>&1)
  grep -q "^NAME" <<<"$text" || fail "man $page: $text"
  warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -ww -z -man 2>&1)
  [ -z "$warnings" ] || fail "groff -ww on $page.1.gz: $warnings"
done
completion=$(user bash -c "source '$root/usr/share/bash-completion/completions/veziroza-render' &&
  complete -p veziroza-render")
[ -n "$completion" ] || fail "the completion does not load"

# ---- the licence: the program's own and the fonts' for the artwork ----
doc=$root/usr/share/doc/veziroza
cmp -s "$doc/copyright" "$src/assets/install/copyright" || fail "the installed copyright file is not assets/install/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "the copyright file is not in the machine-readable format"

# ---- the unpacked folder as it was ----
after=$(snapshot)
[ "$before" = "$after" ] || fail "written into the installed folder: $(diff <(echo "$before") <(echo "$after") | head)"

[ $failed -eq 0 ] && echo "package: installed and used as an ordinary user"
exit $failed
