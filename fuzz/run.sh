#!/bin/sh
# Runs every fuzz target for SECONDS, JOBS at a time, each from a corpus seeded
# with the packed content of the main build (RES). Inputs that fail are kept
# in BUILD/artifacts/TARGET/.
# Usage: fuzz/run.sh BUILD RES SECONDS JOBS [TARGET...]
set -eu
build="$1"
res="$2"
seconds="$3"
jobs="$4"
shift 4
targets="${*:-kex json scene bundle_manifest bundle save module manifest zip frames kcp sproto partial_download}"

seed() {
    corpus="$build/corpus/$1"
    mkdir -p "$corpus"
    shift
    for file in "$@"; do
        [ -f "$file" ] && cp "$file" "$corpus/$(echo "$file" | tr '/' '_')"
    done
    return 0
}
seed kex "$res"/Config/*.kex
seed json $(find "$res" -name '*.json' | head -n 20)
seed scene "$res"/scenes/*.json $(find "$res/templates" -name '*.json' | head -n 20)
seed bundle_manifest "$res"/AssetBundles/*/manifest.rq "$res"/meta.json
seed bundle $(find "$res" -name '*.rq' ! -name manifest.rq)
seed save "$res"/buildInfo.json
seed module "$res"/Patch/*.bytes
seed manifest "$res"/meta.json
seed zip $(find "$res" -name '*.rq' ! -name manifest.rq)
seed frames
seed kcp
seed sproto
seed partial_download
# A resumable partial file: 10 bytes, then the tag, total 20 and written 10.
printf 'abcdefghijtunk\024\0\0\0\0\0\0\0\012\0\0\0\0\0\0\0' >"$build/corpus/partial_download/resumable"

# Undefined behaviour stops a run, except where the suppressions allow it.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$(cd "$(dirname "$0")" && pwd)/ubsan.supp"

echo $targets | tr ' ' '\n' | xargs -P "$jobs" -I{} sh -c '
    mkdir -p "$0/artifacts/{}"
    if "$0/fuzz_{}" -max_total_time="$1" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$0/artifacts/{}/" "$0/corpus/{}" >"$0/{}.log" 2>&1; then
        echo "{}: $(grep -ao "stat::number_of_executed_units: [0-9]*" "$0/{}.log" | cut -d" " -f2) runs, nothing found"
    else
        echo "{}: FOUND something, see $0/{}.log and $0/artifacts/{}/"
    fi' "$build" "$seconds"
