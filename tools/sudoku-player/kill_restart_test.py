#!/usr/bin/env python3
"""Kills the player at seeded random moments of play and starts the game again
on what it left: the application must start, its store must open with what
was played, and the saved game must continue as the player's journal says it
was after an input not older than the last one that had settled before the
kill."""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path


def journal_size(path):
    try:
        return os.stat(path).st_size
    except FileNotFoundError:
        return 0


def journal_lines(path):
    try:
        with path.open("rb") as journal:
            return journal.read().count(b"\n")
    except FileNotFoundError:
        return 0


def note_the_kill(path):
    """Appends the moment of the kill, on the clock the journal uses."""
    with path.open("ab") as journal:
        cut_short = journal.tell() > 0 and path.read_bytes()[-1:] != b"\n"
        journal.write(b"\n" if cut_short else b"")
        journal.write(f"killed {int(time.monotonic() * 1000)}\n".encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("player", help="the sudoku-player program")
    parser.add_argument("workdir", help="a folder of its own; wiped first")
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--latest-line", type=int, default=1500, help="latest kill, as a line of the journal")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    work = Path(args.workdir)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    failures = 0
    continued = 0
    in_flight = 0
    unsaved = 0
    checks = 0
    started = time.monotonic()
    for round_number in range(args.kills):
        round_started = time.monotonic()
        data = work / f"data-{round_number}"
        journal = work / f"journal-{round_number}.txt"
        seed = rng.randrange(1 << 31)
        # The moment: a point of the journal (lines are about 110 bytes), then a little more.
        target = rng.randint(1, args.latest_line * 110)
        extra = rng.uniform(0, 0.05)
        player = subprocess.Popen(
            [args.player, "--data-dir", str(data), "--games", "100", "--seed", str(seed), "--journal", str(journal)],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        while player.poll() is None and journal_size(journal) < target:
            time.sleep(0.002)
        time.sleep(extra)
        if player.poll() is not None:
            print(f"round {round_number}: the player ended before the kill: {player.stderr.read()}")
            failures += 1
            continue
        player.send_signal(signal.SIGKILL)
        player.wait()
        player.stderr.close()
        note_the_kill(journal)
        killed = time.monotonic()
        check = subprocess.run(
            [args.player, "--data-dir", str(data), "--journal", str(journal), "--resume-check"],
            capture_output=True, text=True, timeout=120)
        print(f"round {round_number}: seed {seed}, killed at journal line {journal_lines(journal)} "
              f"after {killed - round_started:.1f} s, checked in {time.monotonic() - killed:.1f} s: "
              f"{check.stdout.strip()}")
        if check.returncode != 0:
            print(check.stderr.strip())
            failures += 1
        elif "in flight" in check.stdout:
            in_flight += 1
        elif "continued" in check.stdout:
            continued += 1
        else:
            unsaved += 1
        counted = re.search(r"of (\d+) checks", check.stdout)
        checks += int(counted.group(1)) if counted else 0
    print(f"kill-restart: {args.kills} kills, {continued} saved games continued as journaled, {in_flight} "
          f"continued after a tap in flight, {unsaved} with no saved game, {failures} failed "
          f"({checks} checks), in {time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
