#!/usr/bin/env bash
# Peak memory of one windowed race (autopilot) at 1080x1920 under Xvfb, for one or more builds side
# by side: the largest resident set of the game's process (/usr/bin/time), the median of ROUNDS
# launches. With HEAPTRACK=1 (and heaptrack installed) it also prints each build's peak heap; with
# BREAKDOWN=1 it prints where the resident memory of one more launch went at its largest (sampled
# from /proc every 0.2 s): the game's and the driver's heap, llvmpipe's LLVM code, the GL driver's
# code, the window's shared image, the game's own code and every other library.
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
    if [ "${BREAKDOWN:-0}" = 1 ]; then
        dir=$(mktemp -d -t wakeflip-peak-memory-XXXXXX)
        best=$(mktemp)
        xvfb-run -a -s "-screen 0 ${size}x24" "$bin" --autoplay --races 1 --size "$size" --data-dir "$dir" \
            >/dev/null 2>&1 &
        runner=$!
        top=0
        while kill -0 "$runner" 2>/dev/null; do
            pid=$(pgrep -n -f "^$bin --autoplay" || true)
            if [ -n "$pid" ]; then
                rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
                if [ -n "$rss" ] && [ "$rss" -gt "$top" ]; then
                    top=$rss
                    cp "/proc/$pid/smaps" "$best" 2>/dev/null || true
                fi
            fi
            sleep 0.2
        done
        wait "$runner" || true
        awk -v game="$(basename "$bin")" '
            /^[0-9a-f]+-[0-9a-f]+ / {
                file = NF >= 6 ? $6 : ""
                if (file == "" || file ~ /^\[(heap|anon)/) kind = "heap and anonymous memory (game, driver, mixer)"
                else if (file ~ /libLLVM/) kind = "llvmpipe'"'"'s LLVM code"
                else if (file ~ /_dri\.so|libgallium/) kind = "GL driver code"
                else if (file ~ /^\/SYSV/) kind = "the window'"'"'s shared image"
                else if (file ~ /^\[stack/) kind = "main thread stack"
                else if (file ~ ("/" game "$")) kind = "the game'"'"'s own code"
                else kind = "other libraries and files"
                next
            }
            /^Rss:/ { kb[kind] += $2; total += $2 }
            END {
                printf "  largest sample: %d MB\n", total / 1024
                for (k in kb) printf "  %6.1f MB  %s\n", kb[k] / 1024, k | "sort -rn"
            }' "$best"
        rm -rf "$dir" "$best"
    fi
    if [ "${HEAPTRACK:-0}" = 1 ] && command -v heaptrack >/dev/null; then
        dir=$(mktemp -d -t wakeflip-peak-memory-XXXXXX)
        out=$(mktemp -d)
        xvfb-run -a -s "-screen 0 ${size}x24" heaptrack -o "$out/ht" \
            "$bin" --autoplay --races 1 --size "$size" --data-dir "$dir" >/dev/null 2>&1 || true
        heaptrack_print -f "$out"/ht.* 2>/dev/null | grep -E 'peak heap memory' | sed "s|^|  |"
        rm -rf "$dir" "$out"
    fi
done
