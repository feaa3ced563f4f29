#!/usr/bin/env python3
"""Checks the shipped event schemes against an independent holiday list.

    holiday_reference.py ORVANE_CLI FACTORY_HOME

For 2026-2040, the dates `orvane-cli events YEAR --scheme N` gives for the
holidays whose day moves with the weekday (substitute days, Victoria Day,
Scotland's 2 January) are compared with python3-holidays. Each row names our
event, the holiday list's calendar and the holiday's name there; where that
list has an "(Observed)" day for the holiday, the observed day is the one the
scheme must give a day off on: the holiday's own record when the day falls
on a weekday, else the record of its substitute day. Exit status 1 on any
difference.
"""
import datetime as dt
import json
import shutil
import subprocess
import sys
import tempfile

import holidays

YEARS = range(2026, 2041)

# (scheme number, our name, the holiday list's calendar, its name there)
ROWS = [
    (1, "Christmas Day Holiday (UK)", "UK", "Christmas Day"),
    (1, "Boxing Day (UK)", "UK", "Boxing Day"),
    (3, "Christmas Day Holiday", "AU", "Christmas Day"),
    (3, "Boxing Day", "AU", "Boxing Day"),
    (3, "New Year Holiday (NZ)", "NZ", "New Year's Day"),
    (3, "Day after New Year's Day (NZ)", "NZ", "Day after New Year's Day"),
    (4, "Christmas Day Holiday (Eire)", "IE", "Christmas Day"),
    (4, "St Stephen's Day Holiday (Eire)", "IE", "Boxing Day"),
    (5, "Victoria Day (Can)", "CA", "Victoria Day"),
]


def calendar(code, year):
    if code == "UK":
        return holidays.UK(years=year)
    if code == "SCO":
        return holidays.UK(state="Scotland", years=year)
    if code == "CA":
        return holidays.CA(prov="ON", years=year)
    return getattr(holidays, code)(years=year)


def named_days(cal):
    """Name -> date; a day holding two holidays is listed under both."""
    days = {}
    for day, names in cal.items():
        for name in names.split(", "):
            days.setdefault(name, day)
    return days


def our_dates(cli, home, scheme, year):
    out = subprocess.run([cli, "--home-dir", home, "--json", "events", str(year), "--scheme", str(scheme)],
                         check=True, capture_output=True, text=True).stdout
    dates = {}
    for entry in json.loads(out)["lines"]:
        name, _, when = entry["line"].rpartition(": ")
        dates[name] = dt.datetime.strptime(when, "%a %d %b, %Y").date()
    return dates


def main():
    cli, factory = sys.argv[1], sys.argv[2]
    problems = 0
    checked = 0
    with tempfile.TemporaryDirectory() as tmp:
        home = tmp + "/home"
        shutil.copytree(factory, home)
        for year in YEARS:
            ours = {scheme: our_dates(cli, home, scheme, year) for scheme in {r[0] for r in ROWS}}
            for scheme, name, code, theirs in ROWS:
                days = named_days(calendar(code, year))
                expected = days.get(theirs + " (Observed)", days.get(theirs))
                got = ours[scheme].get(name)
                checked += 1
                if expected is None or expected not in ours[scheme].values():
                    problems += 1
                    print(f"{year} scheme {scheme} {name!r}: ours {got}, holiday list {theirs!r} {expected}")
            # Scotland's 2 January ("New Year Holiday (Sco)"), or its
            # substitute, is one of Scotland's January days off.
            scotland = {d for d in calendar("SCO", year) if d.month == 1}
            got = ours[1].get("New Year Holiday (Sco)")
            checked += 1
            if got not in scotland:
                problems += 1
                print(f"{year} New Year Holiday (Sco): ours {got}, Scotland's January days off {sorted(scotland)}")
    print(f"{checked} holiday dates checked, {problems} differ")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
