#!/usr/bin/python3
"""The include check on a small made-up tree: each rule is found where it is
broken and nowhere else, and the known list excuses only what it names. The
parts and nevers are the repository's own layering file."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


# (including file, include line, rules it breaks)
CASES = [
    # Widgets headers in model code, under each spelling.
    ("src/calendar/grid.cpp", "#include <QWidget>", ["model-includes-widgets"]),
    ("src/calendar/grid.h", "#include <QtWidgets/QLabel>", ["model-includes-widgets"]),
    ("src/platform/box.cpp", "#include <qdialog.h>", ["model-includes-widgets"]),
    ("src/app/start.cpp", "#  include <QApplication>", ["model-includes-widgets"]),
    ("src/print/setup.cpp", "#include <QPrintDialog>", ["model-includes-widgets"]),
    ("cli/main.cpp", "#include <QApplication>", ["model-includes-widgets"]),
    # Names Qt 6 moved to QtGui, and headers of QtCore and QtGui, are fine.
    ("src/calendar/grid.cpp", "#include <qaction.h>", []),
    ("src/calendar/grid.cpp", "#include <QImage>", []),
    ("src/print/setup.cpp", "#include <QPrinter>", []),
    # Widgets may use Widgets.
    ("src/calendar/ui/grid_widget.cpp", "#include <QWidget>", []),
    # Headers from ui/ folders, by path from src/ or from the file's folder.
    ("src/tools/clock.cpp", '#include "tools/ui/face.h"', ["model-includes-ui"]),
    ("src/tools/clock.cpp", '#include "ui/face.h"', ["model-includes-ui"]),
    ("cli/clock_commands.cpp", '#include "tools/ui/face.h"', ["model-includes-ui"]),
    ("src/astro/ui/page.cpp", '#include "tools/ui/face.h"', []),
    # app/ui/ belongs to app/ui/ alone.
    ("src/astro/ui/page.cpp", '#include "app/ui/main_window.h"', ["includes-app-ui", "subsystem-includes-app"]),
    ("src/app/tick.cpp", '#include "app/ui/main_window.h"', ["model-includes-ui", "includes-app-ui"]),
    ("src/app/ui/tray.cpp", '#include "app/ui/main_window.h"', []),
    # The astronomy module stands alone.
    ("astrolib/src/time.cpp", '#include "platform/civil.h"', ["astrolib-includes-src"]),
    ("astrolib/src/time.cpp", '#include "time.h"', []),
    ("astrolib/src/sun.cpp", '#include "vsop87/earth.h"', []),
    # Only app includes from app/.
    ("src/events/alarm.cpp", '#include "app/settings.h"', ["subsystem-includes-app"]),
    ("src/events/ui/page.h", '#include "app/settings.h"', ["subsystem-includes-app"]),
    ("src/app/ui/tray.cpp", '#include "app/settings.h"', []),
    ("cli/commands.cpp", '#include "app/settings.h"', []),
    # A header that is not in the tree is nobody's.
    ("src/events/alarm.cpp", '#include "ui/missing.h"', []),
    # The nevers of the layering between model parts; the allowed way round
    # passes, and so do widgets, which may use every model part.
    ("src/astro/home_sky.cpp", '#include "worldtime/dst_rules.h"', ["never-crossed"]),
    ("src/astro/page.cpp", '#include "personal/star_sign.h"', ["never-crossed"]),
    ("src/calendar/grid.cpp", '#include "astro/sun.h"', ["never-crossed"]),
    ("src/platform/box.cpp", '#include "calendar/easter.h"', ["never-crossed"]),
    ("src/worldtime/places.cpp", '#include "astro/sun.h"', []),
    ("src/events/seasons.cpp", '#include "worldtime/dst_rules.h"', []),
    ("src/astro/ui/page.cpp", '#include "worldtime/dst_rules.h"', []),
    ("src/app/page.cpp", '#include "personal/star_sign.h"', []),
    # A never that a rule above already names is reported once.
    ("src/calendar/grid.cpp", '#include "app/settings.h"', ["subsystem-includes-app"]),
]

TREE = [
    "src/app/settings.h", "src/app/ui/main_window.h", "src/tools/ui/face.h",
    "src/platform/civil.h", "astrolib/src/time.h", "astrolib/vsop87/include/vsop87/earth.h",
    "src/worldtime/dst_rules.h", "src/personal/star_sign.h", "src/astro/sun.h", "src/calendar/easter.h",
]

LAYERING = check_includes.Layering.read(check_includes.DEFAULT_LAYERING)

QT = {
    "QtCore": ["QString", "qstring.h"],
    "QtGui": ["QImage", "QAction", "qaction.h"],
    "QtWidgets": ["QWidget", "QLabel", "QApplication", "qdialog.h", "qaction.h"],
    "QtPrintSupport": ["QPrinter", "QPrintDialog"],
}


class CheckIncludes(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "tree")
        self.qt = os.path.join(self.tmp.name, "qt")
        for module, names in QT.items():
            for n in names:
                write(self.qt, os.path.join(module, n))
        for path in TREE:
            write(self.root, path)

    def tearDown(self):
        self.tmp.cleanup()

    def test_each_rule_is_found_where_it_is_broken(self):
        widgets = check_includes.widget_headers(self.qt)
        for path, line, rules in CASES:
            with self.subTest(path=path, line=line):
                write(self.root, path, "// a file\n" + line + "\n")
                found = [(p, n, r) for p, n, _, r in check_includes.scan(self.root, widgets, LAYERING) if p == path]
                self.assertEqual(sorted(found), sorted((path, 2, r) for r in rules))
                os.remove(os.path.join(self.root, path))

    def test_known_offenders_pass_and_others_fail(self):
        write(self.root, "src/events/alarm.cpp", '#include "app/settings.h"\n')
        write(self.root, "src/print/gather.cpp", '#include "app/settings.h"\n')
        known = os.path.join(self.tmp.name, "known.txt")
        args = ["--root", self.root, "--qt-include-dir", self.qt, "--known", known,
                "--layering", check_includes.DEFAULT_LAYERING]

        def run(entries):
            write(self.tmp.name, "known.txt", "# offenders\n" + "".join(e + "\n" for e in entries))
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_includes.main(args)
            return code, out.getvalue()

        code, out = run(["src/events/alarm.cpp subsystem-includes-app (being removed)"])
        self.assertEqual(code, 1)
        self.assertIn("src/print/gather.cpp:1: \"app/settings.h\"", out)
        self.assertIn("[subsystem-includes-app]", out)

        code, out = run(["src/events/alarm.cpp subsystem-includes-app (being removed)",
                         "src/print/gather.cpp subsystem-includes-app (being removed)",
                         "src/events/gone.cpp subsystem-includes-app (being removed)"])
        self.assertEqual(code, 0)
        self.assertIn("src/events/gone.cpp: no longer breaks subsystem-includes-app", out)

        # An entry for another rule excuses nothing.
        code, _ = run(["src/events/alarm.cpp includes-app-ui (being removed)",
                       "src/print/gather.cpp subsystem-includes-app (being removed)"])
        self.assertEqual(code, 1)

    def test_a_broken_never_fails_the_check_and_says_which(self):
        write(self.root, "src/astro/home_sky.cpp", '#include "worldtime/dst_rules.h"\n')
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_includes.main(["--root", self.root, "--qt-include-dir", self.qt])
        self.assertEqual(code, 1)
        self.assertIn('src/astro/home_sky.cpp:1: "worldtime/dst_rules.h" (Astro -> WorldTime: ', out.getvalue())
        self.assertIn("[never-crossed]", out.getvalue())


class LayeringFile(unittest.TestCase):
    def test_every_part_is_a_folder_of_the_repository(self):
        root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
        for folder, part in LAYERING.folders:
            with self.subTest(part=part, folder=folder):
                self.assertTrue(os.path.isdir(os.path.join(root, folder)))
        self.assertIn(("Astro", "WorldTime"), LAYERING.never)

    def test_a_never_naming_no_part_is_refused(self):
        with self.assertRaises(ValueError):
            check_includes.Layering({"Astro": {"is": ["src/astro/"]}}, [["Astro", "Skies", "typo"]])


if __name__ == "__main__":
    unittest.main()
