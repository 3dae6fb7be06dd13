#!/usr/bin/env bash
# Plays N seeded autoplay runs, each in its own process from a fresh data folder, several at a time,
# and prints what came of them: race results by kind, crashes of the process, NaN, stuck runs and
# the slowest run. Every run records itself; the folder of a run that went wrong is kept, replay
# file, report and log included, so it can be played again with `wakeflip --replay`.
#
#   scripts/soak.sh N [options]
#     --races R       races per run (default 3)
#     --jobs J        runs at a time (default: the number of cores, at most 6)
#     --seed S        the first run's seed; run i plays seed S+i (default 1000)
#     --timeout SEC   wall seconds after which a run counts as stuck and is stopped (default 300)
#     --out DIR       where the kept runs and the summary go (default: a new folder under /tmp)
#     --game PATH     the game binary (default build/app/wakeflip)
#
# Exits 1 when any run crashed, hit a NaN or got stuck: each is a defect to fix, not to filter.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 1 ] || usage
runs=$1
shift
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] || { echo "soak: N wants a number of runs, not \"$runs\"" >&2; exit 2; }
races=3
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
seed=1000
timeout_s=300
out=""
game=build/app/wakeflip
while [ $# -gt 0 ]; do
  case "$1" in
    --races) races=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --timeout) timeout_s=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    *) echo "soak: unknown option \"$1\"" >&2; usage ;;
  esac
done
for v in races jobs seed timeout_s; do
  [[ "${!v}" =~ ^[0-9]+$ ]] || { echo "soak: $v wants a whole number, not \"${!v}\"" >&2; exit 2; }
done
[ -x "$game" ] || { echo "soak: no game binary at $game (build first)" >&2; exit 2; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
[ -n "$out" ] || out=$(mktemp -d -t wakeflip-soak-XXXXXX)
mkdir -p "$out/runs"
out=$(cd "$out" && pwd)
results="$out/results.tsv"
: > "$results"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
export WAKEFLIP_SOAK_GAME=$game WAKEFLIP_SOAK_OUT=$out WAKEFLIP_SOAK_RACES=$races WAKEFLIP_SOAK_TIMEOUT=$timeout_s

# One run: prints one tab-separated line: seed, exit status, wall seconds, NaN lines, kinds of the
# races' results (comma-separated), the run's folder when it was kept.
one_run() {
  local s=$1 dir="$WAKEFLIP_SOAK_OUT/runs/seed-$1"
  mkdir -p "$dir"
  local start end rc=0
  start=$(date +%s.%N)
  # The game's own temporary files go into the run's folder too: nothing is left in /tmp.
  TMPDIR="$dir" timeout -s KILL "$WAKEFLIP_SOAK_TIMEOUT" "$WAKEFLIP_SOAK_GAME" --headless --autoplay \
    --races "$WAKEFLIP_SOAK_RACES" --seed "$s" --data-dir "$dir/data" --report "$dir/report.jsonl" \
    --record "$dir/run.wfr" > "$dir/log.txt" 2>&1 || rc=$?
  end=$(date +%s.%N)
  local nan kinds
  # The report writes a NaN as null; only the laid pieces may be null (a race with no track).
  nan=$( (grep -ihE 'non-finite|\bnan\b|\binf\b' "$dir/log.txt" "$dir/report.jsonl" 2>/dev/null
          sed 's/"piecesLaid":null//' "$dir/report.jsonl" 2>/dev/null | grep -o ':null') | grep -c . || true)
  kinds=$(grep -o '"result":"[a-z]*"' "$dir/report.jsonl" 2>/dev/null | cut -d'"' -f4 | paste -sd, -)
  local keep=""
  local n_reports
  n_reports=$(grep -c . "$dir/report.jsonl" 2>/dev/null || true)
  if [ "$rc" -ne 0 ] || [ "$nan" -gt 0 ] || [ "${n_reports:-0}" -ne "$WAKEFLIP_SOAK_RACES" ] ||
     [[ ",$kinds," == *,timeout,* ]] || [[ ",$kinds," == *,noplayer,* ]]; then
    keep=$dir
    rm -rf "$dir/data"
  else
    rm -rf "$dir"
  fi
  printf '%s\t%s\t%.3f\t%s\t%s\t%s\n' "$s" "$rc" "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')" "$nan" "${kinds:-none}" "$keep"
}
export -f one_run

echo "soak: $runs runs of $races races, $jobs at a time, seeds $seed..$((seed + runs - 1)), into $out"
t0=$(date +%s)
seq "$seed" $((seed + runs - 1)) | xargs -P "$jobs" -I{} bash -c 'one_run {}' >> "$results"
t1=$(date +%s)

python3 - "$results" "$races" "$timeout_s" "$((t1 - t0))" "$out" <<'EOF'
import collections, signal, sys
path, races, timeout_s, wall, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
rows = [l.rstrip("\n").split("\t") for l in open(path) if l.strip()]
kinds = collections.Counter()
crashes, nans, stuck, short = [], [], [], []
slowest = None
for seed, rc, secs, nan, ks, keep in rows:
    rc, secs, nan = int(rc), float(secs), int(nan)
    results = [] if ks == "none" else ks.split(",")
    kinds.update(results)
    if rc == 137 or secs >= timeout_s:
        stuck.append((seed, "killed after %d s" % timeout_s, keep))
    elif rc > 128:
        name = signal.Signals(rc - 128).name if rc - 128 in signal.Signals._value2member_map_ else str(rc - 128)
        crashes.append((seed, "signal " + name, keep))
    elif rc != 0:
        crashes.append((seed, "exit status %d" % rc, keep))
    if nan:
        nans.append((seed, "%d NaN lines" % nan, keep))
    if any(k in ("timeout", "noplayer") for k in results):
        stuck.append((seed, "a race ended " + ",".join(k for k in results if k in ("timeout", "noplayer")), keep))
    if rc == 0 and len(results) != races:
        short.append((seed, "%d of %d races reported" % (len(results), races), keep))
    if slowest is None or secs > slowest[1]:
        slowest = (seed, secs)
print("soak summary: %d runs x %d races in %d s wall" % (len(rows), races, wall))
print("  results by kind: " + (", ".join("%s %d" % kv for kv in sorted(kinds.items())) or "none"))
for title, items in (("crashes of the process", crashes), ("NaN", nans), ("stuck runs", stuck),
                     ("runs short of races", short)):
    print("  %s: %d" % (title, len(items)))
    for seed, what, keep in items[:20]:
        print("    seed %s: %s; again: wakeflip --headless --autoplay --races %d --seed %s%s"
              % (seed, what, races, seed, ("  (kept: %s: log, report, recording)" % keep) if keep else ""))
if slowest:
    print("  slowest run: seed %s, %.2f s wall" % slowest)
print("  details: %s" % path)
sys.exit(1 if crashes or nans or stuck or short else 0)
EOF
