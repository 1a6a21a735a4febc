#!/usr/bin/env python3
"""Differential run of the decimal library against Python's decimal module.

Generates random operands with a fixed seed, feeds every case to the driver program in one
run, and checks each result (and the operands as they come back) against the value Python
computes exactly, truncated where the library truncates. Usage: differential.py DRIVER [N]
"""
import random
import subprocess
import sys
from decimal import Decimal, localcontext, ROUND_DOWN, ROUND_HALF_UP

PRECISION = 30
ERROR = "error! "


def canon(d):
    """Canonical text of an exact Decimal: no leading or trailing zeros, zero is "0"."""
    if d == 0:
        return "0"
    sign, digits, exp = d.as_tuple()
    ds = "".join(map(str, digits)).lstrip("0")
    while ds.endswith("0") and exp < 0:
        ds, exp = ds[:-1], exp + 1
    if exp >= 0:
        text = ds + "0" * exp
    elif len(ds) <= -exp:
        text = "." + "0" * (-exp - len(ds)) + ds
    else:
        text = ds[: len(ds) + exp] + "." + ds[len(ds) + exp:]
    return ("-" if sign else "") + text


def value(text):
    t = text.strip(" ")
    neg = t.startswith("-")
    body = t[1:] if neg else t
    if body in ("", "."):
        body = "0"
    d = Decimal(body)
    return -d if neg else d


def is_negative_text(text):
    return text.lstrip(" ").startswith("-")


def signed(neg, magnitude_text):
    return ("-" if neg else "") + magnitude_text


def random_number(rng, blanks=False):
    """A decimal string of 1 to 40 digits with the point anywhere, zeros at either end."""
    n = rng.randint(1, 40)
    digits = "".join(rng.choice("0123456789") for _ in range(n))
    if rng.random() < 0.05:
        digits = "0" * n
    r = rng.random()
    if r < 0.25:
        text = digits
    elif r < 0.3:
        text = digits + "."
    else:
        p = rng.randint(0, n)
        text = digits[:p] + "." + digits[p:]
    if rng.random() < 0.2:
        text = "0" * rng.randint(1, 3) + text
    if "." in text and rng.random() < 0.2:
        text += "0" * rng.randint(1, 3)
    if rng.random() < 0.5:
        text = "-" + text
    if blanks and rng.random() < 0.2:
        text = " " * rng.randint(1, 3) + text
    return text


def leading_exponent(d):
    return d.adjusted()


def power_of_ten(d):
    """Exponent k when |d| is ten to the power k, else None."""
    if d == 0:
        return None
    sign, digits, exp = d.normalize().as_tuple()
    return exp if digits == (1,) else None


def truncate_at(q, position):
    return q.quantize(Decimal(1).scaleb(position), rounding=ROUND_DOWN)


def expect_add_sub(op, a, b):
    va, vb = value(a), value(b)
    na, nb = is_negative_text(a), is_negative_text(b)
    result = canon(va + vb if op == "add" else va - vb)
    ca, cb = canon(va), canon(vb)
    if op == "add" and na and not nb:
        ca = "-" + canon(abs(va))
    elif not na and nb:
        cb = "-" + canon(abs(vb))
    return result, ca, cb


def joined(text, d):
    """An operand put back from its split form: canonical, "-" kept even on zero."""
    return signed(text.startswith("-"), canon(abs(d)))


def expect_mul(a, b):
    va, vb = value(a), value(b)
    differ = a.startswith("-") != b.startswith("-")
    if vb == 0:
        return "0", a, b
    if power_of_ten(vb) is not None:
        return signed(differ, canon(abs(va * vb))), a, b
    return signed(differ, canon(abs(va * vb))), joined(a, va), joined(b, vb)


def expect_div(a, b):
    va, vb = value(a), value(b)
    differ = a.startswith("-") != b.startswith("-")
    if vb == 0:
        return ERROR, a, b
    if power_of_ten(vb) is not None:
        return signed(differ, canon(abs(va / vb))), a, b
    q = abs(va) / abs(vb)
    if va != 0:
        last = min(leading_exponent(va) - leading_exponent(vb) - PRECISION, 0)
        q = truncate_at(q, last)
    return signed(differ, canon(q)), joined(a, va), joined(b, vb)


def expect_sqrt(x):
    if x.startswith("-"):
        return ERROR, x
    v = value(x)
    if v == 0:
        return "0", "0"
    e = leading_exponent(v)
    limit = max(PRECISION, int(e / 2) + 1)
    last = e // 2 - limit + 1
    r = truncate_at(v.sqrt(), last)
    ulp = Decimal(1).scaleb(last)
    if r * r > v:  # the rounded root landed one unit above the truncated one
        r -= ulp
    assert r * r <= v < (r + ulp) * (r + ulp)
    return canon(r), canon(v)


def expect_round(x, n):
    neg = x.startswith("-")
    body = x[1:] if neg else x
    p = body.find(".") + 1 or len(body) + 1
    c = p + n
    if c >= len(body):
        out = body
    elif int(body[c]) < 5:
        out = body[:c]
    else:
        out = canon(value(body).quantize(Decimal(1).scaleb(-n), rounding=ROUND_HALF_UP))
    zero = all(ch in "0-. " for ch in out)
    return ("-" if neg and not zero else "") + out


def expect_int_pow(base, exponent):
    t = exponent.split(".")[0]
    if t in ("", "-"):
        t = "0"
    if all(ch in "0-. " for ch in t):
        return "1", base, t
    n = int(t)
    vb = value(base)
    p = vb ** abs(n)
    if n >= 0:
        return canon(p), base, t
    if p == 0:
        return ERROR, base, t
    one = Decimal(1)
    if power_of_ten(p) is not None:
        return canon(one / p), base, t
    last = min(0 - leading_exponent(p) - PRECISION, 0)
    return canon(truncate_at(one / p, last)), base, t


def make_cases(rng, count):
    cases = []
    for i in range(count):
        op = ("add", "sub", "mul", "div", "sqrt", "round", "int_pow")[i % 7]
        if op in ("add", "sub"):
            cases.append((op, random_number(rng, True), random_number(rng, True)))
        elif op in ("mul", "div"):
            cases.append((op, random_number(rng), random_number(rng)))
        elif op == "sqrt":
            cases.append((op, random_number(rng), ""))
        elif op == "round":
            cases.append((op, random_number(rng), str(rng.randint(1, 25))))
        else:
            base = random_number(rng)[: rng.randint(1, 9)]
            exponent = str(rng.randint(-12, 12))
            r = rng.random()
            if r < 0.1:
                exponent = " " + exponent.lstrip("-")
            elif r < 0.2:
                exponent += "." + str(rng.randint(0, 99))
            cases.append((op, base, exponent))
    return cases


def expected(case):
    op, a, b = case
    if op in ("add", "sub"):
        return expect_add_sub(op, a, b)
    if op == "mul":
        return expect_mul(a, b)
    if op == "div":
        return expect_div(a, b)
    if op == "sqrt":
        r, x = expect_sqrt(a)
        return r, x, b
    if op == "round":
        r = expect_round(a, int(b))
        return r, r, b
    return expect_int_pow(a, b)


def main():
    driver = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 140000
    rng = random.Random(19680412)
    cases = make_cases(rng, count)
    feed = "".join(f"{op}\t{a}\t{b}\n" for op, a, b in cases)
    run = subprocess.run([driver], input=feed, capture_output=True, text=True, check=True)
    lines = run.stdout.split("\n")
    mismatches = 0
    with localcontext() as ctx:
        ctx.prec = 600
        for case, line in zip(cases, lines):
            got = tuple(line.split("\t"))
            want = expected(case) + (str(PRECISION),)
            if got != want:
                mismatches += 1
                if mismatches <= 20:
                    print(f"MISMATCH {case!r}\n  got  {got!r}\n  want {want!r}")
    if len(lines) < len(cases):
        print(f"driver answered {len(lines)} of {len(cases)} cases")
        mismatches += 1
    print(f"{len(cases)} cases, {mismatches} mismatches")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
