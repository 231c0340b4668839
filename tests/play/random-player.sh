#!/bin/sh
# The long run of the random player: one process per seed, a few at a time.
# Usage: random-player.sh TEST_PLAY_BINARY SEEDS FRAMES_PER_SEED JOBS
# Prints one line per seed and the frames played in all; keeps the log of a
# failing seed beside the binary and ends non-zero.
set -eu
binary="$1"
seeds="$2"
frames="$3"
jobs="$4"
logs="$(dirname "$binary")/random-player"
mkdir -p "$logs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy FOLIO_ABUSE_FRAMES="$frames"
start=$(date +%s)
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c '
    if FOLIO_ABUSE_SEED={} "$0" --gtest_filter="Seeds/RandomPlayer.*" >"$1/seed{}.log" 2>&1; then
        echo "seed {} passed"; rm -f "$1/seed{}.log"
    else
        echo "seed {} FAILED: $1/seed{}.log"; exit 255
    fi' "$binary" "$logs" || { echo "the random player failed"; exit 1; }
echo "$seeds seeds x $frames frames = $((seeds * frames)) frames in $(( $(date +%s) - start )) s"
