#!/bin/sh
# Plays the game in a real window under a virtual display: Escape opens the
# exit panel over the shop, and the game stands still behind it.
set -eu
folio="$1"
. "$(dirname "$0")/display.sh"

# A pixel in the middle of the panel, from the upper left of the screenshot: the
# panel's cream there, the shop without it.
middle="375 600"

start_game --frames 150 --screenshot "$work/after.png"
wait_window
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --window "$window" Escape
wait_game
case "$(pixel "$work/after.png" $middle)" in
    *"#FFFAF2"*) ;;
    *) echo "no exit panel after Escape: $(pixel "$work/after.png" $middle)"; exit 1 ;;
esac
echo "1 passed, 0 failed"
