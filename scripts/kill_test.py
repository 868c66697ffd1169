#!/usr/bin/env python3
"""The crash test: plays whole games through the autoplay driver on a data folder of its own, kills it
with SIGKILL at random moments (a fixed seed picks them), starts it again on the same data and lets
every start check what it finds (the driver's own invariants: the game resumes at the last checkpoint,
everything paid equals what the completed steps paid, rounds and games counted once). A last run plays
on to the end and a final check reads the folder once more.

  scripts/kill_test.py --driver build/test/spades_autoplay --kills 200 --seed 1

Prints the kills by phase, the checks and the games and rounds played; exits 1 on any violation, on a
start that never reached its check, or on a driver that failed.
"""

import argparse
import collections
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time


def parse():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", required=True, help="the spades_autoplay program")
    parser.add_argument("--kills", type=int, default=200, help="how many times the driver is killed")
    parser.add_argument("--seed", type=int, default=1, help="seeds the kill moments and the players")
    parser.add_argument("--work", default="build/killtest", help="the data folder (emptied first)")
    parser.add_argument("--games-per-run", type=int, default=2,
                        help="games a run may finish before it stops by itself (the last run too)")
    parser.add_argument("--start-timeout", type=float, default=120.0,
                        help="seconds a start may take to reach its check")
    return parser.parse_args()


class Run:
    """One start of the driver, its output read line by line as it comes."""

    def __init__(self, argv, log_path):
        self.lines = []
        self.phase = "start"
        self.phase_counts = collections.Counter()
        self.changed = threading.Condition()
        self.checked = threading.Event()
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=self.log, text=True, bufsize=1)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            self.lines.append(line)
            self.log.write(line + "\n")
            with self.changed:
                if line.startswith("phase "):
                    self.phase = line.split(" ", 1)[1]
                    self.phase_counts[self.phase] += 1
                if line.startswith("checked"):
                    self.checked.set()
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def wait_for_phase(self, phase, occurrence, timeout):
        """True once the phase has begun `occurrence` times; False when the run ended or time ran out."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while self.phase_counts[phase] < occurrence:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return False
                self.changed.wait(min(left, 0.2))
        return True

    def kill(self):
        phase = self.phase
        self.process.send_signal(signal.SIGKILL)
        self.wait()
        return phase

    def wait(self, timeout=None):
        code = self.process.wait(timeout=timeout)
        self.reader.join()
        self.log.close()
        return code

    def violations(self):
        return [line for line in self.lines if line.startswith("VIOLATION")]


# Where the kills are aimed: a phase of the game and which of its next beginnings, then a moment
# within it. The weights follow what a phase holds: a round has one bidding, thirteen tricks and one
# round over; a league close and a game over are rarer.
PHASES = [("bidding", 2), ("play", 4), ("roundover", 3), ("gameover", 2), ("leagueclose", 1), ("dailydeal", 1)]
# More games than a league season lasts (three days at six hours a game).
SEASON_GAMES = 14


def main():
    args = parse()
    rng = random.Random(args.seed)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "logs"))
    data = os.path.join(work, "data")

    kills_by_phase = collections.Counter()
    kills_by_aim = collections.Counter()
    violations = []
    failures = []
    starts = 0

    def start(extra=(), games=args.games_per_run):
        nonlocal starts
        starts += 1
        argv = [args.driver, "--data", data, "--games", str(games), "--seed", str(args.seed), *extra]
        return Run(argv, os.path.join(work, "logs", f"run-{starts:04d}.log"))

    def finished(run, code):
        if code != 0 and not run.violations():
            failures.append(f"run {starts} exited with {code} (see {work}/logs/run-{starts:04d}.log)")
        violations.extend(f"run {starts}: {v}" for v in run.violations())

    kills = 0
    while kills < args.kills:
        phase = rng.choices([p for p, _ in PHASES], [w for _, w in PHASES])[0]
        occurrence = rng.randint(1, 3) if phase in ("bidding", "play", "roundover") else 1
        # Inside a deal: its bidding or one of its tricks.
        after_deal = phase == "dailydeal"
        # A close or a game's end is over within a few frames: those kills come at once.
        delay = rng.uniform(0.0, 0.05 if phase in ("bidding", "play", "roundover") else 0.003)
        # A season closes every dozen games or so: a run aimed at a close plays until one comes.
        run = start(games=SEASON_GAMES if phase in ("leagueclose", "dailydeal") else args.games_per_run)
        # One kill in ten lands in the start-up itself, before the check.
        if rng.random() < 0.1:
            time.sleep(rng.uniform(0.0, 1.5))
            if run.process.poll() is None:
                kills_by_phase["launch" if not run.checked.is_set() else run.phase] += 1
                run.kill()
                kills += 1
                finished(run, 0)
                continue
        if not run.checked.wait(args.start_timeout):
            if run.process.poll() is None:
                run.kill()
            failures.append(f"run {starts} did not reach its check in {args.start_timeout} s")
            break
        if run.wait_for_phase(phase, occurrence, args.start_timeout) and run.process.poll() is None:
            if after_deal:
                run.wait_for_phase("play", run.phase_counts["play"] + rng.randint(1, 2), args.start_timeout)
            time.sleep(delay)
        if run.process.poll() is None:
            kills_by_phase[run.kill()] += 1
            kills_by_aim[phase] += 1
            kills += 1
            finished(run, 0)
        else:
            finished(run, run.wait())

    # The last run plays on to its target, then a check on the folder as it was left.
    run = start()
    try:
        finished(run, run.wait(timeout=1800))
    except subprocess.TimeoutExpired:
        run.kill()
        failures.append("the last run did not finish in 1800 s")
    check = start(["--check"])
    finished(check, check.wait(timeout=600))
    summary = [line for line in check.lines if line.startswith("checked")]

    phases = ", ".join(f"{phase} {count}" for phase, count in sorted(kills_by_phase.items()))
    aims = ", ".join(f"{phase} {count}" for phase, count in sorted(kills_by_aim.items()))
    print(f"kill test: {kills} kills in the phases {phases}; aimed after the start of {aims}; {starts} starts")
    print(f"kill test: final check: {summary[-1] if summary else 'none'}")
    for line in violations:
        print(line)
    for line in failures:
        print(line)
    ok = not violations and not failures and summary and summary[-1].startswith("checked ok")
    print("kill test: " + ("passed" if ok else "FAILED") + f" ({len(violations)} violations)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
