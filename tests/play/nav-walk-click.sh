#!/bin/sh
# Plays the navigation showcase in a real window under a virtual display: a
# click on the green mark behind the crate sends the customer round it, so the
# last frame shows the bare floor where the customer stood.
set -eu
folio="$1"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((90 + ($$ + 37) % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The mark behind the crate, in game pixels from the upper left; and a pixel of
# the customer where it starts, from the upper left of the screenshot.
mark_x=417
mark_y=433
start="1x1+338+880"
floor="#E3D2BC"
pixel() { convert "$1" -crop "$start" -depth 8 txt:- | tail -n 1; }

"$folio" --data "$work/data" --scene nav-walk --frames 150 --screenshot "$work/after.png" >"$work/log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Folio$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove "$(( X + mark_x * WIDTH / 750 ))" "$(( Y + mark_y * HEIGHT / 1334 ))" click 1
wait "$game" || { echo "the game failed"; cat "$work/log"; exit 1; }
case "$(pixel "$work/after.png")" in
    *"$floor"*) ;;
    *) echo "the customer is still where it started: $(pixel "$work/after.png")"; exit 1 ;;
esac
echo "1 passed, 0 failed"
