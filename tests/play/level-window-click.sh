#!/bin/sh
# Plays the start of the book level in a real window under a virtual display,
# by mouse only: tears the old page out, finishes the composite step, and
# expects the key reward's green "Collect" button.
set -eu
folio="$1"
. "$(dirname "$0")/display.sh"
. "$(dirname "$0")/level-play.sh"

start_game --scene level --frames 100000
wait_window
tear_page
sleep 0.5
click $finish
wait_line "level key offered"
sleep 0.5
colour=$(screen_colour 330 587)
[ "$colour" = "#92B57A" ] || { echo "no key reward after finishing the step: $colour"; exit 1; }
echo "1 passed, 0 failed"
