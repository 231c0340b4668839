#!/bin/sh
# The host-surface fuzzer's long run: one process per seed, a few at a time.
# Usage: fuzz/host-surface.sh TEST_PLAY_BINARY SEEDS CALLS_PER_SEED JOBS
# Prints one line per seed and the calls made in all; keeps the log of a
# failing seed beside the binary and ends non-zero.
set -eu
binary="$1"
seeds="$2"
calls="$3"
jobs="$4"
logs="$(dirname "$binary")/host-surface"
mkdir -p "$logs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy FOLIO_FUZZ_CALLS="$calls"
start=$(date +%s)
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c '
    if FOLIO_FUZZ_SEED={} "$0" --gtest_filter="Seeds/HostSurface.*" >"$1/seed{}.log" 2>&1; then
        grep -h "host surface" "$1/seed{}.log"; rm -f "$1/seed{}.log"
    else
        echo "seed {} FAILED: $1/seed{}.log"; exit 255
    fi' "$binary" "$logs" || { echo "the host-surface fuzzer failed"; exit 1; }
echo "$seeds seeds x $calls calls = $((seeds * calls)) calls in $(( $(date +%s) - start )) s"
