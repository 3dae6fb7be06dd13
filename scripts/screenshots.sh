#!/usr/bin/env bash
# Makes the README's screenshots: the main menu, a race, the results, the boat collection and the
# store, as PNG files in docs/screenshots/. The game runs in a window under xvfb-run on a data folder
# that a few seeded autoplay races have played in (so the screens show a player's coins, level and
# missions rather than the first launch's practice race). Menus are opened with `--open NAME`; the
# race and the results are frames of a seeded autoplay run, found by playing the same run headless
# first: a headless run and a windowed one step the same frames when both have --frame-time.
#
#   scripts/screenshots.sh [--out DIR] [--game PATH] [--size WxH] [--seed S]
#     --out DIR    where the PNG files go (default docs/screenshots)
#     --game PATH  the game binary (default build/app/wakeflip)
#     --size WxH   window size (default 540x960, the game's portrait window)
#     --seed S     seed of the autoplay race shown (default 16)
set -euo pipefail
cd "$(dirname "$0")/.."

out=docs/screenshots
game=build/app/wakeflip
size=540x960
seed=16
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "screenshots: no game binary at $game (build first)" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "screenshots: needs xvfb-run (scripts/setup.sh installs it)" >&2; exit 2; }
mkdir -p "$out"
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
work=$(mktemp -d -t wakeflip-shots-XXXXXX)
trap 'rm -rf "$work"' EXIT

# A player's folder: four races in, past the practice race, a level or two up.
SDL_VIDEODRIVER=offscreen "$game" --headless --autoplay --races 4 --seed 11 --data-dir "$work/played" \
  > "$work/played.log" 2>&1

fresh_copy() { rm -rf "$work/run"; cp -r "$work/played" "$work/run"; }

step=0.02
race=(--autoplay --races 1 --seed "$seed" --frame-time "$step" --size "$size")

# The first frame count after which the headless run's log holds PATTERN (the autopilot logs each
# race's start and end and each button it presses).
first_frame() {
  local pattern=$1 lo=1 hi=30000 mid
  while [ "$lo" -lt "$hi" ]; do
    mid=$(((lo + hi) / 2))
    fresh_copy
    SDL_VIDEODRIVER=offscreen "$game" --headless "${race[@]}" --frames "$mid" --data-dir "$work/run" \
      > "$work/search.log" 2>&1 || true
    if grep -qF "$pattern" "$work/search.log"; then
      hi=$mid
    else
      lo=$((mid + 1))
    fi
  done
  [ "$lo" -lt 30000 ] || { echo "screenshots: the run never logs \"$pattern\"" >&2; exit 1; }
  echo "$lo"
}

shot() {  # shot FILE ARGS...: the last frame of a windowed run on a copy of the played folder
  local file=$1
  shift
  fresh_copy
  rm -f "$out/$file"
  xvfb-run -a "$game" "$@" --size "$size" --screenshot "$out/$file" --data-dir "$work/run" > "$work/shot.log" 2>&1 &&
    [ -s "$out/$file" ] || { tail -5 "$work/shot.log" >&2; echo "screenshots: $file failed" >&2; exit 1; }
  echo "screenshots: $out/$file"
}

# Menus, once their opening has played (the first start shows its 2 s loading screen first).
shot main-menu.png --open MainScreen --frames 70 --frame-time 0.05
shot boat-collection.png --open Shop --frames 70 --frame-time 0.05
shot store.png --open Store --frames 70 --frame-time 0.05

# Six seconds into the race, and the results just before the autopilot collects them.
start=$(first_frame "race 0 started")
shot race.png "${race[@]}" --frames $((start + 300))
collect=$(first_frame "tapping GameOver/Collect")
shot results.png "${race[@]}" --frames $((collect - 1))
