# What the play tests share, sourced after `folio="$1"`: a work folder, a
# virtual display of their own, the game's window, and places on it in game
# pixels (750 x 1334, from the lower left) turned into screen points.
work=$(mktemp -d)
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# Xvfb picks a free display itself and writes its number once it accepts
# clients, so the tests never drive a display that is not theirs.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; kill -0 $xvfb 2>/dev/null || break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
    echo "the virtual display did not start"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# Starts the game in the background with these arguments, its output in $work/log.
start_game() {
    "$folio" --data "$work/data" "$@" >"$work/log" 2>&1 &
    game=$!
}
# Waits for the game's window; $window is its id.
wait_window() {
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Folio$' 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "no window appeared"
    cat "$work/log"
    exit 1
}
# Waits for the game to end by itself.
wait_game() {
    wait "$game" || { echo "the game failed"; cat "$work/log"; exit 1; }
    game=""
}
to_screen() {  # game x, game y -> screen x y
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "$(( X + $1 * WIDTH / 750 )) $(( Y + (1334 - $2) * HEIGHT / 1334 ))"
}
click() {  # game x, game y
    set -- $(to_screen "$1" "$2")
    xdotool mousemove "$1" "$2" click 1
}
# The colour on the screen at a place in game pixels: "#RRGGBB".
screen_colour() {  # game x, game y
    set -- $(to_screen "$1" "$2")
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'
}
# The colour of a pixel of a screenshot, from its upper left: "#RRGGBB...".
pixel() {  # file x y
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1
}
