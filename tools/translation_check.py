#!/usr/bin/env python3
"""Random programs run both ways: recorded and run in the calculator (lumokeys), and
translated by lumobas and run in bwbasic. The printed lines must agree byte for byte, and a
program the calculator stops with an error must stop in BASIC with the same code.

    tools/translation_check.py BUILD COUNT [FIRST_SEED]   # COUNT random programs
    tools/translation_check.py BUILD show SETTING 'STEP STEP ...' [NUMBER ...]

BUILD is a build folder (build/default). A program that cannot be recorded as generated
(a step the keys turn into another one) is left out. A result too wide for the layout makes
A "%" in both, which goes on and is refused as an operand alike. Each disagreement is
printed with its seed; the last line gives the counts, and how many programs made A "%".
bwbasic runs in an empty folder with no PATH, as the tests run it.
"""
import json
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

# Code page 437 bytes of the machine's glyphs; other characters are ASCII.
GLYPHS = {'\u2666': 0x04, '\u21a8': 0x17, '\u2191': 0x18, '\u2193': 0x19, '\u00f7': 0xF6,
          '\u221a': 0xFB}
BYTES = {v: k for k, v in GLYPHS.items()}


def to_cp437(text):
    return bytes(GLYPHS.get(c, ord(c)) for c in text)


def from_cp437(data):
    return ''.join(BYTES.get(b, bytes([b]).decode('cp437')) for b in data)


def key_script(steps, numbers):
    script = 'r ' + ' '.join(steps) + ' r {limit 100000} V'
    for n in numbers:
        if n:
            script += ' ' + (n[1:] + 'N' if n.startswith('-') else n)
        script += ' S'
    return script + '\n'


def run_calculator(build, setting, steps, numbers):
    with tempfile.TemporaryDirectory() as work:
        machine = os.path.join(work, 'machine')
        shutil.copytree(os.path.join(build, 'machine'), machine)
        for f in ('lumo.prn', 'lumodbg.prn'):
            if os.path.exists(os.path.join(machine, f)):
                os.remove(os.path.join(machine, f))
        with open(os.path.join(machine, 'lumo.inf'), 'wb') as f:
            f.write((' %d \r\nOFF\r\nOFF\r\nUNLOCK\r\n' % setting).encode())
        run = subprocess.run([os.path.join(build, 'bin', 'lumokeys')], cwd=machine,
                             input=key_script(steps, numbers).encode(), capture_output=True)
        state = json.loads(run.stdout.decode().splitlines()[-1])
        with open(os.path.join(machine, 'lumo.prn'), 'rb') as f:
            tape = from_cp437(f.read()).split('\r\n')
        with open(os.path.join(machine, 'lumodbg.prn'), 'rb') as f:
            trace = from_cp437(f.read()).split('\r\n')
    start = max([i + 1 for i, line in enumerate(tape) if line.strip() == 'V'] or [0])
    printed = [line for line in tape[start:] if '\u2666' in line]
    # The trace line holds A, right-aligned in 25 places after the step.
    overflowed = any(line[14:39].strip() == '%' for line in trace)
    return state, printed, overflowed


def run_translation(build, setting, steps, numbers):
    data = os.path.join(build, 'machine')
    with tempfile.TemporaryDirectory() as work:
        for f in ('lumo.tbl', 'lumolib.001', 'lumolib.002'):
            shutil.copy(os.path.join(data, f), work)
        with open(os.path.join(work, 'P.LST'), 'wb') as f:
            f.write(b''.join(to_cp437(s) + b'\r\n' for s in steps))
        subprocess.run([os.path.join(build, 'bin', 'lumobas')], cwd=work, input=b'P.LST\n',
                       capture_output=True)
        with open(os.path.join(work, 'P.BAS'), 'rb') as f:
            program = f.read()
    program = program.replace(b'\r\nND# = 2\r\n', b'\r\nND# = %d\r\n' % setting)
    program = program.replace(b'\r\nLP# = 0\r\n', b'\r\nLP# = %d\r\n' % len(steps))
    with tempfile.TemporaryDirectory() as empty:
        with open(os.path.join(empty, 'P.BAS'), 'wb') as f:
            f.write(program)
        begun = time.monotonic()
        run = subprocess.run(['/usr/bin/env', 'PATH=/nonexistent', '/usr/bin/bwbasic', 'P.BAS'],
                             cwd=empty, input=''.join(n + '\n' for n in numbers).encode(),
                             capture_output=True, timeout=600)
        seconds = time.monotonic() - begun
    lines = from_cp437(run.stdout).replace('M? ', '').split('\n')
    lines = [line for line in lines if '\u2666' in line or line.startswith('Errore')]
    return lines, run.stderr.decode(), seconds


# ---- random programs ----

SYMBOLS = ['S', '\u2193', '\u2191', '\u21a8', '+', '-', 'x', '\u00f7', '\u2666', '*']


def number(r):
    longest = r.choice([22, 15, 15, 6])
    digits = ''.join(r.choice('0123456789') for _ in range(r.randint(1, longest)))
    if r.random() < 0.7:
        digits = digits.lstrip('0') or '1'
    point = r.randint(0, len(digits))
    text = digits[:point] + ('.' + digits[point:] if point < len(digits) else '')
    if r.random() < 0.1:
        text += '.' if '.' not in text else ''
    if text.startswith('.') and r.random() < 0.5:
        text = '0' + text
    return ('-' if r.random() < 0.3 else '') + text


def constant(r):
    count = r.randint(1, 11)
    point = r.randint(0, count) if r.random() < 0.6 else -1
    steps = ['A/\u2191']
    for i in range(count):
        last = i == count - 1
        symbol = r.choice(SYMBOLS[1:] if last else SYMBOLS)
        if symbol == 'S':  # a zero is recorded only as RS, since S drops other letters
            steps.append('RS')
            continue
        letter = r.choice('DE') if last else r.choice('ABCRF')
        steps.append(letter + ('/' if i == point else '') + symbol)
    return steps


def step(r):
    k = r.random()
    if k < 0.35:
        return r.choice(['', '', 'A', 'R', 'B', 'B/', 'C/', 'D', 'E/', 'F']) + \
            r.choice(['+', '-', 'x', '\u00f7', '\u221a'])
    if k < 0.5:
        return r.choice(['', 'A', 'R', 'B', 'B/', 'C', 'D/']) + '\u2193'
    if k < 0.62:
        return r.choice(['B', 'B/', 'C', 'C/', 'D', 'D/', 'E', 'F/']) + '\u2191'
    if k < 0.72:
        return r.choice(['M', 'A', 'A/', 'R', 'B', 'B/', 'C/', '/']) + '\u21a8'
    if k < 0.8:
        return r.choice(['B*', 'C/*', 'A*', 'R*'])
    if k < 0.85:
        return 'RS'
    return r.choice(['A', 'R', 'M', 'B', 'B/', 'C', 'D', 'R/', 'C/']) + '\u2666'


def random_program(seed):
    r = random.Random(seed)
    steps = ['AV', 'S']
    # A third of the programs first make A "%": a keyed number as wide as the layout, doubled.
    overflow = r.random() < 0.33
    setting = r.randint(2, 15) if overflow else r.randint(0, 15)
    if overflow:
        steps += ['\u2193', 'A+']
    labels = ['W', 'Y', 'Z']  # each reference point once: a jump finds the first
    for _ in range(r.randint(3, 12)):
        if r.random() < 0.25:
            steps.append('S')
        if labels and r.random() < 0.08:
            label = labels.pop()
            steps += ['/' + label, 'A/' + label]  # a conditional jump reads A
        steps.extend(constant(r) if r.random() < 0.15 else [step(r)])
        if r.random() < 0.5:
            steps.append(r.choice(['A\u2666', 'R\u2666', 'M\u2666']))
    steps += ['A\u2666', 'R\u2666', 'M\u2666', 'S']
    numbers = [number(r) for _ in range(steps.count('S'))]
    if overflow:
        numbers[0] = ('-' if r.random() < 0.3 else '') + '9' * (23 - setting - 1) + '8'
    return setting, steps + ['V'], numbers


def verdict(build, setting, steps, numbers):
    """'same', 'left out' or a description of the disagreement."""
    state, printed, overflowed = run_calculator(build, setting, steps, numbers)
    if [s for s in state['steps'] if s] != steps:
        return 'left out', None
    basic, err, _ = run_translation(build, setting, steps, numbers)
    code = state['error_code']
    expected = printed + (['Errore %d' % code] if code else [])
    if basic == expected:
        return 'same %' if overflowed else 'same', None
    if basic and basic[-1].startswith('Errore') and code:
        # The script's next stop resumes the calculator after an error: the translation has
        # ended there, and what it printed must agree.
        if basic[:-1] == printed[:len(basic) - 1]:
            return 'same %' if overflowed else 'same', None
    return 'different', (printed, code, basic, err)


def check_seed(args):
    build, seed = args
    setting, steps, numbers = random_program(seed)
    result, detail = verdict(build, setting, steps, numbers)
    return seed, setting, steps, numbers, result, detail


def main():
    if len(sys.argv) >= 5 and sys.argv[2] == 'show':
        build, setting, steps, numbers = os.path.abspath(sys.argv[1]), int(sys.argv[3]), \
            sys.argv[4].split(), sys.argv[5:]
        state, printed, _ = run_calculator(build, setting, steps, numbers)
        basic, err, seconds = run_translation(build, setting, steps, numbers)
        print('calculator (error code %d):' % state['error_code'])
        for line in printed:
            print('  |%s|' % line)
        print('translation in bwbasic (%.2f s):' % seconds)
        for line in basic:
            print('  |%s|' % line)
        if err:
            print(err)
        return 0
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    build, count = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    first = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    counts = {'same': 0, 'same %': 0, 'left out': 0, 'different': 0}
    with multiprocessing.Pool(4) as pool:
        for seed, setting, steps, numbers, result, detail in pool.imap_unordered(
                check_seed, [(build, s) for s in range(first, first + count)]):
            counts[result] += 1
            if result == 'different':
                print('seed %d, setting %d: %s %s' % (seed, setting, ' '.join(steps), numbers))
                printed, code, basic, err = detail
                print('  calculator (error code %d): %s' % (code, printed))
                print('  translation: %s %s' % (basic, err.strip()))
    print('%d agree (%d of them with A "%%"), %d differ, %d left out'
          % (counts['same'] + counts['same %'], counts['same %'], counts['different'],
             counts['left out']))
    return 1 if counts['different'] else 0


if __name__ == '__main__':
    sys.exit(main())
