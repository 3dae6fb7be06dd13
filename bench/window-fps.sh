#!/usr/bin/env bash
# Frames a second of a race in a 1080x1920 window under xvfb-run (software GL), for several builds
# side by side, with llvmpipe's own threads and on one core (LP_NUM_THREADS=0: the main thread
# rasterises too). Each figure is the difference of two runs that stop at two frames of one seeded
# autoplay race, over the frames between them, so start-up and loading cancel out; the median of
# --repeat pairs, the builds taking turns so a change in the machine's load hits them alike. Beside
# the wall figure, the processor time a frame (the game with its drawing threads and the X server):
# on a busy machine the wall clock measures the neighbours as much as the game; this does less so.
#
#   bench/window-fps.sh [--repeat N] [--one-core-repeat N] [--frames N] [--seed S] GAME [GAME...]
#   bench/window-fps.sh /work/base/wakeflip build/app/wakeflip
set -euo pipefail
repeat=3
one_core_repeat=1  # a one-core run takes minutes
frames=600
seed=3
games=()
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat) repeat=$2; shift 2 ;;
    --one-core-repeat) one_core_repeat=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -*) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    *) games+=("$1"); shift ;;
  esac
done
[ ${#games[@]} -gt 0 ] || { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
command -v xvfb-run > /dev/null || { echo "window-fps: needs xvfb-run" >&2; exit 2; }
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true

exec python3 - "$repeat" "$one_core_repeat" "$frames" "$seed" "${games[@]}" <<'EOF'
import os, re, resource, shutil, statistics, subprocess, sys, tempfile, time

repeat, one_core_repeat, frames, seed = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
games = [os.path.abspath(g) for g in sys.argv[5:]]
work = tempfile.mkdtemp(prefix="wakeflip-fps-")
size = "1080x1920"


def run(game, count, windowed, env_extra=None):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    args = [game, "--autoplay", "--races", "1", "--seed", str(seed), "--frame-time", "0.0166667",
            "--size", size, "--frames", str(count), "--data-dir", data]
    if not windowed:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        r = subprocess.run(args[:1] + ["--headless"] + args[1:], capture_output=True, text=True, env=env)
        return (0.0, 0.0), r.stdout + r.stderr
    env = {k: v for k, v in os.environ.items() if k != "SDL_VIDEODRIVER"}
    env.update(env_extra or {})
    t0 = time.monotonic()
    u0 = resource.getrusage(resource.RUSAGE_CHILDREN)
    r = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %sx24" % size] + args, capture_output=True, text=True,
                       env=env)
    u1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (u1.ru_utime - u0.ru_utime) + (u1.ru_stime - u0.ru_stime)
    return (time.monotonic() - t0, cpu), r.stdout + r.stderr


def race_start(game):
    lo, hi = 1, 20000
    while lo < hi:
        mid = (lo + hi) // 2
        if "race 0 started" in run(game, mid, False)[1]:
            hi = mid
        else:
            lo = mid + 1
    return lo


print("window-fps: %d cores, load average %s" % (os.cpu_count(), " ".join("%.1f" % x for x in os.getloadavg())),
      flush=True)
starts = {g: race_start(g) for g in games}
for mode, extra, n in (("driver's threads", {}, repeat),
                       ("one core (LP_NUM_THREADS=0)", {"LP_NUM_THREADS": "0"}, one_core_repeat)):
    costs = {g: [] for g in games}
    cpus = {g: [] for g in games}
    for _ in range(n):
        for g in games:
            a = starts[g] + 120
            (wa, ca), _ = run(g, a, True, extra)
            (wb, cb), log = run(g, a + frames, True, extra)
            if "Window: 1080x1920" not in log:
                sys.exit("window-fps: %s did not open a 1080x1920 window" % g)
            # A race that ends first (or a build that steps by the wall clock) stops early, and the
            # difference would be of fewer frames than it is divided by.
            done = re.search(r"stopped after (\d+) frames", log)
            if not done or int(done.group(1)) != a + frames:
                sys.exit("window-fps: %s stopped after %s frames, not %d: ask for fewer --frames"
                         % (g, done.group(1) if done else "?", a + frames))
            costs[g].append((wb - wa) / frames)
            cpus[g].append((cb - ca) / frames)
    for g in games:
        c = statistics.median(costs[g])
        print("%-28s %s: %.1f ms a frame, %.0f fps; processor %.1f ms a frame (race frames %d..%d; runs %s ms)"
              % (mode, g, c * 1000, 1.0 / c, statistics.median(cpus[g]) * 1000, 120, 120 + frames,
                 ", ".join("%.1f" % (x * 1000) for x in costs[g])), flush=True)
print("load average afterwards %s" % " ".join("%.1f" % x for x in os.getloadavg()))
shutil.rmtree(work, ignore_errors=True)
EOF
