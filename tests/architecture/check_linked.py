#!/usr/bin/python3
"""Fails when a program loads a shared library it must not.

  check_linked.py PROGRAM PATTERN...

Runs ldd on PROGRAM (so libraries that its libraries need count too) and
prints every library whose name contains one of the patterns.
"""

import subprocess
import sys


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    program, patterns = argv[0], argv[1:]
    result = subprocess.run(["ldd", program], capture_output=True, text=True)
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        print("ldd could not read %s" % program)
        return 1
    libraries = [line.split()[0] for line in result.stdout.splitlines() if line.strip()]
    found = [lib for lib in libraries if any(p in lib for p in patterns)]
    for lib in found:
        print("%s loads %s" % (program, lib))
    if found:
        return 1
    print("%s: %d libraries, none of %s" % (program, len(libraries), ", ".join(patterns)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
