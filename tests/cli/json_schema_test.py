#!/usr/bin/env python3
"""Runs every command of orvane-cli with --json on a copy of the factory
program folder and checks each output against docs/cli-json.schema.json: its
command's definition, one key style (lower camel case) throughout, and that
every command the usage lists is run here or named as printing no JSON.

usage: json_schema_test.py ORVANE_CLI FACTORY_HOME SCHEMA
Exit 0 when every output matches, 1 with the failures listed, 77 when the
schema checker (python3-jsonschema) is not installed.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed: skipped")
    sys.exit(77)

CLI, FACTORY, SCHEMA = sys.argv[1:4]
NOW = "2026-12-13 10:00:00"
KEY = re.compile(r"^[a-z][a-zA-Z0-9]*$")

# Commands that print no JSON object (a shell script), and those that need a
# CalDAV server, whose output the schema describes and the server's own test
# (Cli.CalDavAccountsSyncWithARealServer) reads.
NO_JSON = {"completion"}
NEED_A_SERVER = {"caldav-add", "caldav-remove", "sync"}

# (schema definition, arguments) in an order in which each run finds what
# the earlier ones made.
RUNS = [
    ("month", ["month", "2026-12"]),
    ("easter", ["easter", "2026"]),
    ("nav", ["nav", "+D", "2026-12-13"]),
    ("day", ["day", "2026-12-13"]),
    ("tick", ["tick"]),
    ("riseset", ["riseset", "2026-12-13", "--moon"]),
    ("riseset", ["riseset", "2026-06-21", "--lat", "78", "--lon", "-15", "--tz", "1"]),
    ("phases", ["phases", "2026-12"]),
    ("seasons", ["seasons", "2026", "--tz", "-5"]),
    ("nowtimes", ["nowtimes", "2026-12-13T10:00:00"]),
    ("astro", ["astro"]),
    ("moonphases", ["moonphases", "2026-12"]),
    ("moonimage", ["moonimage", "--percent", "50", "--tilt", "10", "--out", "{tmp}/moon.png"]),
    ("locations", ["locations", "3"]),
    ("location", ["location", "3", "1"]),
    ("location", ["location", "10", "1"]),
    ("dst", ["dst", "--rule", "0 6 3 0 6 10", "2026-03-29", "2"]),
    ("clocks", ["clocks"]),
    ("worldmap", ["worldmap", "--png", "{tmp}/map.png"]),
    ("clockface", ["clockface", "--png", "{tmp}/clock.png"]),
    ("onthisday", ["onthisday", "2026-12-13"]),
    ("diary", ["diary", "2026-12-16", "--set", "Dentist"]),
    ("diary", ["diary", "2026-12-16", "--week"]),
    ("contact-add", ["contact-add", "--surname", "Smith", "--email1", "s@example.org"]),
    ("contact-edit", ["contact-edit", "1", "--first-name", "Ann"]),
    ("contacts", ["contacts"]),
    ("contacts-export", ["contacts-export"]),
    ("contact-delete", ["contact-delete", "1"]),
    ("quote", ["quote", "--index", "1"]),
    ("quote-add", ["quote-add", "--text", "Brevity is the soul of wit.", "--author", "Wm. Shakespeare"]),
    ("starsign", ["starsign", "2026-12-13"]),
    ("convert", ["convert", "temperature", "10", "Centigrade"]),
    ("events", ["events", "2026"]),
    ("events", ["events", "2026", "--by-date"]),
    ("event-add", ["event-add", "--name", "Kite Day", "--day", "1st", "--month", "February"]),
    ("event-edit", ["event-edit", "Kite Day", "--name", "Kite Flying Day"]),
    ("event-active", ["event-active", "Kite Flying Day", "on"]),
    ("event-delete", ["event-delete", "Kite Flying Day"]),
    ("events-export", ["events-export", "{tmp}/events.ics", "--years", "2026-2027"]),
    ("calendars", ["calendars", "add", "Holidays", "{tmp}/events.ics"]),
    ("calendars", ["calendars", "list"]),
    ("calendars", ["calendars", "refresh"]),
    ("calendars", ["calendars", "reminders", "Holidays", "on"]),
    ("calendars", ["calendars", "off", "Holidays"]),
    ("agenda", ["agenda", "2026-12-20", "2026-12-31"]),
    ("calendars", ["calendars", "on", "Holidays"]),
    ("agenda", ["agenda", "2026-12-20", "2026-12-31"]),
    ("calendars", ["calendars", "remove", "Holidays"]),
    ("calendars", ["calendars", "new-local", "Home"]),
    ("appointment-add", ["appointment-add", "Home", "--uid", "choir-1", "--title", "Choir", "--start",
                         "2026-12-16 19:00", "--end", "21:00", "--zone", "Europe/Paris", "--repeat", "weekly",
                         "--count", "3", "--remind", "15m"]),
    ("appointment-add", ["appointment-add", "Home", "--uid", "fair-1", "--title", "Fair", "--start", "2026-12-19",
                         "--all-day"]),
    ("appointment", ["appointment", "add", "--calendar", "Home", "--uid", "talk-1", "--title", "Talk", "--start",
                     "2026-12-17 10:00", "--repeat", "daily", "--count", "5", "--remind", "15", "--remind", "60"]),
    ("appointment", ["appointment", "edit", "talk-1", "--location", "Hall"]),
    ("appointment", ["appointment", "edit", "talk-1", "--occurrence", "2026-12-19", "--scope", "following",
                     "--title", "Talks"]),
    ("appointment", ["appointment", "delete", "talk-1", "--occurrence", "2026-12-18"]),
    ("appointment-import", ["appointment-import", "Home", "{tmp}/events.ics"]),
    ("appointments", ["appointments", "2026-12-14", "2026-12-31"]),
    ("agenda", ["agenda", "2026-12-14", "2026-12-31"]),
    ("appointment-delete", ["appointment-delete", "Home", "choir-1", "--occurrence", "2026-12-23", "--scope", "this"]),
    ("events-import", ["events-import", "{tmp}/events.ics"]),
    ("events-import", ["events-import", "{tmp}/events.ics", "--calendar", "Home"]),
    ("scheme-new", ["scheme-new", "Spare"]),
    ("scheme-use", ["scheme-use", "1"]),
    ("home-set", ["home-set", "10", "3"]),
    ("report", ["report", "Yearly Moon Phases", "--png", "{tmp}/report.png"]),
    ("diagnostics", ["diagnostics"]),
    ("backup", ["backup"]),
    ("restore", ["restore", "schemes"]),
]


def bad_keys(value, path="$"):
    if isinstance(value, dict):
        for k, v in value.items():
            if not KEY.match(k):
                yield f"{path}: key {k!r} is not lower camel case"
            yield from bad_keys(v, f"{path}.{k}")
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from bad_keys(v, f"{path}[{i}]")


def main():
    schema = json.load(open(SCHEMA, encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        home = os.path.join(tmp, "home")
        shutil.copytree(FACTORY, home)
        env = dict(os.environ, ORVANE_HOME=home, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
        usage = subprocess.run([CLI, "--help"], capture_output=True, text=True, env=env).stdout
        listed = set(re.findall(r"^  ([a-z][a-z-]*)", usage, re.M))
        run_names = {args[0] for _, args in RUNS}
        for name in sorted(NEED_A_SERVER - set(schema["$defs"])):
            failures.append(f"{name}: no definition in the schema")
        for name in sorted(listed - run_names - NO_JSON - NEED_A_SERVER):
            failures.append(f"{name}: listed by --help but not run here with --json")
        for definition, args in RUNS:
            args = [a.replace("{tmp}", tmp) for a in args]
            p = subprocess.run([CLI, "--home-dir", home, "--now", NOW, "--json"] + args,
                               capture_output=True, text=True, env=env, timeout=60)
            what = " ".join(args)
            if p.returncode != 0:
                failures.append(f"{what}: exit {p.returncode}: {p.stderr.strip()}")
                continue
            try:
                out = json.loads(p.stdout)
            except ValueError as e:
                failures.append(f"{what}: not one JSON object ({e}): {p.stdout[:200]!r}")
                continue
            validator = jsonschema.Draft202012Validator(
                {"$ref": "#/$defs/" + definition, "$defs": schema["$defs"]})
            for error in validator.iter_errors(out):
                failures.append(f"{what}: {'/'.join(map(str, error.absolute_path)) or '$'}: {error.message[:300]}")
            failures.extend(f"{what}: {k}" for k in bad_keys(out))
    for f in failures:
        print(f)
    print(f"{len(RUNS)} runs, {len(failures)} failures")
    return 1 if failures else 0


sys.exit(main())
