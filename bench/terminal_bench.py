#!/usr/bin/env python3
"""The calculator in a real terminal: speed, bytes sent, click latency, idle cost, start-up
and memory, each next to what it is compared with, measured in one run.

    bench/terminal_bench.py build/release [--reps 3] [--seconds 3] [--cpu N] [--idle 30]
        [--motion 15] [--long-steps 100000000] [--long-headless] [--only programs,idle,long]

lumosim runs in a private tmux server (80 x 25) under pty_meter, which forwards both ways
and logs every byte with its time; lumokeys (the headless calculator) runs the same programs
in the same run, so the ratios are taken side by side on a shared, noisy machine (both with
the print files unbounded, so that the trace's growth counts the steps). Programs
are loaded from a card (schede/lumocard.001) through the card dialog, M is keyed with a click
on "1", and the run is started with a click on the jump key "V". Steps are counted by the
trace file: one 96-byte line per step entered.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from machine_template import make_machine_folder  # noqa: E402

TRACE_LINE = 96  # 94 characters and CR LF
DOWN, EXCHANGE, DIAMOND, DIVIDE, ROOT = "\x19", "\x17", "\x04", "\xf6", "\xfb"  # code page 437
REGISTERS = ("D/", "D", "E/", "E", "F/", "F")

# name: (decimal setting, steps, registers on the card, what it is)
PROGRAMS = {
    "add": (2, ["AV", "+", "V"], {}, 'the add loop "AV" "+" "V", M = 1'),
    "counter": (2, ["AV", "A/V", "D/" + DOWN, "-", "D/" + EXCHANGE, "/V", "S"],
                {"D/": "999999999"}, "a conditional-jump loop counting D/ down by M = 1"),
    "sqrt": (15, ["AV", "D" + ROOT, "V"], {"D": "2"}, "the root of D = 2 each pass, setting 15"),
    "divide": (15, ["AV", "D" + DOWN, "E" + DIVIDE, "V"], {"D": "2", "E": "3"},
               "A = D / E = 2 / 3 each pass, setting 15"),
    "print": (2, ["AV", "+", "A" + DIAMOND, "V"], {}, "the add loop printing A on the tape"),
}


def card_bytes(steps, registers):
    lines = list(steps) + ["#1" if len(steps) > 48 else "#0"]
    lines += [registers.get(r, "0") for r in REGISTERS]
    return "".join(s + "\r\n" for s in lines).encode("latin-1")


class MachineFolder:
    """A fresh machine folder from the build's template with a card and a decimal setting."""

    def __init__(self, build, setting, steps, registers, parent=None):
        self.root = tempfile.mkdtemp(prefix="lumo-termbench-", dir=parent)
        self.path = os.path.join(self.root, "machine")
        make_machine_folder(build, self.path)
        with open(os.path.join(self.path, "lumo.inf"), "wb") as f:
            f.write(f"{setting}\r\nOFF\r\nOFF\r\nUNLOCK\r\n".encode())
        with open(os.path.join(self.path, "schede", "lumocard.001"), "wb") as f:
            f.write(card_bytes(steps, registers))

    def file(self, name):
        return os.path.join(self.path, name)

    def trace_size(self):
        try:
            return os.path.getsize(self.file("lumodbg.prn"))
        except OSError:
            return 0

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class KeyMap:
    """lumo.asc: the key character of every screen cell (code page 437 bytes)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.rows = f.read().decode("latin-1").split("\r\n")

    def cell_of(self, key):
        for row, text in enumerate(self.rows[:25], start=1):
            first = text.find(key)
            if first < 0 or first >= 80:
                continue
            last = first
            while last + 1 < min(len(text), 80) and text[last + 1] == key:
                last += 1
            return row, (first + last) // 2 + 1
        raise RuntimeError(f"the screen map has no key {key!r}")


class Tmux:
    """A private tmux server with one 80 x 25 pane."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="lumo-termbench-tmux-")
        self.socket = os.path.join(self.dir, "socket")
        self.started = False
        self.sgr = None

    def run(self, *args):
        env = dict(os.environ, LANG="C.UTF-8")
        env.pop("TMUX", None)
        env.pop("LC_ALL", None)
        return subprocess.run(["tmux", "-u", "-S", self.socket, *args], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              stdin=subprocess.DEVNULL, text=True).stdout

    def start(self, argv, cwd):
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write('set -g status off\nset -g remain-on-exit on\nset -g history-limit 0\n'
                    'set -g default-terminal "tmux-256color"\n')
        self.run("-f", conf, "new-session", "-d", "-s", "lumo", "-x", "80", "-y", "25",
                 "-c", cwd, "-e", "LANG=C.UTF-8", *argv)
        self.started = True

    def send(self, text):
        self.run("send-keys", "-t", "lumo", "-l", text)

    def key(self, name):
        self.run("send-keys", "-t", "lumo", name)

    def mouse(self, code, row, col, release=False):
        """A mouse report in the encoding the program asked for, as a terminal sends it."""
        if self.sgr is None:
            flag = self.run("display-message", "-p", "-t", "lumo", "#{mouse_sgr_flag}")
            self.sgr = flag.strip() == "1"
        if self.sgr:
            self.send(f"\033[<{code};{col};{row}{'m' if release else 'M'}")
        else:  # X10 bytes: a release names no button
            b = 3 | (code & ~3) if release else code
            self.send("\033[M" + chr(32 + b) + chr(32 + col) + chr(32 + row))

    def row_text(self, row):
        lines = self.run("capture-pane", "-p", "-t", "lumo").split("\n")
        return lines[row - 1] if row <= len(lines) else ""

    def close(self):
        if self.started:
            self.run("kill-server")
        shutil.rmtree(self.dir, ignore_errors=True)


class MeterLog:
    """The events pty_meter wrote: (kind, time in seconds since the start, size, bytes)."""

    def __init__(self, path):
        self.path = path
        self.pid = None
        self.t0 = None
        self.events = []
        self.exit_status = None

    def read(self):
        self.events = []
        try:
            with open(self.path) as f:
                lines = f.read().split("\n")
        except OSError:
            return self
        for line in lines:
            parts = line.split(" ")
            if parts[0] == "pid" and len(parts) == 2:
                self.pid = int(parts[1])
            elif parts[0] == "t0" and len(parts) == 2:
                self.t0 = int(parts[1]) / 1e6
            elif parts[0] in ("in", "out") and len(parts) >= 3:
                data = bytes.fromhex(parts[3]) if len(parts) > 3 else b""
                self.events.append((parts[0], int(parts[1]) / 1e6, int(parts[2]), data))
            elif parts[0] == "exit" and len(parts) == 3:
                self.exit_status = int(parts[2])
        return self

    def log_time(self, monotonic):
        return monotonic - self.t0

    def outs(self, start=0.0, end=float("inf")):
        return [e for e in self.events if e[0] == "out" and start <= e[1] < end]

    def first_picture(self, pause=0.100):
        """The start-up's output up to the first pause: (first byte, last byte, bytes), and
        the end of the output after that pause."""
        outs = self.outs()
        nan = float("nan")
        if not outs:
            return nan, nan, 0, nan
        end, total = outs[0][1], 0
        after = None
        for _, t, n, _ in outs:
            if t - end >= pause:
                after = t
                break
            end, total = t, total + n
        rest_end = after
        if after is not None:
            for _, t, _, _ in outs:
                if t >= after and t - rest_end < pause:
                    rest_end = t
        return outs[0][1], end, total, nan if rest_end is None else rest_end

    def click_latencies(self):
        """For every left-press report forwarded: the time to the first output byte after it
        and to the end of that burst of output."""
        found = []
        for i, (kind, t, _, data) in enumerate(self.events):
            sgr_press = data.startswith(b"\x1b[<0;") and data.endswith(b"M")
            x10_press = data.startswith(b"\x1b[M ")
            if kind != "in" or not (sgr_press or x10_press):
                continue
            later = [e for e in self.events[i + 1:] if e[0] == "out"]
            if not later:
                continue
            first = later[0][1]
            last = first
            for e in later[1:]:
                if e[1] - last > 0.010:
                    break
                last = e[1]
            found.append((first - t, last - t, data))
        return found


def proc_cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def proc_status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])  # kB
    return 0


class Calculator:
    """lumosim under pty_meter in tmux, in a fresh machine folder."""

    def __init__(self, build, folder, pin=()):
        self.build, self.folder, self.pin = build, folder, list(pin)
        self.keys = KeyMap(folder.file("lumo.asc"))
        self.tmux = Tmux()
        self.log = MeterLog(folder.file("meter.log"))
        self.mouse_at = (11, 26)

    def start(self):
        meter = os.path.join(self.build, "bin", "pty_meter")
        program = os.path.join(self.build, "bin", "lumosim")
        self.tmux.start([meter, self.log.path, "--", *self.pin, program], self.folder.path)
        self.wait(lambda: self.log.read().pid is not None, 5, "pty_meter to start")
        self.wait(lambda: self.tmux.row_text(25)[59:65] == "Timer ", 10, "the machine")
        self.quiet()

    @property
    def pid(self):
        return self.log.pid

    def wait(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise RuntimeError(f"timed out waiting for {what}")
            time.sleep(0.01)

    def quiet(self, gap=0.25, timeout=10):
        """Waits until the program has written nothing for gap seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            outs = self.log.read().outs()
            last = outs[-1][1] if outs else 0.0
            if self.log.t0 is not None and self.log.log_time(time.monotonic()) - last >= gap:
                return
            time.sleep(0.02)

    def click(self, key, hold=0.05, settle=0.6):
        row, col = self.keys.cell_of(key)
        self.tmux.mouse(0, row, col)
        time.sleep(hold)
        self.tmux.mouse(0, row, col, release=True)
        self.mouse_at = (row, col)
        time.sleep(settle)

    def load_card_and_start(self):
        self.click(";", settle=0.3)
        self.tmux.send("1")
        self.tmux.key("Enter")
        time.sleep(0.7)
        self.click("1")
        self.click("V", settle=0.0)

    def stop(self):
        self.tmux.key("Escape")
        time.sleep(0.6)

    def close(self):
        if self.pid and os.path.exists(f"/proc/{self.pid}"):
            row, col = self.mouse_at
            self.tmux.mouse(2, row, col)
            time.sleep(0.05)
            self.tmux.mouse(2, row, col, release=True)
            try:
                self.wait(lambda: self.log.read().exit_status is not None, 5, "lumosim to end")
            except RuntimeError:
                pass
        self.tmux.close()


def headless(build, folder, script_limit, pin=()):
    """lumokeys in the folder, running the card's program; returns the process."""
    script = f";{{pc 1}}{{enter}}1{{limit {script_limit}}}V"
    return subprocess.Popen([*pin, os.path.join(build, "bin", "lumokeys")], cwd=folder.path,
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, text=True), script


def cpu_ns(pid):
    """CPU time the process has used, in nanoseconds (schedstat: exact, not tick-sampled)."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except OSError:
        return 0


def steps_per_second(folder, seconds, pid, warm=0.5):
    """Steps entered by the trace file's growth over a window of the run: per second of the
    window, and per second of the program's own CPU time (which others' load on the machine
    does not change)."""
    time.sleep(warm)
    s1, t1, c1 = folder.trace_size(), time.monotonic(), cpu_ns(pid)
    time.sleep(seconds)
    s2, t2, c2 = folder.trace_size(), time.monotonic(), cpu_ns(pid)
    steps = (s2 - s1) / TRACE_LINE
    return steps / (t2 - t1), steps / max((c2 - c1) / 1e9, 1e-9), t1, t2


def measure_headless(build, name, seconds, pin):
    setting, steps, regs, _ = PROGRAMS[name]
    folder = MachineFolder(build, setting, steps, regs)
    try:
        proc, script = headless(build, folder, 10**12, pin)
        proc.stdin.write(script)
        proc.stdin.close()
        rate, per_cpu, _, _ = steps_per_second(folder, seconds, proc.pid)
        proc.terminate()
        proc.wait()
        return rate, per_cpu
    finally:
        folder.remove()


def measure_terminal(build, name, seconds, pin):
    setting, steps, regs, _ = PROGRAMS[name]
    folder = MachineFolder(build, setting, steps, regs)
    calc = None
    try:
        calc = Calculator(build, folder, pin)
        calc.start()
        calc.load_card_and_start()
        rate, per_cpu, t1, t2 = steps_per_second(folder, seconds, calc.pid)
        calc.stop()
        log = calc.log.read()
        sent = sum(e[2] for e in log.outs(log.log_time(t1), log.log_time(t2)))
        lines = folder.trace_size() / TRACE_LINE
        return {"rate": rate, "per_cpu": per_cpu, "bytes_per_s": sent / (t2 - t1),
                "latencies": log.read().click_latencies(), "trace_lines": lines}
    finally:
        if calc:
            calc.close()
        folder.remove()


def measure_idle(build, idle_s, motion_s, pin):
    folder = MachineFolder(build, 2, ["AV", "+", "V"], {})
    calc = None
    try:
        calc = Calculator(build, folder, pin)
        calc.start()
        time.sleep(1.0)
        log = calc.log.read()
        first_byte, first_picture, picture_bytes, ready = log.first_picture()
        c1, t1 = proc_cpu_seconds(calc.pid), time.monotonic()
        time.sleep(idle_s)
        c2, t2 = proc_cpu_seconds(calc.pid), time.monotonic()
        log.read()
        idle_bytes = sum(e[2] for e in log.outs(log.log_time(t1), log.log_time(t2)))
        # The mouse swept along the rows of the keyboard, about 60 reports a second.
        c3, t3 = proc_cpu_seconds(calc.pid), time.monotonic()
        reports = 0
        while time.monotonic() - t3 < motion_s:
            row = 5 + (reports // 60) % 15
            col = 2 + reports % 60
            calc.tmux.mouse(35, row, col)
            calc.mouse_at = (row, col)
            reports += 1
            time.sleep(max(0.0, t3 + reports / 60.0 - time.monotonic()))
        c4, t4 = proc_cpu_seconds(calc.pid), time.monotonic()
        log.read()
        motion_bytes = sum(e[2] for e in log.outs(log.log_time(t3), log.log_time(t4)))
        # Clicks on an idle machine not pinned to a CPU: digits, then L clears them.
        clicks_from = len(calc.log.read().click_latencies())
        for key in "123L123L":
            calc.click(key)
        clicks = calc.log.read().click_latencies()[clicks_from:]
        hwm = proc_status(calc.pid, "VmHWM")
        return {"clicks": clicks, "first_byte": first_byte, "first_picture": first_picture,
                "ready": ready, "first_burst_bytes": picture_bytes,
                "idle_cpu": (c2 - c1) / (t2 - t1), "idle_bytes_per_s": idle_bytes / (t2 - t1),
                "motion_cpu": (c4 - c3) / (t4 - t3), "motion_reports_per_s": reports / (t4 - t3),
                "motion_bytes_per_s": motion_bytes / (t4 - t3), "hwm_kb": hwm}
    finally:
        if calc:
            calc.close()
        folder.remove()


def measure_long_run(build, steps_wanted, on_terminal, pin):
    """RSS sampled every 0.2 s through a run of the add loop until the trace on disk holds
    steps_wanted steps, and the peak (VmHWM) of the run, read before the program is stopped."""
    parent = os.environ.get("LUMO_BENCH_DISK") or ("/var/tmp" if os.path.isdir("/var/tmp")
                                                    else None)
    folder = MachineFolder(build, 2, ["AV", "+", "V"], {}, parent=parent)
    calc = proc = None
    samples = []
    try:
        if on_terminal:
            calc = Calculator(build, folder, pin)
            calc.start()
            calc.load_card_and_start()
            pid = calc.pid
        else:
            # No step limit: lumokeys is stopped like lumosim, so that it is still there to be
            # asked for its peak.
            proc, script = headless(build, folder, 10**12, pin)
            proc.stdin.write(script)
            proc.stdin.close()
            pid = proc.pid
        start = time.monotonic()
        while folder.trace_size() < steps_wanted * TRACE_LINE:
            if proc is not None and proc.poll() is not None:
                sys.exit(f"terminal_bench: lumokeys ended with status {proc.returncode} "
                         "before the long run's steps")
            samples.append((time.monotonic() - start, folder.trace_size() // TRACE_LINE,
                            proc_status(pid, "VmRSS")))
            time.sleep(0.2)
            if time.monotonic() - start > 1200:
                break
        elapsed = time.monotonic() - start
        hwm = proc_status(pid, "VmHWM")
        if calc:
            calc.stop()
        return {"samples": samples, "hwm_kb": hwm, "steps": folder.trace_size() // TRACE_LINE,
                "seconds": elapsed}
    finally:
        if calc:
            calc.close()
        if proc:
            proc.terminate()
            proc.wait()
        folder.remove()


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def print_latencies(what, latencies):
    if not latencies:
        return
    first = sorted(x[0] for x in latencies)
    done = sorted(x[1] for x in latencies)
    print(f"{what}: click to first byte median {ms(statistics.median(first))}, "
          f"max {ms(first[-1])}; to the end of that output median "
          f"{ms(statistics.median(done))}, max {ms(done[-1])} ({len(first)} clicks)")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--seconds", type=float, default=3.0, help="measured part of each run")
    ap.add_argument("--reps", type=int, default=3, help="interleaved runs of each program")
    ap.add_argument("--cpu", type=int, default=(os.cpu_count() or 1) - 1,
                    help="the CPU both calculators are pinned to; -1 for none")
    ap.add_argument("--idle", type=float, default=30.0)
    ap.add_argument("--motion", type=float, default=15.0)
    ap.add_argument("--long-steps", type=int, default=100_000_000,
                    help="steps of the long memory run (the trace takes 96 bytes a step)")
    ap.add_argument("--long-headless", action="store_true",
                    help="run the long memory test in lumokeys instead of lumosim")
    ap.add_argument("--only", default="programs,idle,long")
    args = ap.parse_args()
    # Steps are counted by the growth of lumodbg.prn, which a bound would move aside every
    # few million steps: both calculators run unbounded here (bench_programs and the
    # lumokeys runs of bench/README.md measure the bounds).
    os.environ["LUMO_TRACE_LIMIT"] = "0"
    os.environ["LUMO_TAPE_LIMIT"] = "0"
    build = os.path.abspath(args.build)
    for needed in ("bin/lumosim", "bin/lumokeys", "bin/pty_meter", "machine_template.txt"):
        if not os.path.exists(os.path.join(build, needed)):
            sys.exit(f"terminal_bench: {needed} is missing in {build}")
    if shutil.which("tmux") is None:
        sys.exit("terminal_bench: tmux is needed")
    only = set(args.only.split(","))
    print(f"# terminal: lumosim in tmux 80x25 under pty_meter, lumokeys beside it "
          f"({os.cpu_count()} CPUs, load {os.getloadavg()[0]:.1f})")
    latencies = []
    pin = []
    if args.cpu >= 0 and shutil.which("taskset"):
        pin = ["taskset", "-c", str(args.cpu)]
    if "programs" in only:
        print(f"steps/s: median of {args.reps} interleaved runs of {args.seconds:.0f} s, both "
              f"programs pinned to CPU {args.cpu}" if pin else "steps/s, not pinned")
        print("steps per CPU second: the same steps over the calculator's own CPU time")
        for name, (_, _, _, what) in PROGRAMS.items():
            print(f"  {name}: {what}")
        print(f"{'program':10}{'lumokeys st/s':>15}{'lumosim st/s':>15}{'ratio':>7}"
              f"{'per CPU s: keys':>17}{'sim':>10}{'ratio':>7}{'KB/s sent':>11}")
        runs = {name: [] for name in PROGRAMS}
        for _ in range(args.reps):
            for name in PROGRAMS:
                base, base_cpu = measure_headless(build, name, args.seconds, pin)
                term = measure_terminal(build, name, args.seconds, pin)
                latencies += term["latencies"]
                runs[name].append((base, term["rate"], term["rate"] / base, base_cpu,
                                   term["per_cpu"], term["per_cpu"] / base_cpu,
                                   term["bytes_per_s"]))
        for name, r in runs.items():
            m = [statistics.median(x[i] for x in r) for i in range(7)]
            print(f"{name:10}{m[0]:15.0f}{m[1]:15.0f}{m[2]:7.2f}{m[3]:17.0f}{m[4]:10.0f}"
                  f"{m[5]:7.2f}{m[6] / 1000:11.1f}   ratios {' '.join(f'{x[2]:.2f}' for x in r)}",
                  flush=True)
        print_latencies("clicks while loading and starting, pinned", latencies)
    if "idle" in only:
        r = measure_idle(build, args.idle, args.motion, [])
        print(f"start-up: first byte {ms(r['first_byte'])}, first full picture "
              f"{ms(r['first_picture'])} ({r['first_burst_bytes']} bytes), timer and ready "
              f"light {ms(r['ready'])} (after the status line's 0.3 s pause)")
        print(f"idle {args.idle:.0f} s: CPU {r['idle_cpu'] * 100:.2f}% of a core, "
              f"{r['idle_bytes_per_s']:.0f} bytes/s sent")
        print(f"mouse moving ({r['motion_reports_per_s']:.0f} reports/s, {args.motion:.0f} s): "
              f"CPU {r['motion_cpu'] * 100:.2f}% of a core, "
              f"{r['motion_bytes_per_s'] / 1000:.1f} KB/s sent")
        print_latencies("clicks on the idle machine, not pinned", r["clicks"])
        print(f"peak memory (VmHWM) after start-up, idle and motion: {r['hwm_kb'] / 1024:.1f} MB")
    if "long" in only:
        on_terminal = not args.long_headless
        r = measure_long_run(build, args.long_steps, on_terminal, pin)
        # From the first sample of the running program on: the first ones may still be of the
        # process starting up (or of the exec before it).
        running = [s for s in r["samples"] if s[1] > 0 and s[2] > 0]
        rss = [s[2] for s in running[1:]] or [0]
        print(f"{r['steps']} steps in {'lumosim' if on_terminal else 'lumokeys'} "
              f"({r['seconds']:.1f} s): RSS {rss[0] / 1024:.2f} MB at the start, "
              f"{rss[-1] / 1024:.2f} MB at the end, {min(rss) / 1024:.2f} to "
              f"{max(rss) / 1024:.2f} MB over {len(rss)} samples every 0.2 s; "
              f"VmHWM {r['hwm_kb'] / 1024:.1f} MB")


if __name__ == "__main__":
    main()
