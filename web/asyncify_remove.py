#!/usr/bin/env python3
"""The functions of the page's hot code for ASYNCIFY's remove list, one a line.

    asyncify_remove.py NM OUT ROOT SOURCE... -- OBJECT...

SOURCE are paths from ROOT (core/tape.cpp); each must have its object among the OBJECTs
(<build>/core/.../tape.cpp.o). The functions defined there, and the C library's stdio and
number conversions, never wait: ASYNCIFY need not instrument them.
"""
import subprocess
import sys

# The C library's functions on the hot path: stdio (the trace and the tape) and numbers.
LIBC = """__fwritex fwrite fflush fputs __towrite __stdio_write __stdio_seek sn_write vsnprintf
snprintf printf_core out pad fmt_u fmt_fp pop_arg pop_arg_long_double strtod strtox __floatscan
scanexp __shgetc __shlim""".split()


def main(argv):
    nm, out, root = argv[1:4]
    split = argv.index('--')
    sources, objects = argv[4:split], argv[split + 1:]
    chosen = []
    for source in sources:
        folder, name = source.rsplit('/', 1)
        found = [o for o in objects if o.endswith('/' + name + '.o') and f'/{folder}/' in o]
        if len(found) != 1:
            sys.exit(f'asyncify_remove.py: no single object for {source} ({found})')
        chosen += found
    listing = subprocess.run([nm, '-C', '--defined-only', *chosen], check=True,
                             capture_output=True, text=True).stdout
    names = set(LIBC)
    for line in listing.splitlines():
        parts = line.split(' ', 2)
        if len(parts) == 3 and parts[1] in ('T', 't') and not parts[2].startswith(('std::', '__')):
            names.add(parts[2])
    with open(out, 'w', encoding='utf-8') as f:
        f.write(''.join(n + '\n' for n in sorted(names)))


if __name__ == '__main__':
    main(sys.argv)
