#!/usr/bin/env bash
# Peak memory of one windowed race (autopilot) at 1080x1920 under Xvfb, for one or more builds side
# by side: the largest resident set of the game's process (/usr/bin/time), the median of ROUNDS
# launches. With HEAPTRACK=1 (and heaptrack installed) it also prints each build's peak heap.
#
#   bench/peak-memory.sh build/app/wakeflip [other/app/wakeflip ...]   (ROUNDS=3, SIZE=1080x1920)
set -euo pipefail
rounds=${ROUNDS:-3}
size=${SIZE:-1080x1920}
export MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
for bin in "$@"; do
    peaks=()
    for ((r = 0; r < rounds; ++r)); do
        dir=$(mktemp -d -t wakeflip-peak-memory-XXXXXX)
        log=$(mktemp)
        xvfb-run -a -s "-screen 0 ${size}x24" /usr/bin/time -v -o "$log" \
            "$bin" --autoplay --races 1 --size "$size" --data-dir "$dir" >/dev/null 2>&1 || true
        peaks+=($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log"))
        rm -rf "$dir" "$log"
    done
    kb=$(printf '%s\n' "${peaks[@]}" | median)
    echo "$bin: peak resident $((kb / 1024)) MB (median of $rounds; each: ${peaks[*]} kB)"
    if [ "${HEAPTRACK:-0}" = 1 ] && command -v heaptrack >/dev/null; then
        dir=$(mktemp -d -t wakeflip-peak-memory-XXXXXX)
        out=$(mktemp -d)
        xvfb-run -a -s "-screen 0 ${size}x24" heaptrack -o "$out/ht" \
            "$bin" --autoplay --races 1 --size "$size" --data-dir "$dir" >/dev/null 2>&1 || true
        heaptrack_print -f "$out"/ht.* 2>/dev/null | grep -E 'peak heap memory' | sed "s|^|  |"
        rm -rf "$dir" "$out"
    fi
done
