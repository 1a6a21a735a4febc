"""A fresh machine folder from a build's template list, for the scripts that run the programs.

The build writes <build>/machine_template.txt, one "path<TAB>source" line for every file a new
machine folder starts with; copying those (and nothing else from <build>/machine, where a run
may have saved settings, cards and print files) gives the folder a new user starts with.
"""
import os
import shutil


def make_machine_folder(build, folder):
    with open(os.path.join(build, "machine_template.txt"), encoding="utf-8") as f:
        entries = [line.rstrip("\n").split("\t", 1) for line in f if "\t" in line]
    if not entries:
        raise RuntimeError(f"the template list of {build} is empty")
    os.makedirs(os.path.join(folder, "schede"), exist_ok=True)
    for path, source in entries:
        target = os.path.join(folder, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
