#!/usr/bin/env python3
"""How hard and how busy the stage is for late-seeing players.

  scripts/measure_stage.py BUILD [DELAYS] [SEEDS]
      plays krolan-bot --human D --seed S for every delay in DELAYS
      (default 200,250,300, in ms) and seeds 1..SEEDS (default 20), and
      summarises per delay: runs that reached the boss, ships lost before the
      boss, the first loss, the longest stretch with no enemy on screen, the
      longest with nothing hostile (no enemy but carriers) after the first
      8 s and the camera x where the worst one ended, the laser cruiser's time
      on screen and the ships lost while it was there.
"""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def run(build, delay, seed):
    out = subprocess.run([os.path.join(build, "krolan-bot"), "--data", os.path.join(build, "data"),
                          "--human", str(delay), "--seed", str(seed)],
                         capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def median(v):
    v = sorted(v)
    return v[len(v) // 2] if v else float("nan")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    build = sys.argv[1]
    delays = [int(d) for d in (sys.argv[2] if len(sys.argv) > 2 else "200,250,300").split(",")]
    seeds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    jobs = [(d, s) for d in delays for s in range(1, seeds + 1)]
    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda j: run(build, *j), jobs))
    print("delay  boss  lost-before-boss  first-loss  longest-empty  no-hostile>8s  "
          "laser-cruiser-s  lost-beside-it")
    print("(ms)   runs  mean (max)        median s    max s          max s (ends at) "
          "median (max)     total")
    for d in delays:
        rs = [r for (dd, _), r in zip(jobs, results) if dd == d]
        boss = [r for r in rs if r["bossSeenSeconds"] > 0]

        def before_boss(r):
            b = r["bossSeenSeconds"]
            return sum(1 for t in r["losses"] if b <= 0 or t < b)
        lost = [before_boss(r) for r in rs]
        first = [r["firstLossSeconds"] for r in rs if r["firstLossSeconds"] >= 0]
        late = [r["longestNoHostileAfter8Seconds"] for r in rs]
        lateAt = max(rs, key=lambda r: r["longestNoHostileAfter8Seconds"])["longestNoHostileEndsAtCameraX"]
        laser = [r.get("laserCruiserSeconds", float("nan")) for r in rs]
        beside = sum(r.get("lossesBesideLaserCruiser", 0) for r in rs)
        print("%5d  %2d/%-2d %6.2f (%d)        %7.1f     %7.2f        %5.2f (%5d)  %6.1f (%5.1f)   %5d"
              % (d, len(boss), len(rs), sum(lost) / len(lost), max(lost), median(first),
                 max(r["longestEmptySeconds"] for r in rs), max(late), lateAt, median(laser),
                 max(laser), beside))


if __name__ == "__main__":
    main()
