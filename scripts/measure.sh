#!/usr/bin/env bash
# Measures the game as a whole on this machine and prints the figures the README quotes:
#
#   start      wall seconds from starting the program to its first frame ("Wakeflip started"),
#              and to the first race started from the main menu by the computer player's touch, in
#              a window under xvfb-run that follows the wall clock, from a fresh data folder (the
#              design shows a 2 s loading screen first; the computer player waits 0.5 s of game
#              time after a scene load before it touches); the median of --starts runs
#   memory     peak resident memory of a 30-race headless autoplay session from a fresh data folder
#   frame      wall milliseconds per frame of a race with the in-run display at 1080x1920 in a
#              window under xvfb-run: the difference of two runs that stop at two frames of the
#              same seeded race, over the frames between them (start-up cancels out)
#   ratio      simulated seconds per wall second of headless autoplay through the whole interface
#              (menus, races, results, scene reloads), from the 30-race session; and of the races
#              alone, from its report
#
#   scripts/measure.sh [--game PATH] [--starts N] [--races N] [--seed S]
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/app/wakeflip
starts=5
races=30
seed=9
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --races) races=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "measure: no game binary at $game (build first)" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "measure: needs xvfb-run (scripts/setup.sh installs it)" >&2; exit 2; }
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true

exec python3 - "$game" "$starts" "$races" "$seed" <<'EOF'
import json, os, re, shutil, statistics, subprocess, sys, tempfile, time

game, starts, races, seed = os.path.abspath(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
work = tempfile.mkdtemp(prefix="wakeflip-measure-")
headless_env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
window_env = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}


def fresh(name):
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    return path


def xvfb(args, screen="540x960"):
    return ["xvfb-run", "-a", "-s", "-screen 0 %sx24" % screen] + args


def start_times():
    """Seconds to the first frame and to the race started from the main menu, one windowed run."""
    t0 = time.monotonic()
    p = subprocess.Popen(xvfb([game, "--autoplay", "--races", "1", "--seed", str(seed), "--data-dir",
                               fresh("start")]), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         env=window_env, text=True, bufsize=1)
    first = race = None
    for line in p.stdout:
        now = time.monotonic() - t0
        if first is None and "Wakeflip started" in line:
            first = now
        if "race 0 started" in line:
            race = now
            break
    p.kill()
    p.wait()
    # xvfb-run's own server goes with its child; give it a moment so runs do not overlap.
    time.sleep(0.5)
    return first, race


def session():
    """The 30-race headless session: wall seconds, simulated seconds, peak memory, the report."""
    report = os.path.join(work, "session.jsonl")
    if os.path.exists(report):
        os.remove(report)
    t0 = time.monotonic()
    with open(os.path.join(work, "session.log"), "w+") as log:
        p = subprocess.Popen([game, "--headless", "--autoplay", "--races", str(races), "--seed", str(seed),
                              "--data-dir", fresh("session"), "--report", report],
                             stdout=log, stderr=subprocess.STDOUT, env=headless_env)
        # This one process's own peak, not that of every program run before it.
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - t0
        log.seek(0)
        text = log.read()
    peak_kb = usage.ru_maxrss
    if p.returncode != 0:
        sys.exit("measure: the session failed:\n" + text[-3000:])
    m = re.search(r"stopped after (\d+) frames, ([0-9.]+) s simulated", text)
    rows = [json.loads(l) for l in open(report) if l.strip()]
    return wall, int(m.group(1)), float(m.group(2)), peak_kb, rows


def run_frames(frames, size, windowed):
    args = [game, "--autoplay", "--races", "1", "--seed", str(seed), "--frame-time", "0.0166667",
            "--size", size, "--frames", str(frames), "--data-dir", fresh("frames")]
    if windowed:
        t0 = time.monotonic()
        r = subprocess.run(xvfb(args, size), capture_output=True, text=True, env=window_env)
        return time.monotonic() - t0, r.stdout + r.stderr
    r = subprocess.run(args[:1] + ["--headless"] + args[1:], capture_output=True, text=True, env=headless_env)
    return 0.0, r.stdout + r.stderr


def race_start_frame(size):
    lo, hi = 1, 20000
    while lo < hi:
        mid = (lo + hi) // 2
        if "race 0 started" in run_frames(mid, size, False)[1]:
            hi = mid
        else:
            lo = mid + 1
    return lo


# Other programs on the machine change every figure; the load says how busy it was.
print("measure: %s, %d cores, load average %s, in %s"
      % (game, os.cpu_count(), " ".join("%.1f" % x for x in os.getloadavg()), work), flush=True)

samples = [start_times() for _ in range(starts)]
firsts = [f for f, _ in samples if f is not None]
starts_ok = [r for _, r in samples if r is not None]
print("start (window, wall clock, fresh data folder, median of %d): first frame %.2f s; race started from"
      " the main menu %.2f s (min %.2f, max %.2f)" % (len(samples), statistics.median(firsts),
                                                   statistics.median(starts_ok), min(starts_ok), max(starts_ok)),
      flush=True)

wall, frames, simulated, peak_kb, rows = session()
race_sim = sum(r["simulatedSeconds"] for r in rows)
race_wall = sum(r["wallSeconds"] for r in rows)
levels = max(r["level"] for r in rows)
print("memory (headless autoplay, %d races, seed %d): peak resident %.0f MB" % (len(rows), seed, peak_kb / 1024.0),
      flush=True)
race_only = sum(r.get("raceWallSeconds", 0.0) for r in rows)
print("ratio (same session, whole interface): %.1f simulated s in %.1f wall s (%d frames) = %.0fx real time;"
      " races with the menus before them %.0fx (%.1f s in %.1f s); from each race's start to its end %.0fx;"
      " reached level %d"
      % (simulated, wall, frames, simulated / wall, race_sim / max(race_wall, 1e-9), race_sim, race_wall,
         race_sim / max(race_only, 1e-9), levels),
      flush=True)

size = "1080x1920"
start = race_start_frame(size)
a, b = start + 120, start + 120 + 900
ended = "race 0 ended" in run_frames(b, size, False)[1]
costs = []
for _ in range(3):
    wa, _ = run_frames(a, size, True)
    wb, log = run_frames(b, size, True)
    if "Window: 1080x1920" not in log:
        print("measure: the window was not 1080x1920:\n" + "\n".join(l for l in log.splitlines() if "Window" in l))
    costs.append((wb - wa) / (b - a))
print("frame (window 1080x1920 under xvfb-run, frames %d..%d of the race%s, median of 3): %.1f ms"
      " (%.0f frames a second; runs %s ms)"
      % (a - start, b - start, ", which ends in between" if ended else "", statistics.median(costs) * 1000,
         1.0 / statistics.median(costs), ", ".join("%.1f" % (c * 1000) for c in costs)), flush=True)
shutil.rmtree(work, ignore_errors=True)
EOF
