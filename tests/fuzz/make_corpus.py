#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from real files of the repository and of a
built machine folder (argument 1, build/fuzzgcc/machine by default): the first bytes of each
seed are the choices the target takes from its input (see each fuzz_*.cpp)."""
import pathlib
import random
import sys

here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent


def seed(target, name, data):
    folder = here / target / "corpus"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(bytes(data))


def two(n):  # a two-byte choice, high byte first
    return bytes([n >> 8, n & 0xFF])


# Cards: mode (bit 0 half card, bit 1 long-program marker), highest step, the card's bytes.
golden = root / "tests/cards/golden"
for card in ("loop.full", "squares.full", "tail.half"):
    data = (golden / card).read_bytes()
    seed("cards", card + ".full_read", bytes([0, 10]) + data)
    seed("cards", card + ".half_read", bytes([1, 100]) + data)
seed("cards", "comma_registers", bytes([2, 0]) + b"+\r\n#0\r\n 1,2, 3\r\n4,\r\n")

# Settings: which file (0 lumo.inf, 1 lumo.asc, 2 the number of a settings line), its bytes.
seed("settings", "lumo.inf", b"\x00 2 \r\nOFF\r\nOFF\r\nUNLOCK\r\n")
seed("settings", "lumo.inf.odd", b"\x00-3.5\r\nON \r\nON\r\n")
machine = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "build/fuzzgcc/machine"
seed("settings", "lumo.asc", b"\x01" + (machine / "lumo.asc").read_bytes())
seed("settings", "lumo.asc.short", b"\x01" + b" " * 60 + b";" * 15 + b"\r\nVVVVV  WWWWW\r")
seed("settings", "number", b"\x02  12.5000001x")

# Translator: repeat (240 or more: only the listing, repeated, read back), table length (two
# bytes), the table, the listing.
table = (root / "data/lumo.tbl").read_bytes()
samples = root / "tests/translator/samples"
for name in ("constants.lst", "sum_loop.lst", "square_root.lst", "binary_fractions.lst"):
    seed("translator", name, b"\0" + two(len(table)) + table + (samples / name).read_bytes())
seed("translator", "small_table", b"\0" + two(30) + b"+      K# = 0: GOSUB SOMMA\r\n\r\n" +
     b"+\r\nA/\x18\r\nR/\x18\r\nD+\r\n# a comment\r\nZZ ' note\r\n")
seed("translator", "long_listing", b"\xff" + two(0) + b"S\n" * 100 + b"x" * 1030 + b"\r\n")

# Decimal: operation (0 to 12), precision byte (below 160 keeps 30), then the operands.
rng = random.Random(1)
for op in range(13):
    for k in range(2):
        seed("decimal", f"op{op:02d}_{k}", [op, 0 if k == 0 else 200] +
             [rng.randrange(256) for _ in range(90)])

# Terminal input: terminal type, lines, cols (two bytes each), bstate (4), y and x (two bytes
# each, -5 to 400), then the bytes a terminal sends.
head = lambda t: bytes([t]) + two(24) + two(79) + bytes([0, 0, 0, 4]) + two(15) + two(45)
seed("terminal_input", "keys", head(0) + "12+3÷√♦\r\x7f".encode())
seed("terminal_input", "cursor_keys", head(0) + b"\x1b[A\x1b[B\x1bOP\x1b[2~\x1b[3~\x1b[F\x1b")
seed("terminal_input", "sgr_mouse", head(0) + b"\x1b[<0;41;12M\x1b[<0;41;12m\x1b[<2;3;4M")
seed("terminal_input", "x10_mouse", head(1) + b"\x1b[M !!\x1b[M#!!\x1b[M\"5(")
seed("terminal_input", "broken", head(0) + b"\x1b[<0;41\x1b[\x1b[M\xc3")
seed("terminal_input", "paste", head(0) + "\x1b[200~AV\r+\rA♦\r\x1b[20\x1b[201~1".encode())
seed("terminal_input", "paste_unended", head(0) + b"\x1b[200~S\r\x1b[<0;1;1M\x1b[2")

# Text mode keys: a time step (ms) before each byte, then the byte.
def timed(data, step=1):
    return b"".join(bytes([step, b]) for b in data)
seed("text_keys", "keys", timed("12.5+3x÷\r\n\x7f=".encode()))
seed("text_keys", "sequences", timed(b"\x1b[A\x1bOB\x1b[1;5C\x1b[21~\x1bOP\x1b[[E\x1bOo\x1b[99~"))
seed("text_keys", "lone_escapes", timed(b"\x1bv\x1b", 30) + timed(b"\x1b[", 2))
seed("text_keys", "broken", timed(b"\xe2\x86\x1b[" + b"1" * 40 + b"~\xff\x00"))

# Key dispatch: switches, decimal setting, step limit (two bytes), then items: an item kind
# (0-8 key of the table, 9 any byte as key, 10-11 click row col, 12 right click, 13-15 PC key).
# The keys in the order of the key table (core/dispatch.cpp, key_table_characters), then the
# blank: the order the target picks them in.
keys = b";@\\#$\x9c\xf5duOrpkt0123456789.NbABCDEFRSVWYZ/\x04*\x19\x18\x17L+-x\xf6\xfb "


def k(text):
    return b"".join(bytes([0, keys.index(c)]) for c in text)


def pc(pick, extra=b""):
    return bytes([13, pick]) + extra


start = bytes([0, 2]) + two(200)
seed("key_dispatch", "arithmetic", start + k(b"12+3+\x04") + k(b"2x5\xf6\x04"))
seed("key_dispatch", "root", start + k(b"2\xfb\x04") + k(b"9N\xfb"))
seed("key_dispatch", "record_and_run", start + k(b"r") + k(b"A+\x04S") + k(b"r") + k(b"S"))
seed("key_dispatch", "card_write", bytes([1, 2]) + two(50) + k(b"2+;") + pc(7) + pc(0))
seed("key_dispatch", "card_read", start + k(b";") + pc(7) + pc(0) + pc(1))
seed("key_dispatch", "help_and_memory", start + k(b"\\") + pc(1) + k(b"@") +
     bytes([10, 10, 40]) + k(b"#$\x9c"))
seed("key_dispatch", "clicks", start + bytes([10, 16, 2, 11, 18, 29, 12]))

# State files: the whole bytes of lumo.sta. A fresh machine's, a busy one's (a program with
# the machine's own bytes, a number being keyed in red, the error light, an escaped step),
# the same with line feeds alone, and one cut short.
registers = ["M", "A", "R", "B", "B/", "C", "C/", "D", "D/", "E", "E/", "F", "F/", "R/"]


def state_file(regs=None, steps=(), items=None, tape=None):
    regs = regs or {}
    items = dict({"step pointer": "0", "character index": "0", "highest step": "0",
                  "long program": "0", "decimal setting": "2", "record switch": "|OFF|",
                  "program switch": "|OFF|", "keyboard lock": "|UNLOCK|",
                  "instruction buffer": "||", "entry digits": "||", "entry sign": "||",
                  "point typed": "0", "new number": "-1", "first point": "0",
                  "continue line": "0", "tape line": "|" + " " * 28 + "|",
                  "listing pointer": "0", "jump return": "0", "error code": "0",
                  "error light": "0", "run timer": "0",
                  "timer shown": "|Timer          0.000 |"}, **(items or {}))
    lines = [b"lumo state 1"]
    lines += [b"register %s |%s|" % (r.encode(), regs.get(r, b"0")) for r in registers]
    lines += [b"step %d |%s|" % (n, s) for n, s in steps]
    lines += [k.encode() + b" " + v.encode("latin-1") for k, v in items.items()]
    lines += [b"constant slot %d 0 ||" % i for i in range(1, 12)]
    tape = tape or {}
    lines += [b"tape %d %s" % (row, tape.get(row, b"70 |" + b" " * 28 + b"|"))
              for row in range(1, 15)]
    lines.append(b"end")
    return b"".join(line + b"\r\n" for line in lines)


seed("state_file", "fresh", state_file())
busy = state_file({"M": b" 12.5", "A": b"36.00", "R/": b"-0.25"},
                  [(1, b"AV"), (2, b"+"), (3, b"A\x04"), (4, b"C/V"), (7, b"\\\\x\\r\\n")],
                  {"step pointer": "4", "highest step": "4", "decimal setting": "15",
                   "keyboard lock": "|lock|", "entry digits": "|12.5|", "entry sign": "|+|",
                   "point typed": "-1", "new number": "0", "error code": "3",
                   "error light": "-1", "run timer": "1234.5678901234"},
                  {13: b"70 |" + b" " * 19 + b"36.00  A\x04|",
                   14: b"74 | 12.5" + b" " * 23 + b"|"})
seed("state_file", "busy", busy)
seed("state_file", "line_feeds", busy.replace(b"\r\n", b"\n"))
seed("state_file", "cut_short", busy[: len(busy) // 2])
