#!/bin/sh
# Plays the demo desk in a real window under a virtual display: a click on the
# lamp toggle turns the light off, which the last frame shows.
set -eu
folio="$1"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((90 + $$ % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The game's lamp toggle, in game pixels from the lower left, centre of the button,
# and a pixel of its check mark, from the upper left of the screenshot.
lamp_x=375
lamp_y=136
check="1x1+272+1211"
pixel() { convert "$1" -crop "$check" -depth 8 txt:- | tail -n 1; }

"$folio" --scene demo --data "$work/data" --frames 20 --screenshot "$work/before.png" >"$work/log" 2>&1
case "$(pixel "$work/before.png")" in
    *"#FFFFFF"*) ;;
    *) echo "the lamp's check mark is not showing: $(pixel "$work/before.png")"; exit 1 ;;
esac
"$folio" --scene demo --data "$work/data" --frames 240 --screenshot "$work/after.png" >"$work/log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Folio$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
x=$(( X + lamp_x * WIDTH / 750 ))
y=$(( Y + (1334 - lamp_y) * HEIGHT / 1334 ))
xdotool mousemove "$x" "$y" click 1
wait "$game" || { echo "the game failed"; cat "$work/log"; exit 1; }

# The check mark of the toggle is white while the lamp is on; after the click
# the button shows its plain green there.
case "$(pixel "$work/after.png")" in
    *"#FFFFFF"*) echo "the lamp is still on: $(pixel "$work/after.png")"; exit 1 ;;
esac
echo "1 passed, 0 failed"
