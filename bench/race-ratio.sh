#!/usr/bin/env bash
# How many times faster than real time a headless race runs, the computer player driving, for one
# or more builds side by side. Each round launches every build once in turn (so load on the
# machine falls on all of them alike) on a fresh data folder with the same seed, and reads the
# report: a race's ratio is its simulated seconds over its wall seconds (the menus before it
# included); where the build reports it, also over the wall seconds of the race alone, from its
# start to its end. The practice race of a fresh folder and the first race after it (the first visit to
# the collection) are reported apart from the steady races that follow.
#
#   bench/race-ratio.sh build/app/wakeflip [other/app/wakeflip ...]   (ROUNDS=5 RACES=8 SEED=3)
set -euo pipefail
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
exec python3 - "${ROUNDS:-5}" "${RACES:-8}" "${SEED:-3}" "$@" <<'EOF'
import json, os, shutil, statistics, subprocess, sys, tempfile, time

rounds, races, seed, bins = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
if not bins or races < 3:
    sys.exit("usage: bench/race-ratio.sh GAME [GAME...]   (RACES at least 3)")
work = tempfile.mkdtemp(prefix="wakeflip-race-ratio-")
runs = {b: [] for b in bins}
for r in range(rounds):
    for b in bins:
        data = os.path.join(work, "data")
        shutil.rmtree(data, ignore_errors=True)
        report = os.path.join(work, "report.jsonl")
        t0 = time.monotonic()
        p = subprocess.run([b, "--headless", "--autoplay", "--races", str(races), "--seed", str(seed),
                            "--data-dir", data, "--report", report], capture_output=True, text=True)
        wall = time.monotonic() - t0
        if p.returncode != 0:
            sys.exit("race-ratio: %s failed:\n%s" % (b, p.stderr[-2000:]))
        rows = [json.loads(l) for l in open(report) if l.strip()]
        os.remove(report)
        runs[b].append((wall, rows))

print("race-ratio: %d rounds of %d races, seed %d, %d cores, load average %s"
      % (rounds, races, seed, os.cpu_count(), " ".join("%.1f" % x for x in os.getloadavg())))
first = None
for b in bins:
    steady = [sum(x["simulatedSeconds"] for x in rows[2:]) / sum(x["wallSeconds"] for x in rows[2:])
              for _, rows in runs[b]]
    practice = [rows[0]["simulatedSeconds"] / rows[0]["wallSeconds"] for _, rows in runs[b]]
    second = [rows[1]["simulatedSeconds"] / rows[1]["wallSeconds"] for _, rows in runs[b]]
    process = [sum(x["simulatedSeconds"] for x in rows) / wall for wall, rows in runs[b]]
    med = statistics.median(steady)
    vs = "" if first is None else "  (%.2fx the first build)" % (med / first)
    first = med if first is None else first
    print("%s\n  races 3..%d:        %6.0fx real time (median; rounds %s)%s" %
          (b, races, med, " ".join("%.0f" % s for s in steady), vs))
    if all("raceWallSeconds" in x for _, rows in runs[b] for x in rows[2:]):
        alone = [sum(x["simulatedSeconds"] for x in rows[2:]) / sum(x["raceWallSeconds"] for x in rows[2:])
                 for _, rows in runs[b]]
        print("  races 3..%d alone:  %6.0fx (from each race's start to its end, without the menus)"
              % (races, statistics.median(alone)))
    print("  practice race:     %6.0fx\n  race 2:            %6.0fx (first visit to the collection)" %
          (statistics.median(practice), statistics.median(second)))
    print("  whole process:     %6.0fx (start-up, menus and every race)" % statistics.median(process))
shutil.rmtree(work, ignore_errors=True)
EOF
