#!/bin/sh
# Plays the start of the book level in a real window under a virtual display,
# by mouse only: tears the old page out, finishes the composite step, and
# expects the key reward's green "Collect" button on the last frame.
set -eu
folio="$1"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((90 + $$ % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A pixel of the key reward's button, from the upper left of the screenshot.
collect="1x1+330+747"
pixel() { convert "$1" -crop "$collect" -depth 8 txt:- | tail -n 1; }

"$folio" --data "$work/data" --scene level --frames 540 --screenshot "$work/after.png" >"$work/log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Folio$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# Game pixels from the lower left to desktop pixels.
at() { echo "$((X + $1 * WIDTH / 750)) $((Y + (1334 - $2) * HEIGHT / 1334))"; }

sleep 4  # the book opens
set -- $(at 375 700)
xdotool mousemove "$1" "$2" mousedown 1
for x in 420 480 540 600 660 720; do
    set -- $(at "$x" 700)
    xdotool mousemove "$1" "$2"
    sleep 0.05
done
xdotool mouseup 1
sleep 8  # the page is torn out and the new one laid down
set -- $(at 605 96)
xdotool mousemove "$1" "$2" click 1
wait "$game" || { echo "the game failed"; cat "$work/log"; exit 1; }

case "$(pixel "$work/after.png")" in
    *"#92B57A"*) ;;
    *) echo "no key reward after finishing the step: $(pixel "$work/after.png")"; exit 1 ;;
esac
echo "1 passed, 0 failed"
