#!/usr/bin/env python3
"""Instructions per step of each sample program, counted by callgrind.

    bench/instructions.py build/release [--steps 200000] [--only add,counter] [--no-references]

lumokeys: each program runs twice in lumokeys under callgrind, from the same card as
terminal_bench.py uses (read through the card dialog, M keyed as 1, the run started with V),
once for a few steps and once for many; the difference of the two counts over the difference
of the steps is the cost of one step of the running program, start-up and shutdown cancelled
out. bench_programs: its run, floor and straightforward step of each program (see
bench_programs.cpp) for a fixed number of batches (LUMO_BENCH_BATCHES), counted the same way.
The counts repeat exactly from run to run, where times on a shared machine move by 20% or more.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_bench import PROGRAMS, MachineFolder  # noqa: E402

FEW = 10
# The goals of instructions per step, where there is one.
GOALS = {"add": 1100, "counter": 1200}
# A root at setting 15 costs ten times an addition: fewer steps give as exact a count.
STEPS_FOR = {"sqrt": 20000, "divide": 50000}


def collected(build, name, steps):
    """The instructions callgrind counted for a whole lumokeys run of `steps` steps."""
    setting, program, registers, _ = PROGRAMS[name]
    folder = MachineFolder(build, setting, program, registers)
    try:
        script = f";{{pc 1}}{{enter}}1{{limit {steps}}}V"
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
             os.path.join(build, "bin", "lumokeys")],
            cwd=folder.path, input=script, capture_output=True, text=True, check=False)
        found = re.search(r"Collected : (\d+)", run.stderr)
        if run.returncode != 0 or not found:
            sys.exit(f"instructions: lumokeys under callgrind failed for {name}:\n{run.stderr}")
        lines = os.path.getsize(folder.file("lumodbg.prn")) // 96
        if lines != steps:
            sys.exit(f"instructions: {name} entered {lines} steps, not {steps}")
        return int(found.group(1))
    finally:
        folder.remove()


BATCH_STEPS = 1000  # steps of one batch of bench_programs
REFERENCE_PROGRAMS = ["add_loop", "counted_loop", "root_loop", "division_loop", "printing_loop"]


def bench_programs_count(build, benchmark, batches):
    """Instructions of bench_programs running one benchmark for a fixed number of batches."""
    env = dict(os.environ, LUMO_BENCH_BATCHES=str(batches))
    run = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
         os.path.join(build, "bin", "bench_programs"), f"--benchmark_filter=^{benchmark}/"],
        env=env, capture_output=True, text=True, check=False, cwd="/tmp")
    found = re.search(r"Collected : (\d+)", run.stderr)
    if (run.returncode != 0 or not found or "ERROR OCCURRED" in run.stdout
            or benchmark not in run.stdout):
        return None
    return int(found.group(1))


def references(build):
    """Instructions per step of run, floor and straightforward step in bench_programs."""
    print("# bench_programs under callgrind: (count of 22 batches - count of 2) / 20,000 steps")
    print(f"{'program':15}{'run':>8}{'floor':>8}{'straight':>10}{'run/floor':>11}{'run/straight':>14}")
    for program in REFERENCE_PROGRAMS:
        per = {}
        for what in ("run", "floor", "straight"):
            few = bench_programs_count(build, f"{program}/{what}", 2)
            many = bench_programs_count(build, f"{program}/{what}", 22) if few else None
            per[what] = (many - few) / (20 * BATCH_STEPS) if few and many else None
        cell = lambda v: f"{v:.0f}" if v else "-"
        ratio = lambda a, b: f"{a / b:.2f}" if a and b else "-"
        print(f"{program:15}{cell(per['run']):>8}{cell(per['floor']):>8}"
              f"{cell(per['straight']):>10}{ratio(per['run'], per['floor']):>11}"
              f"{ratio(per['run'], per['straight']):>14}", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--steps", type=int, default=200000, help="steps of the long run")
    ap.add_argument("--only", default=",".join(PROGRAMS))
    ap.add_argument("--no-references", action="store_true",
                    help="leave out bench_programs' run, floor and straightforward step")
    args = ap.parse_args()
    if shutil.which("valgrind") is None:
        print("instructions: skipped, it needs valgrind")
        return
    build = os.path.abspath(args.build)
    print("# instructions per step: lumokeys under callgrind, (count of a long run - count of "
          f"a {FEW}-step run) / (difference of the steps)")
    print(f"{'program':10}{'steps':>9}{'instructions/step':>19}{'goal':>7}")
    for name in args.only.split(","):
        steps = min(args.steps, STEPS_FOR.get(name, args.steps))
        few, many = collected(build, name, FEW), collected(build, name, steps)
        per_step = (many - few) / (steps - FEW)
        goal = GOALS.get(name)
        verdict = "" if goal is None else f"{goal:7}  {'met' if per_step <= goal else 'NOT met'}"
        print(f"{name:10}{steps:9}{per_step:19.0f}{verdict}", flush=True)
    if not args.no_references and os.path.exists(os.path.join(build, "bin", "bench_programs")):
        references(build)


if __name__ == "__main__":
    main()
