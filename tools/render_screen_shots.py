#!/usr/bin/env python3
"""Remakes the README's pictures from real runs of lumosim in a detached tmux window.

    tools/render_screen_shots.py BUILD_DIR OUT_DIR

Three pictures: the machine just started (machine.png), after a short calculation with its
tape (calculation.png), and the first help page (help.png). The machine runs in a fresh copy
of BUILD_DIR/machine; keys are found through its screen map lumo.asc and clicked with mouse
reports, and every step waits for what it should show, so nothing depends on timing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from machine_template import make_machine_folder

TIMEOUT_S = 15.0


class Machine:
    def __init__(self, build, work):
        self.build = build
        self.folder = os.path.join(work, "machine")
        make_machine_folder(build, self.folder)
        self.socket = os.path.join(work, "tmux.sock")
        conf = os.path.join(work, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g status off\nset -g remain-on-exit on\n"
                    "set -g default-terminal tmux-256color\n")
        with open(os.path.join(self.folder, "lumo.asc"), "rb") as f:
            self.map = [line.rstrip(b"\r\n") for line in f.read().split(b"\n")]
        self.tmux("-f", conf, "new-session", "-d", "-s", "lumo", "-x", "80", "-y", "25",
                  "-c", self.folder, "-e", "LANG=C.UTF-8",
                  os.path.join(build, "bin", "lumosim"))

    def tmux(self, *args):
        env = dict(os.environ, LANG="C.UTF-8")
        env.pop("TMUX", None)
        return subprocess.run(["tmux", "-u", "-S", self.socket, *args], env=env, check=True,
                              capture_output=True).stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def capture(self):
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "lumo")

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "lumo").decode("utf-8", "replace")

    def wait_for(self, what, test):
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            lines = self.text().split("\n")
            if test(lines):
                return
            time.sleep(0.02)
        sys.exit("screenshots: timed out waiting for %s; the screen shows:\n%s"
                 % (what, self.text()))

    def cell_of(self, key):
        code = key.encode("cp437")
        for row, line in enumerate(self.map[:25], start=1):
            first = line.find(code)
            if 0 <= first < 80:
                last = first
                while last + 1 < min(len(line), 80) and line[last + 1:last + 2] == code:
                    last += 1
                return row, (first + last) // 2 + 1
        sys.exit("screenshots: the screen map has no key %r" % key)

    def mouse(self, row, col, press):
        sgr = self.tmux("display-message", "-p", "-t", "lumo",
                        "#{mouse_sgr_flag}").strip() == b"1"
        if sgr:
            seq = "\x1b[<0;%d;%d%s" % (col, row, "M" if press else "m")
        else:  # X10 bytes: a release names no button
            seq = "\x1b[M" + chr(32 + (0 if press else 3)) + chr(32 + col) + chr(32 + row)
        self.tmux("send-keys", "-t", "lumo", "-l", seq)

    def click(self, key, what, test):
        row, col = self.cell_of(key)
        self.mouse(row, col, True)
        self.wait_for(what, test)
        self.mouse(row, col, False)
        time.sleep(0.5)  # the machine's pause after a key, so that the next press is seen


def tape_row_14(lines, text):
    return len(lines) >= 14 and lines[13][6:34].rstrip() == text


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: render_screen_shots.py BUILD_DIR OUT_DIR")
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    render = os.path.join(build, "bin", "render_screen")
    for needed in (render, os.path.join(build, "bin", "lumosim")):
        if not os.path.exists(needed):
            sys.exit("screenshots: %s is not built" % needed)
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="lumo-shots-")
    m = Machine(build, work)
    try:
        def shoot(name):
            path = os.path.join(work, name + ".txt")
            with open(path, "wb") as f:
                f.write(m.capture())
            subprocess.run([render, path, os.path.join(out, name + ".png")], check=True)
            print("screenshots: " + os.path.join(out, name + ".png"), flush=True)

        m.wait_for("the machine", lambda l: len(l) >= 25 and "." in l[24][65:79])
        shoot("machine")
        for key, shown in (("1", " 1"), ("2", " 12"), (".", " 12."), ("5", " 12.5"),
                           ("+", "12.5   +"), ("3", " 3"), ("x", "37.50  A\u2666")):
            m.click(key, "the key " + key,
                    lambda l, s=shown: tape_row_14(l, s) or
                    (key == "x" and len(l) >= 14 and l[13][6:34].strip() == s))
        shoot("calculation")
        m.click("\\", "the first help page",
                lambda l: len(l) >= 25 and not l[24][59:79].startswith("Timer "))
        time.sleep(0.1)
        shoot("help")
    finally:
        m.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
