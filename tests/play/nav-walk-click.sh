#!/bin/sh
# Plays the navigation showcase in a real window under a virtual display: a
# click on the green mark behind the crate sends the customer round it, so the
# last frame shows the bare floor where the customer stood.
set -eu
folio="$1"
. "$(dirname "$0")/display.sh"

# The mark behind the crate, in game pixels from the lower left; and a pixel of
# the customer where it starts, from the upper left of the screenshot.
mark="417 901"
start="338 880"
floor="#E3D2BC"

start_game --scene nav-walk --frames 150 --screenshot "$work/after.png"
wait_window
sleep 1.5
click $mark
wait_game
case "$(pixel "$work/after.png" $start)" in
    *"$floor"*) ;;
    *) echo "the customer is still where it started: $(pixel "$work/after.png" $start)"; exit 1 ;;
esac
echo "1 passed, 0 failed"
