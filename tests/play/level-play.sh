# Plays the book level by pointer in the game's window, sourced after
# display.sh once the window is there. It waits on the level's own lines in
# the game's log file ("level action N", "level key offered", "level label
# printed: TEXT", "level shown"), not on the clock, and finds its places on
# the level window in game pixels.
finish="605 96"       # also where the next button stands
collect_key="375 587"
page="375 700"
tab() { echo "$((90 + 114 * $1)) 385"; }
choice() { echo "$((69 + 102 * $1)) 231"; }
label_field="285 445"  # the label printer's text entry
print_button="625 445"
label="Happy days"     # the label the level prints

# How often the game has logged a line since the last mark_log (the log file
# goes on across starts of the game).
log_lines() { cat "$work"/data/rqframework/logs/*.log 2>/dev/null; }
log_mark=0
mark_log() { log_mark=$(log_lines | wc -l); }
logged() { log_lines | tail -n +"$((log_mark + 1))" | grep -c -- "$1\$" || true; }
# Waits until the log holds the line `$1` at least `$2` times (default 1), for at most `$3` seconds.
wait_line() {
    tries=$(( ${3:-30} * 10 ))
    for _ in $(seq "$tries"); do
        [ "$(logged "$1")" -ge "${2:-1}" ] && return 0
        sleep 0.1
    done
    echo "the game never logged \"$1\" ${2:-1} times"
    tail -n 40 "$work"/data/rqframework/logs/*.log
    exit 1
}
action_reached() { [ "$(logged "level action $1")" -ge 1 ]; }
keys_offered() { logged "level key offered"; }
press() { set -- $(to_screen "$1" "$2"); xdotool mousemove "$1" "$2" mousedown 1; }
move_to() { set -- $(to_screen "$1" "$2"); xdotool mousemove "$1" "$2"; }
release() { xdotool mouseup 1; }

# Swipes the old page out, and takes the first paper where the level offers
# papers. A swipe the page is not ready for yet (its book still opening) is
# made again.
tear_page() {
    wait_line "level action 1"
    for _ in $(seq 6); do
        sleep 1
        press $page
        for x in 420 480 540 600 660 720; do move_to "$x" 700; sleep 0.05; done
        release
        for _ in $(seq 40); do
            action_reached 3 && return 0
            if action_reached 2; then
                sleep 1.5
                click $finish
                wait_line "level action 3"
                return 0
            fi
            sleep 0.1
        done
    done
    echo "the page was never torn out"; tail -n 40 "$work"/data/rqframework/logs/*.log; exit 1
}
# Opens the label printer of the title step and prints `$1` on a label; with
# no text it prints the first of the recent labels the printer offers, which
# must be $label.
print_label() {
    click $(tab 5); sleep 1.5      # the printer flies in
    text="${1:-$label}"
    # On a busy machine the printer may not be there yet: the entry is opened
    # and the label printed again until the game has printed it.
    for _ in $(seq 5); do
        click 375 1000; sleep 0.5  # a touch opens its text entry
        if [ -n "$1" ]; then
            click $label_field; sleep 0.3
            xdotool type --delay 60 "$1"
        else
            click $(choice 0)
        fi
        sleep 0.3
        click $print_button
        for _ in $(seq 30); do
            [ "$(logged "level label printed: $text")" -ge 1 ] && break 2
            sleep 0.1
        done
    done
    wait_line "level label printed: $text"
    sleep 2.5                      # the label comes out and the camera flies back
}
# Clicks finish and collects the key it earns: the `$1`th of the level. The
# button stays away while a printed label is still on its way to the page, so
# it is clicked again until the key comes.
finish_with_key() {
    for _ in $(seq 20); do
        click $finish
        for _ in $(seq 10); do
            [ "$(keys_offered)" -ge "$1" ] && break 2
            sleep 0.1
        done
    done
    wait_line "level key offered" "$1"
    sleep 0.5
    click $collect_key
}
# Takes the knife the panel chose and holds it on the page until the four
# edges are cut; a knife not yet out when the finish button was pressed is
# taken again.
cut_edges() {
    for _ in $(seq 4); do
        sleep 1.5
        click $finish
        sleep 0.5
        press $page
        for _ in $(seq 250); do
            [ "$(keys_offered)" -ge 3 ] && { release; sleep 0.5; return 0; }
            sleep 0.1
        done
        release
    done
    echo "the knife never cut the page out"; tail -n 40 "$work"/data/rqframework/logs/*.log; exit 1
}
# The level from the first frame of its scene to its title step.
play_to_titles() {
    tear_page
    sleep 0.5
    press 250 760
    sleep 0.8
    for x in 280 310 340 370 400 430 460 490 520; do move_to "$x" 760; sleep 0.04; done
    release
    sleep 0.5
    click $(tab 1); sleep 0.3
    click $(choice 0); sleep 0.5   # a sticker
    click $(tab 3); sleep 1
    click 300 820; sleep 1.5       # the seal's stamp
    finish_with_key 1
    wait_line "level action 4"
    sleep 0.5
}
# The whole level from the first frame of its scene to the end of the show.
play_level() {
    play_to_titles
    click $(choice 1); sleep 0.5   # a title
    print_label "$label"
    finish_with_key 2
    wait_line "level action 5"
    cut_edges
    click $collect_key
    wait_line "level action 6"
    sleep 1
    click $finish
    for _ in $(seq 12); do
        action_reached 7 && break
        sleep 1.5
        click $page
        if [ "$(keys_offered)" -ge 4 ]; then sleep 0.5; click $collect_key; fi
    done
    wait_line "level action 9" 1 40
    sleep 2
    click $finish                  # the pendant and cover the panel chose
    wait_line "level shown" 1 30
}
