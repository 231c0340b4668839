#!/bin/sh
# Plays the game in a real window under a virtual display: Escape opens the
# exit panel over the desk, and the game stands still behind it.
set -eu
folio="$1"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((190 + $$ % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# A pixel in the middle of the panel, from the upper left of the screenshot: the
# panel's cream there, the desk without it.
middle="1x1+375+600"
pixel() { convert "$1" -crop "$middle" -depth 8 txt:- | tail -n 1; }

"$folio" --data "$work/data" --frames 150 --screenshot "$work/after.png" >"$work/log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Folio$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --window "$window" Escape
wait "$game" || { echo "the game failed"; cat "$work/log"; exit 1; }

case "$(pixel "$work/after.png")" in
    *"#FFFAF2"*) ;;
    *) echo "no exit panel after Escape: $(pixel "$work/after.png")"; exit 1 ;;
esac
echo "1 passed, 0 failed"
