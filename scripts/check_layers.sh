#!/bin/sh
# Fails when a source file includes from a folder above its own. The layers, lowest first:
# core and assets, then files, then export, then ui and cli. A folder may include from its own
# folder and from lower layers only. Run from the repository's root.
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
exit $status
