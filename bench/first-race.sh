#!/usr/bin/env bash
# The first race of a launch against the races after it, headless with the autopilot, for one or
# more builds side by side. Each round makes a fresh data folder and launches twice: the first
# launch finds no sound cache there (it synthesises the sounds and writes the cache), the second
# reads it. Prints, per build, the median wall time of race 1 and of races 2..N and their ratio.
#
#   bench/first-race.sh build/app/wakeflip [other/app/wakeflip ...]   (ROUNDS=5 RACES=4 by default)
set -euo pipefail
rounds=${ROUNDS:-5}
races=${RACES:-4}
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
for bin in "$@"; do
    first_cold=() first_warm=() rest=()
    for ((r = 0; r < rounds; ++r)); do
        dir=$(mktemp -d -t wakeflip-first-race-XXXXXX)
        for launch in cold warm; do
            walls=$("$bin" --headless --autoplay --races "$races" --seed 7 --data-dir "$dir" 2>/dev/null |
                    sed -n 's/.*"wallSeconds":\([0-9.]*\).*/\1/p')
            first=$(echo "$walls" | head -1)
            [ "$launch" = cold ] && first_cold+=("$first") || first_warm+=("$first")
            rest+=($(echo "$walls" | tail -n +2))
        done
        rm -rf "$dir"
    done
    fc=$(printf '%s\n' "${first_cold[@]}" | median)
    fw=$(printf '%s\n' "${first_warm[@]}" | median)
    ot=$(printf '%s\n' "${rest[@]}" | median)
    awk -v b="$bin" -v fc="$fc" -v fw="$fw" -v ot="$ot" 'BEGIN {
        printf "%s\n  first race, no cache:   %.3f s (%.2fx the others)\n  first race, with cache: %.3f s (%.2fx the others)\n  other races:            %.3f s\n",
               b, fc, fc / ot, fw, fw / ot, ot }'
done
