#!/usr/bin/env bash
# Every whole-game performance figure for one or more build folders side by side, the first being
# the reference: the headless race ratio, the first race of a launch, the race frame at 1080x1920
# (draws, triangles, vertices and frames a second into an offscreen buffer and in a window, with
# the software driver's threads and on one core) and the peak memory of a windowed race.
#
#   bench/report.sh build [/path/to/old/build ...]
#
# A build folder holds app/wakeflip and bench/wakeflip-bench. The machine's load changes every
# timing; the ratios between builds measured in one run are the figures to quote.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
games=() benches=()
for b in "$@"; do
    [ -x "$b/app/wakeflip" ] && [ -x "$b/bench/wakeflip-bench" ] ||
        { echo "report: $b has no app/wakeflip and bench/wakeflip-bench (build first)" >&2; exit 2; }
    games+=("$b/app/wakeflip")
    benches+=("$b/bench/wakeflip-bench")
done
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true

echo "== headless race ratio"
"$here/race-ratio.sh" "${games[@]}"

echo "== first race of a launch"
"$here/first-race.sh" "${games[@]}"

echo "== race frame at 1080x1920 (offscreen framebuffer, llvmpipe)"
for bench in "${benches[@]}"; do
    for threads in default 0; do
        if [ "$threads" = default ]; then env=(); label="driver's threads"; else env=(LP_NUM_THREADS=0); label="one core"; fi
        line=$(env "${env[@]}" SDL_VIDEODRIVER=offscreen "$bench" --benchmark_filter=BM_RaceFrameGpu 2>/dev/null |
               grep BM_RaceFrameGpu | tail -1 || true)
        echo "$bench ($label):"
        if [ -z "$line" ]; then echo "  (this build has no race-frame bench)"; continue; fi
        echo "$line" | sed -E 's/.*draws=([0-9.k]+).*fps=([0-9.k]+\/s).*triangles=([0-9.k]+).*vertices=([0-9.k]+).*/  draws \1, triangles \3, vertices \4, \2 frames/'
    done
done

echo "== race frame at 1080x1920 in a window under xvfb-run"
"$here/window-fps.sh" "${games[@]}"

echo "== peak memory, windowed race"
"$here/peak-memory.sh" "${games[@]}"
