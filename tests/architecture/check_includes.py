#!/usr/bin/python3
"""Fails on an #include that crosses the program's layering.

  check_includes.py --root SOURCE_DIR --qt-include-dir QT_HEADERS
                    [--layering FILE] [--known FILE]

Rules, each reported as file:line, the include and the rule it breaks:
  model-includes-widgets  a model file (src/<subsystem>/ outside any ui/
                          folder, src/platform/ and src/app/ included) or a
                          file of the command line (cli/) includes a Qt
                          Widgets header
  model-includes-ui       a model or command-line file includes a header
                          from a ui/ folder
  includes-app-ui         a file outside src/app/ui/ includes from app/ui/
  astrolib-includes-src   the astronomy module (astrolib/) includes a header
                          of the program (src/ or cli/)
  subsystem-includes-app  a subsystem other than app (its model or its ui/)
                          includes from app/
  never-crossed           a file of one part of the layering includes a file
                          of a part it must never use (the "never" list of
                          the layering file: Astro -> WorldTime, ...); an
                          include one of the rules above already reports is
                          not reported again

The layering file (layering.json beside this script unless --layering names
another) gives each part its folders ("parts": {"Astro": {"is":
["src/astro/"]}}) and the pairs of parts that never meet ("never": [["Astro",
"WorldTime", "why"]]). A file belongs to the part with the longest folder
that holds it (src/astro/ui/x.h is Widgets, src/astro/x.h Astro).

The scanned trees are src/, cli/ and astrolib/. Tests and benchmarks drive
the program from outside and may include anything.

The Qt Widgets headers are the files of the Widgets modules' include folders
(QtWidgets, *Widgets) and the dialogs and widgets of QtPrintSupport, less the
names QtCore or QtGui also provide (Qt 6 moved QAction and a few more to
QtGui and left forwarding headers behind).

--known names offenders that are known and being removed, one a line:
  PATH RULE (being removed)
They are reported but do not fail the check; an entry that no longer
offends is reported so that it can be taken off the list.
"""

import argparse
import json
import os
import re
import sys

SCANNED = ("src", "cli", "astrolib")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
# Where a quoted include is looked for after the including file's folder,
# in the order the build's include paths give.
INCLUDE_ROOTS = ("src", "cli", "astrolib/include", "astrolib/src", "astrolib/vsop87/include")

RULES = {
    "model-includes-widgets": "a model or command-line file includes a Qt Widgets header",
    "model-includes-ui": "a model or command-line file includes a header from a ui/ folder",
    "includes-app-ui": "only src/app/ui/ includes from app/ui/",
    "astrolib-includes-src": "the astronomy module includes nothing of the program",
    "subsystem-includes-app": "a subsystem other than app includes from app/",
    "never-crossed": "a part includes from a part it never uses",
}

DEFAULT_LAYERING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layering.json")

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
KNOWN_LINE = re.compile(r"^(\S+)\s+(\S+)\s+\(being removed\)$")


class Layering:
    """The parts of the program by folder, and the pairs that never meet."""

    def __init__(self, parts, never):
        # (folder, part), longest folder first.
        self.folders = sorted(((f.rstrip("/") + "/", name) for name, part in parts.items() for f in part["is"]),
                              key=lambda fp: -len(fp[0]))
        self.never = {(n[0], n[1]): (n[2] if len(n) > 2 else "") for n in never}
        unknown = {p for pair in self.never for p in pair} - set(parts)
        if unknown:
            raise ValueError("the never list names parts that are not defined: " + ", ".join(sorted(unknown)))

    @classmethod
    def read(cls, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return cls(data.get("parts", {}), data.get("never", []))

    def part(self, path):
        for folder, name in self.folders:
            if path.startswith(folder):
                return name
        return None

    def why_never(self, path, target):
        """The reason `path` may never include `target`, or None."""
        pair = (self.part(path), self.part(target))
        return self.never.get(pair) if pair in self.never else None


NO_LAYERING = Layering({}, [])


def widget_headers(qt_include_dir):
    """The header names (as written after #include, with and without the
    module folder) that belong to Qt's widget modules."""
    def listing(module):
        folder = os.path.join(qt_include_dir, module)
        if not os.path.isdir(folder):
            return set()
        return {n for n in os.listdir(folder) if os.path.isfile(os.path.join(folder, n))}

    shared = listing("QtCore") | listing("QtGui")
    names = set()
    modules = [m for m in os.listdir(qt_include_dir) if m.endswith("Widgets")]
    if "QtWidgets" not in modules:
        sys.exit("no QtWidgets folder in %s" % qt_include_dir)
    for module in modules:
        for n in listing(module) - shared:
            names.add(n)
            names.add(module + "/" + n)
        names.add(module)
    for n in listing("QtPrintSupport"):
        if re.search(r"(?i)dialog|widget", n):
            names.add(n)
            names.add("QtPrintSupport/" + n)
    return names


def parts(path):
    return path.split("/")


def is_ui(path):
    return "ui" in parts(os.path.dirname(path))


def subsystem(path):
    """The subsystem folder of a path under src/ (src/events/ui/x.h ->
    events), or None."""
    p = parts(path)
    return p[1] if len(p) > 2 and p[0] == "src" else None


def is_model(path):
    return subsystem(path) is not None and not is_ui(path)


def draws_no_widgets(path):
    """Model code, and the command line that runs without a display."""
    return is_model(path) or path.startswith("cli/")


def resolve(root, including, name):
    """The file (relative to root) a quoted include names, or None."""
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(r, name) for r in INCLUDE_ROOTS]
    for c in candidates:
        c = os.path.normpath(c)
        if not c.startswith("..") and os.path.isfile(os.path.join(root, c)):
            return c
    return None


def broken_rules(path, kind, name, target, widgets, layering=NO_LAYERING):
    """The rules an include breaks: `path` includes `name` (with < or ")
    that resolved to `target` (None: not a file of the tree)."""
    rules = []
    if draws_no_widgets(path) and name in widgets:
        rules.append("model-includes-widgets")
    if target is None:
        return rules
    if draws_no_widgets(path) and is_ui(target):
        rules.append("model-includes-ui")
    if target.startswith("src/app/ui/") and not path.startswith("src/app/ui/"):
        rules.append("includes-app-ui")
    if path.startswith("astrolib/") and target.split("/")[0] in ("src", "cli"):
        rules.append("astrolib-includes-src")
    if subsystem(path) not in (None, "app") and subsystem(target) == "app":
        rules.append("subsystem-includes-app")
    if not rules and layering.why_never(path, target) is not None:
        rules.append("never-crossed")
    return rules


def scan(root, widgets, layering=NO_LAYERING):
    """Every (path, line number, include text, rule) in the scanned trees."""
    found = []
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        m = INCLUDE_LINE.match(line)
                        if not m:
                            continue
                        kind, name = m.groups()
                        target = resolve(root, path, name) if kind == '"' else None
                        for rule in broken_rules(path, kind, name, target, widgets, layering):
                            text = kind + name + ('"' if kind == '"' else ">")
                            if rule == "never-crossed":
                                text += " (%s -> %s: %s)" % (layering.part(path), layering.part(target),
                                                             layering.why_never(path, target))
                            found.append((path, number, text, rule))
    return found


def read_known(path):
    known = set()
    if not path:
        return known
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = KNOWN_LINE.match(line)
            if not m or m.group(2) not in RULES:
                sys.exit("%s:%d: expected PATH RULE (being removed), got: %s" % (path, number, line))
            known.add((m.group(1), m.group(2)))
    return known


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--qt-include-dir", required=True)
    parser.add_argument("--layering", default=DEFAULT_LAYERING)
    parser.add_argument("--known")
    args = parser.parse_args(argv)

    try:
        layering = Layering.read(args.layering)
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit("%s: cannot read the layering: %s" % (args.layering, e))
    found = scan(args.root, widget_headers(args.qt_include_dir), layering)
    known = read_known(args.known)
    failures = 0
    for path, number, include, rule in found:
        if (path, rule) in known:
            print("%s:%d: %s: %s (known, being removed)" % (path, number, include, RULES[rule]))
        else:
            print("%s:%d: %s: %s [%s]" % (path, number, include, RULES[rule], rule))
            failures += 1
    for path, rule in sorted(known - {(p, r) for p, _, _, r in found}):
        print("%s: no longer breaks %s; take it off the known list" % (path, rule))
    if failures:
        print("%d forbidden include(s)" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
