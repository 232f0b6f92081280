#!/bin/sh
# Fails when a source file includes from a folder above its own. The layers, lowest first:
# core and assets, then files, then export, then ui and cli. A folder may include from its own
# folder and from lower layers only.
# The library (core, files, export) also takes the editor's state as values and shows no
# message: none of its files includes the editor's state, the export settings or the window
# link, from whatever folder, nor names them.
# Run from the repository's root, or give the root as the argument.
cd "${1:-.}" || exit 2
status=0
layer() {
  case "$1" in
    core | assets) echo 0 ;;
    files) echo 1 ;;
    export) echo 2 ;;
    ui | cli) echo 3 ;;
    *) echo 9 ;;
  esac
}
for folder in core assets files export ui cli; do
  [ -d "$folder" ] || continue
  own=$(layer "$folder")
  for file in $(find "$folder" -name '*.h' -o -name '*.cpp' -o -name '*.inc' | sort); do
    for included in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
      [ "$included" = "$folder" ] && continue
      if [ "$(layer "$included")" -ge "$own" ]; then
        echo "$file includes from $included/, which is not below $folder/"
        status=1
      fi
    done
  done
done
state_headers='(editor_state|editor_save|diagram_state|export_settings|window_link)\.h'
state_names='DiagramState|export_settings|show_attention|board_view_redraw|reload_piece_images'
for folder in core files export; do
  [ -d "$folder" ] || continue
  for file in $(find "$folder" -name '*.h' -o -name '*.cpp' -o -name '*.inc' | sort); do
    if grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]([a-z_]*/)*$state_headers[\">]" "$file"; then
      echo "$file includes the editor's state, which the library takes as values"
      status=1
    fi
    if grep -qwE "$state_names" "$file"; then
      echo "$file names the editor's state or its messages: $(grep -owE "$state_names" "$file" | sort -u | tr '\n' ' ')"
      status=1
    fi
  done
done
exit $status
