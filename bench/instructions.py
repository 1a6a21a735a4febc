#!/usr/bin/env python3
"""Instructions per step of each sample program, counted by callgrind.

    bench/instructions.py build/release [--steps 200000] [--only add,counter] [--no-references]
        [--no-calls]

lumokeys: each program runs twice in lumokeys under callgrind, from the same card as
terminal_bench.py uses (read through the card dialog, M keyed as 1, the run started with V),
once for a few steps and once for many; the difference of the two counts over the difference
of the steps is the cost of one step of the running program, start-up and shutdown cancelled
out. bench_programs: its run, floor and straightforward step of each program (see
bench_programs.cpp) for a fixed number of batches (LUMO_BENCH_BATCHES), counted the same way.
bench_decimal: each operation and operand class of the library and of its peers, 1,000
calls counted by callgrind (LUMO_BENCH_CALLS), ours beside the best peer.
The counts repeat exactly from run to run, where times on a shared machine move by 20% or more.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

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


CALLS = 1000  # calls of each operation counted by bench_decimal


def decimal_calls(build):
    """Instructions per call of bench_decimal's operations: ours and the best peer."""
    program = os.path.join(build, "bin", "bench_decimal")
    if not os.path.exists(program):
        return
    with tempfile.TemporaryDirectory(prefix="lumo-calls-") as folder:
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/cg.%p", program],
            env=dict(os.environ, LUMO_BENCH_CALLS=str(CALLS)), capture_output=True, text=True,
            check=False, cwd=folder)
        counts = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name)) as f:
                text = f.read()
            job = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
            total = re.search(r"^summary: (\d+)", text, re.M)
            if job and total:
                counts[job.group(1)] = int(total.group(1)) / CALLS
    if run.returncode != 0 or not counts:
        print(f"bench_decimal under callgrind failed:\n{run.stdout[-2000:]}{run.stderr[-2000:]}")
        return
    print(f"# bench_decimal under callgrind: instructions per call ({CALLS} calls), the text "
          "operands read and the result written")
    print(f"{'op':8}{'class':8}{'ours':>8}{'best peer':>11}  {'peer':9}{'ours/peer':>10}")
    for job in sorted(j for j in counts if j.endswith("/ours")):
        op, kind, _ = job.split("/")
        peers = {j.split("/")[2]: n for j, n in counts.items()
                 if j.startswith(f"{op}/{kind}/") and not j.endswith("/ours")}
        best = min(peers, key=peers.get) if peers else None
        ours = counts[job]
        peer = f"{peers[best]:11.0f}  {best:9}{ours / peers[best]:10.2f}" if best else ""
        print(f"{op:8}{kind:8}{ours:8.0f}{peer}", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--steps", type=int, default=200000, help="steps of the long run")
    ap.add_argument("--only", default=",".join(PROGRAMS))
    ap.add_argument("--no-references", action="store_true",
                    help="leave out bench_programs' run, floor and straightforward step")
    ap.add_argument("--no-calls", action="store_true",
                    help="leave out bench_decimal's instructions per call")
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
    if not args.no_calls:
        decimal_calls(build)


if __name__ == "__main__":
    main()
