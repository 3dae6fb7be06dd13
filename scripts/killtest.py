#!/usr/bin/env python3
"""The kill test's driver; scripts/killtest.sh starts it and documents the options.

Kills come in series. A series keeps one data folder and launches the game on it again and again,
as a player whose phone keeps dying would: each launch is a headless autoplay run that is killed
with SIGKILL, either inside one of its saves (at a save number and stage drawn from the seed, done
by the preloaded save probe, so the point is exact and repeats) or after a wall-clock delay drawn
from the seed (anywhere at all: in a race, in a menu, between two saves). After every kill, each file
the game saves must

  - be readable (the progress, shop and mission files decode with `wakeflip-tool save dump`, the JSON
    files parse, the settings database passes SQLite's integrity check), and
  - hold the content of its last completed save (the last rename the probe saw return), or that of a
    save begun after it (killed between the rename and its report): an earlier content is stale, any
    other content is damaged.

The progress file's game count must never fall from one kill to the next. The next launch must find
nothing to complain about, and every series ends with a launch that is not killed and must play a
race and exit cleanly on the files the kills left.
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

STAGES = ["opened", "halfwritten", "written", "beforerename", "afterrename"]
RECORD_FILES = ("saveData.bin", "ShopSave.dat", "MissionSave.dat")
# What the game says when it finds a damaged or unusable file; after a kill there must be none.
COMPLAINTS = ("is damaged", "is unusable", "cannot be read", "too large to be", "could not be encoded",
              "owns no boat")
# How many saves a launch of --races 3 makes at least (a fresh folder makes more); in-save kills
# are drawn from 1..this.
SAVES_PER_LAUNCH = 24


def fnv1a(data):
    h = 1469598103934665603
    for b in data:
        h ^= b
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def file_hash(path):
    try:
        with open(path, "rb") as f:
            return fnv1a(f.read())
    except FileNotFoundError:
        return None


def saved_files(data):
    """Names in the data folder the checks look at (not the lock, the log or temporary files)."""
    try:
        names = os.listdir(data)
    except FileNotFoundError:
        return []
    return sorted(n for n in names if n in RECORD_FILES or n.endswith(".json"))


def read_probe(path):
    """Per file: the saves of one launch in order, as [serial, hash, done]."""
    saves = {}
    by_serial = {}
    try:
        lines = open(path).read().splitlines()
    except FileNotFoundError:
        return saves
    for line in lines:
        parts = line.split()
        if len(parts) == 5 and parts[0] == "pending":
            entry = [int(parts[1]), parts[3], False]
            saves.setdefault(parts[2], []).append(entry)
            by_serial[int(parts[1])] = entry
        elif len(parts) == 3 and parts[0] == "done" and int(parts[1]) in by_serial:
            by_serial[int(parts[1])][2] = True
    return saves


class Checker:
    def __init__(self, tool, scratch):
        self.tool = tool
        self.scratch = scratch

    def readable(self, data, name):
        """None when the file reads back, else what is wrong."""
        path = os.path.join(data, name)
        if name in RECORD_FILES:
            r = subprocess.run([self.tool, "save", "dump", path], capture_output=True, text=True)
            return None if r.returncode == 0 else (r.stderr.strip() or "save dump failed")
        if name.endswith(".json"):
            try:
                json.load(open(path))
                return None
            except (ValueError, OSError) as e:
                return "not JSON: %s" % e
        return None

    def settings_db(self, data):
        """The settings database, checked on a copy (with its journal) so the check changes nothing."""
        src = os.path.join(data, "prefs.sqlite")
        if not os.path.exists(src):
            return None
        copy = tempfile.mkdtemp(dir=self.scratch)
        try:
            for suffix in ("", "-wal", "-journal", "-shm"):
                if os.path.exists(src + suffix):
                    shutil.copyfile(src + suffix, os.path.join(copy, "prefs.sqlite" + suffix))
            con = sqlite3.connect(os.path.join(copy, "prefs.sqlite"))
            try:
                verdict = con.execute("PRAGMA integrity_check").fetchone()[0]
                con.execute("SELECT count(*) FROM sqlite_master").fetchone()
            finally:
                con.close()
            return None if verdict == "ok" else verdict
        except sqlite3.Error as e:
            return str(e)
        finally:
            shutil.rmtree(copy, ignore_errors=True)

    def game_count(self, data):
        path = os.path.join(data, "saveData.bin")
        if not os.path.exists(path):
            return None
        r = subprocess.run([self.tool, "save", "dump", path], capture_output=True, text=True)
        if r.returncode != 0:
            return None
        try:
            return json.loads(r.stdout)["fields"]["gameCount"]
        except (ValueError, KeyError, TypeError):
            return None


def run_series(index, plan, opts):
    """Plays one series; returns a dict of counts and a list of findings."""
    folder = os.path.join(opts.out, "series-%d" % index)
    data = os.path.join(folder, "data")
    os.makedirs(data, exist_ok=True)
    checker = Checker(opts.tool, folder)
    res = {"series": index, "kills": 0, "in_save": 0, "timed": 0, "ended_first": 0, "files": 0,
           "unreadable": 0, "stale": 0, "damaged": 0, "crashes": 0, "stuck": 0, "complaints": 0,
           "count_fell": 0, "final_failed": 0, "findings": []}
    last_count = None
    env = dict(os.environ)
    env["TMPDIR"] = folder

    def finding(kind, text):
        res["findings"].append("series %d: %s: %s" % (index, kind, text))

    def launch(tag, seed, races, kill_plan=None, delay=None):
        log_path = os.path.join(folder, "log-%s.txt" % tag)
        probe_log = os.path.join(folder, "probe-%s.log" % tag)
        e = dict(env)
        e["LD_PRELOAD"] = opts.probe
        e["WAKEFLIP_PROBE_LOG"] = probe_log
        if kill_plan:
            e["WAKEFLIP_PROBE_KILL"] = kill_plan
        if opts.unsafe_saves:
            e["WAKEFLIP_PROBE_UNSAFE"] = "1"
        cmd = [opts.game, "--headless", "--autoplay", "--races", str(races), "--seed", str(seed),
               "--data-dir", data]
        with open(log_path, "wb") as log:
            p = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=e)
            killed_here = False
            try:
                p.wait(timeout=delay if delay is not None else opts.timeout)
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
                killed_here = delay is not None
                p.wait()
                if delay is None:
                    return "stuck", log_path, probe_log
        if p.returncode == -signal.SIGKILL:
            return "killed", log_path, probe_log
        if p.returncode == 0:
            return ("ended" if not killed_here else "killed"), log_path, probe_log
        return "crash %d" % p.returncode, log_path, probe_log

    def complaints_in(log_path):
        try:
            text = open(log_path, errors="replace").read()
        except OSError:
            return []
        return [l for l in text.splitlines() if any(c in l for c in COMPLAINTS)]

    for step, (k, mode, value) in enumerate(plan):
        before = {n: file_hash(os.path.join(data, n)) for n in RECORD_FILES}
        for n in saved_files(data):
            before[n] = file_hash(os.path.join(data, n))
        seed = opts.seed * 1000 + k
        if mode == "save":
            outcome, log_path, probe_log = launch("k%d" % k, seed, opts.races, kill_plan=value)
            what = "kill %d inside save %s" % (k, value)
        else:
            outcome, log_path, probe_log = launch("k%d" % k, seed, opts.races, delay=value)
            what = "kill %d after %.3f s" % (k, value)
        again = "scripts/killtest.sh %d --seed %d --series %d" % (opts.kills, opts.seed, index)
        if outcome == "stuck":
            res["stuck"] += 1
            finding("stuck", "%s: no end after %d s (%s)" % (what, opts.timeout, log_path))
            continue
        if outcome.startswith("crash"):
            res["crashes"] += 1
            finding("crash", "%s: %s (%s); again: %s" % (what, outcome, log_path, again))
        elif outcome == "ended":
            res["ended_first"] += 1
        else:
            res["kills"] += 1
            res["in_save" if mode == "save" else "timed"] += 1
        # The launch after a kill loads what the kill left: it must not have met a damaged file.
        for line in complaints_in(log_path):
            res["complaints"] += 1
            finding("damage found on launch", "%s (after the previous kill): %s" % (log_path, line))
        saves = read_probe(probe_log)
        names = sorted(set(saved_files(data)) | set(saves) | {n for n, h in before.items() if h})
        for name in names:
            if name not in RECORD_FILES and not name.endswith(".json"):
                continue
            res["files"] += 1
            now = file_hash(os.path.join(data, name))
            history = saves.get(name, [])
            done = [s for s in history if s[2]]
            last = done[-1] if done else None
            allowed = {last[1] if last else before.get(name)}
            later = [s for s in history if last is None or s[0] > last[0]]
            allowed.update(s[1] for s in later)
            if now not in allowed:
                older = {before.get(name)} | {s[1] for s in history}
                if now in older:
                    res["stale"] += 1
                    finding("older than the last completed save", "%s: %s after %s; again: %s"
                            % (name, "absent" if now is None else "an earlier content", what, again))
                else:
                    res["damaged"] += 1
                    finding("damaged", "%s after %s holds content no save wrote; again: %s"
                            % (name, what, again))
            if now is not None:
                problem = checker.readable(data, name)
                if problem:
                    res["unreadable"] += 1
                    finding("unreadable", "%s after %s: %s; again: %s" % (name, what, problem, again))
        problem = checker.settings_db(data)
        res["files"] += 1 if os.path.exists(os.path.join(data, "prefs.sqlite")) else 0
        if problem:
            res["unreadable"] += 1
            finding("unreadable", "prefs.sqlite after %s: %s" % (what, problem))
        count = checker.game_count(data)
        if count is not None and last_count is not None and count < last_count:
            res["count_fell"] += 1
            finding("older than the last completed save", "gameCount fell from %d to %d after %s"
                    % (last_count, count, what))
        if count is not None:
            last_count = count

    # The files the kills left must carry a whole race, and a clean exit leaves no temporary file.
    outcome, log_path, _ = launch("final", opts.seed * 1000 + 999, 1)
    bad = complaints_in(log_path)
    temps = [n for n in os.listdir(data) if ".tmp" in n]
    damaged = [n for n in os.listdir(data) if ".damaged" in n]
    if outcome != "ended" or bad or temps or damaged:
        res["final_failed"] += 1
        finding("final launch", "%s%s%s%s (%s)" % (outcome, "; " + bad[0] if bad else "",
                                                  "; temporary files left: " + ",".join(temps) if temps else "",
                                                  "; moved aside: " + ",".join(damaged) if damaged else "",
                                                  log_path))
    if not res["findings"] and not opts.keep:
        shutil.rmtree(folder, ignore_errors=True)
    return res


def main():
    ap = argparse.ArgumentParser(prog="killtest.sh")
    ap.add_argument("kills", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 1, 6))
    ap.add_argument("--per-series", type=int, default=6)
    ap.add_argument("--races", type=int, default=3)
    ap.add_argument("--timeout", type=int, default=120)
    ap.add_argument("--series", type=int, default=None)
    ap.add_argument("--out", default=None)
    ap.add_argument("--keep", action="store_true")
    ap.add_argument("--timed", type=float, default=0.25)
    ap.add_argument("--unsafe-saves", action="store_true")
    ap.add_argument("--game", default="build/app/wakeflip")
    ap.add_argument("--tool", default="build/tools/wakeflip-tool")
    ap.add_argument("--probe", default="build/tests/killtest/libwakeflip-saveprobe.so")
    opts = ap.parse_args()
    if opts.kills < 1 or opts.per_series < 1 or opts.jobs < 1:
        ap.error("kills, --per-series and --jobs want numbers of at least 1")
    for what in ("game", "tool", "probe"):
        path = os.path.abspath(getattr(opts, what))
        if not os.path.isfile(path):
            print("killtest: no %s at %s (build first)" % (what, path), file=sys.stderr)
            return 2
        setattr(opts, what, path)
    made_out = opts.out is None
    opts.out = os.path.abspath(opts.out or tempfile.mkdtemp(prefix="wakeflip-killtest-"))
    os.makedirs(opts.out, exist_ok=True)

    # The plan is drawn from the seed alone: kill k has its own stream, so a series replays the same.
    plans = []
    for start in range(0, opts.kills, opts.per_series):
        plan = []
        for k in range(start, min(start + opts.per_series, opts.kills)):
            rng = random.Random("%d-%d" % (opts.seed, k))
            if rng.random() >= opts.timed:
                plan.append((k, "save", "%d:%s" % (rng.randint(1, SAVES_PER_LAUNCH), rng.choice(STAGES))))
            else:
                plan.append((k, "timed", rng.uniform(0.05, 2.0)))
        plans.append(plan)
    picked = range(len(plans)) if opts.series is None else [opts.series]
    print("killtest: %d kills in %d series of up to %d launches, %d at a time, seed %d, into %s"
          % (opts.kills, len(plans), opts.per_series, opts.jobs, opts.seed, opts.out), flush=True)
    t0 = time.time()
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        futures = [pool.submit(run_series, i, plans[i], opts) for i in picked]
        for f in futures:
            results.append(f.result())
    wall = time.time() - t0

    total = {k: sum(r[k] for r in results) for k in results[0] if k not in ("series", "findings")}
    findings = [f for r in results for f in r["findings"]]
    print("kill test summary: %d launches in %d series in %.0f s wall" % (
        sum(len(plans[i]) for i in picked), len(results), wall))
    print("  kills: %d (%d inside a save, %d at a random moment); %d launches ended before their kill"
          % (total["kills"], total["in_save"], total["timed"], total["ended_first"]))
    print("  files checked: %d" % total["files"])
    print("  unreadable: %d" % total["unreadable"])
    print("  older than the last completed save: %d" % (total["stale"] + total["count_fell"]))
    print("  damaged (content no save wrote): %d" % total["damaged"])
    print("  launches that found a damaged file: %d" % total["complaints"])
    print("  crashes other than the kills: %d, stuck launches: %d" % (total["crashes"], total["stuck"]))
    print("  final clean launches that failed: %d of %d" % (total["final_failed"], len(results)))
    for f in findings[:30]:
        print("    " + f)
    failed = bool(findings)
    if made_out and not failed and not opts.keep:
        shutil.rmtree(opts.out, ignore_errors=True)
    elif failed:
        print("  kept: %s" % opts.out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
