#!/bin/sh
# Plays the demo desk in a real window under a virtual display: a click on the
# lamp toggle turns the light off, which the last frame shows.
set -eu
folio="$1"
. "$(dirname "$0")/display.sh"

# The lamp toggle's centre in game pixels, and a pixel of its check mark, from
# the upper left of the screenshot.
lamp="375 136"
check="272 1211"

"$folio" --data "$work/data" --scene demo --frames 20 --screenshot "$work/before.png" >"$work/log" 2>&1
case "$(pixel "$work/before.png" $check)" in
    *"#FFFFFF"*) ;;
    *) echo "the lamp's check mark is not showing: $(pixel "$work/before.png" $check)"; exit 1 ;;
esac
start_game --scene demo --frames 240 --screenshot "$work/after.png"
wait_window
sleep 1
click $lamp
wait_game

# The check mark of the toggle is white while the lamp is on; after the click
# the button shows its plain green there.
case "$(pixel "$work/after.png" $check)" in
    *"#FFFFFF"*) echo "the lamp is still on: $(pixel "$work/after.png" $check)"; exit 1 ;;
esac
echo "1 passed, 0 failed"
