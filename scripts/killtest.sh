#!/usr/bin/env bash
# Kills the game with SIGKILL while it saves, N times, and checks after every kill that the saved
# files are readable and hold the last completed save or a later one (never an older one). Kills
# come in series on one data folder each (the next launch plays on what the kill left, the last one
# is not killed and must play a race cleanly); series run in parallel. Three of four kills land
# inside a save at a save number and stage drawn from the seed (exact and repeatable), the others
# after a wall-clock delay drawn from the seed (anywhere in the run).
#
#   scripts/killtest.sh N [options]
#     --seed S         draws every kill point (default 1); the same seed makes the same plan
#     --jobs J         series at a time (default: the number of cores, at most 6)
#     --per-series L   launches per series, one data folder each (default 6)
#     --races R        races each launch plays if it is not killed first (default 3)
#     --series I       run only series I of the plan (to repeat a failure)
#     --timeout SEC    wall seconds after which a launch counts as stuck (default 120)
#     --timed F        the share of kills at a random moment rather than inside a save (default 0.25)
#     --unsafe-saves   checks the checker: the probe turns every save into a truncate-and-write in
#                      place, as a naive save would do it; the kill test must then find damage
#     --out DIR        where series folders go; kept when something failed (default: under /tmp)
#     --keep           keep every series folder
#     --game PATH, --tool PATH, --probe PATH   the game, wakeflip-tool and the save probe library
#                      (default: build/app/wakeflip, build/tools/wakeflip-tool,
#                      build/tests/killtest/libwakeflip-saveprobe.so)
#
# Prints kills, files checked, unreadable files and files older than the last completed save; exits
# 1 when any check failed, naming the series to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || [[ ! "$1" =~ ^[0-9]+$ ]]; then
  sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export MESA_SHADER_CACHE_DISABLE=true
exec python3 scripts/killtest.py "$@"
