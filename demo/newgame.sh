#!/bin/sh
# Makes a new game folder that ruv plays: the demo's configuration (with the folder's name
# as the window caption), the default font, the cursor arrow, scripts/game and a first script
# (demo/newgame/scripts). Usage: demo/newgame.sh FOLDER (the folder must not exist yet).
set -eu

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
target=$1
if [ -e "$target" ]; then
  echo "$target exists already: choose a new folder" >&2
  exit 2
fi

demo=$(cd "$(dirname "$0")" && pwd)
# The font the build copies into the demo, else the system's copy it comes from.
font=$demo/configs/fonts/normal.ttf
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -f "$font" ]; then
  echo "no font: install fonts-dejavu-core (make deps) or build once (make build)" >&2
  exit 1
fi

# The caption is one word of letters, digits and '_' (each '_' shows as a space).
caption=$(basename "$target" | tr -c 'A-Za-z0-9_\n' '_')

mkdir -p "$target/configs/fonts" "$target/scripts"
sed -e "s|<window> ruv_demo_game </window>|<window> $caption </window>|" \
  -e "s|The demo game plays|The game plays|" \
  "$demo/configs/ruv_config" > "$target/configs/ruv_config"
cp "$font" "$target/configs/fonts/normal.ttf"
cp "$demo/configs/stdarrow.png" "$target/configs/stdarrow.png"
cp "$demo/newgame/scripts/game" "$demo/newgame/scripts/main.asm" "$target/scripts/"
echo "made the game folder $target"
