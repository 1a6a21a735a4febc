#!/usr/bin/env python3
"""Remakes the README's picture of a tape (tape.png) from a real run: the README's listing
keyed with REG on in lumokeys and run for three numbers, in a fresh machine folder, its
lumo.prn drawn by lumotape.

    tools/tape_screenshot.py BUILD_DIR OUT_DIR
"""
import os
import subprocess
import sys
import tempfile

from machine_template import make_machine_folder

# REG on, the listing "S AV + A♦ S V" (the README's prova.lst), REG off; then 12.5 and V, 3
# and S, 0.25 and S: the running sum printed after each.
SCRIPT = "r S AV + A\u2666 S V r 12.5 V 3 S 0.25 S\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: tape_screenshot.py BUILD_DIR OUT_DIR")
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    bin_dir = os.path.join(build, "bin")
    for needed in ("lumokeys", "lumotape"):
        if not os.path.exists(os.path.join(bin_dir, needed)):
            sys.exit("screenshots: %s is not built" % os.path.join(bin_dir, needed))
    with tempfile.TemporaryDirectory(prefix="lumo-tape-") as work:
        folder = os.path.join(work, "machine")
        make_machine_folder(build, folder)
        subprocess.run([os.path.join(bin_dir, "lumokeys")], cwd=folder, input=SCRIPT.encode(),
                       stdout=subprocess.DEVNULL, check=True)
        picture = os.path.join(out, "tape.png")
        subprocess.run([os.path.join(bin_dir, "lumotape"), "--output", picture], cwd=folder,
                       check=True)
    print("screenshots: " + picture, flush=True)


if __name__ == "__main__":
    main()
