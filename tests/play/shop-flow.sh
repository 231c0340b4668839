#!/bin/sh
# Plays the shop in a real window under a virtual display, by pointer only: the
# first customer orders a book, the book is made in the level and presented by
# the show, the customer collects it and pays, the coins buy new furniture and
# the sound is switched off. A second start of the game then finds the shop as
# it was left, with the book's photo in the album, and the next book's label
# printer offers the label printed in the first book among its recent texts.
set -eu
folio="$1"
. "$(dirname "$0")/display.sh"
. "$(dirname "$0")/level-play.sh"
data="$work/data"
prefs="$data/preferences.json"

# Places on the shop's screen, in game pixels from the lower left.
play="375 110"      # the button that makes the ordered book
play_pixel="575 110"  # a plain part of it, away from its label
interior="615 250"  # the furniture upgrade
settings="690 1264"
sound="535 757"     # the sound switch of the settings panel
close="635 907"     # the settings panel's close button
album="580 1264"
album_close="655 1007"
first_photo="165 867"  # the middle of the album's first photo
second_cell="305 867"  # and where the second would be

click_and_wait() {
    click "$1" "$2"
    sleep 0.5
}
# Whether the screen is green at a place (a button's face).
green_at() {
    set -- $(to_screen "$1" "$2")
    colour=$(import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '([0-9, ]*)' | head -n 1)
    echo "$colour" | tr -d '() ' | awk -F, '{ exit !($2 > $1 + 15 && $2 > $3 + 15) }'
}
play_shows() { green_at $play_pixel; }
wait_green() {
    for _ in $(seq 80); do green_at "$1" "$2" && return 0; sleep 0.25; done
    echo "nothing green at $1 $2"; cat "$work/log"; exit 1
}
wait_play() {  # $1: "shows" or "hides"
    for _ in $(seq 240); do
        if play_shows; then [ "$1" = shows ] && return 0; else [ "$1" = hides ] && return 0; fi
        sleep 0.25
    done
    echo "the play button never $1"; cat "$work/log"; exit 1
}
pref() { grep -o "\"shop\.$1\": *[0-9-]*" "$prefs" | grep -o '[0-9-]*$'; }
wait_pref() {  # name value: the game stores a change at once
    for _ in $(seq 80); do [ "$(pref "$1" 2>/dev/null || true)" = "$2" ] && return 0; sleep 0.25; done
    echo "shop.$1 never became $2"; cat "$prefs" 2>/dev/null; exit 1
}
expect() {  # name value
    got=$(pref "$1" || echo none)
    [ "$got" = "$2" ] || { echo "shop.$1 is $got, not $2"; cat "$prefs"; exit 1; }
}

start_game --frames 100000
wait_window

wait_play shows
click_and_wait $play
wait_play hides
wait_window
play_level
wait_play shows      # the customer has collected and paid; the next one orders
click_and_wait $interior
wait_pref interior 6
click_and_wait $settings
wait_green $sound   # the panel is open and the sound is on
click_and_wait $sound
wait_pref sound 0
click_and_wait $close
kill "$game"
wait "$game" || true
game=""

expect level 2
expect pending 0
# The book paid its price of 40 and more for what is on its page; the furniture cost 40.
paid=$(pref paid)
[ "$paid" -gt 40 ] || { echo "the decorated page added nothing to the price: $paid"; exit 1; }
coins=$((paid - 40))
expect coins "$coins"
expect interior 6
expect sound 0

find "$data" -name 'LevelPhoto_1*' | grep -q . ||
    { echo "the book's photo was not saved"; find "$data"; exit 1; }

# The second start: the same shop, the next order, the sound still off, and
# the album shows the finished book's photo.
start_game --frames 100000
wait_window
wait_play shows
expect level 2
expect coins "$coins"
expect interior 6
expect sound 0
click_and_wait $album
# The first cell shows the photo; the second, with no book made, the album's paper.
photo=$(screen_colour $first_photo)
paper=$(screen_colour $second_cell)
[ -n "$photo" ] && [ "$photo" != "$paper" ] || { echo "the album shows no photo of book 1: $photo"; exit 1; }
click_and_wait $album_close
# The next book: its label printer lists the first book's label, and prints it.
mark_log
click_and_wait $play
wait_play hides
wait_window
play_to_titles
print_label ""
echo "1 passed, 0 failed"
