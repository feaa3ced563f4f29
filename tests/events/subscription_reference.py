#!/usr/bin/env python3
"""Checks the expansion of subscribed calendars against an independent one.

    subscription_reference.py ORVANE_CLI FACTORY_HOME

A copy of the program folder gets New York as its home and one subscribed
calendar file holding real-world repeat patterns. For each year of YEARS the
occurrences `orvane-cli agenda YEAR-01-01 YEAR-12-31 --json` lists for that
calendar are compared with python3-icalendar (reading) and python3-dateutil
(repeat rules), each instance turned into New York time with the system's
zone database. Exit status 1 on any difference.
"""
import datetime as dt
import json
import os
import shutil
import subprocess
import sys
import tempfile
from zoneinfo import ZoneInfo

import icalendar
from dateutil import rrule

YEARS = [2026, 2027, 2028]
HOME = ZoneInfo("America/New_York")
UTC = dt.timezone.utc

EVENTS = r"""
BEGIN:VEVENT
UID:weekly@reference
SUMMARY:Weekly on two weekdays without two dates
DTSTART;TZID=America/New_York:20260105T183000
DTEND;TZID=America/New_York:20260105T193000
RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20280630T235959Z
EXDATE;TZID=America/New_York:20260107T183000,20270412T183000
END:VEVENT
BEGIN:VEVENT
UID:lastfriday@reference
SUMMARY:Monthly on the last Friday (London)
DTSTART;TZID=Europe/London:20260130T120000
DURATION:PT45M
RRULE:FREQ=MONTHLY;BYDAY=-1FR
END:VEVENT
BEGIN:VEVENT
UID:leap@reference
SUMMARY:Yearly on 29 February
DTSTART;VALUE=DATE:20240229
DTEND;VALUE=DATE:20240301
RRULE:FREQ=YEARLY
END:VEVENT
BEGIN:VEVENT
UID:standup@reference
SUMMARY:Standup
DTSTART;TZID=America/New_York:20270301T090000
DTEND;TZID=America/New_York:20270301T091500
RRULE:FREQ=DAILY;COUNT=10
END:VEVENT
BEGIN:VEVENT
UID:standup@reference
RECURRENCE-ID;TZID=America/New_York:20270303T090000
SUMMARY:Standup (moved)
DTSTART;TZID=America/New_York:20270303T140000
DTEND;TZID=America/New_York:20270303T143000
END:VEVENT
BEGIN:VEVENT
UID:standup@reference
RECURRENCE-ID;TZID=America/New_York:20270305T090000
STATUS:CANCELLED
SUMMARY:Standup
DTSTART;TZID=America/New_York:20270305T090000
END:VEVENT
BEGIN:VEVENT
UID:berlin@reference
SUMMARY:Berlin call across the clock changes
DTSTART;TZID=Europe/Berlin:20260302T090000
DTEND;TZID=Europe/Berlin:20260302T100000
RRULE:FREQ=WEEKLY;COUNT=8
END:VEVENT
BEGIN:VEVENT
UID:berlin-autumn@reference
SUMMARY:Berlin call in autumn
DTSTART;TZID=Europe/Berlin:20271015T170000
DTEND;TZID=Europe/Berlin:20271015T173000
RRULE:FREQ=DAILY;INTERVAL=3;UNTIL=20271115T000000Z
END:VEVENT
BEGIN:VEVENT
UID:camp@reference
SUMMARY:Summer camp
DTSTART;VALUE=DATE:20260710
DTEND;VALUE=DATE:20260714
RRULE:FREQ=YEARLY;BYMONTH=7;BYDAY=2FR
END:VEVENT
BEGIN:VEVENT
UID:utc@reference
SUMMARY:Server window
DTSTART:20261231T230000Z
DTEND:20270101T010000Z
RRULE:FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=14
RDATE:20270615T030000Z
END:VEVENT
BEGIN:VEVENT
UID:lastworkday@reference
SUMMARY:Last working day of the month
DTSTART;TZID=Europe/Berlin:20260130T160000
DTEND;TZID=Europe/Berlin:20260130T170000
RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1
END:VEVENT
BEGIN:VEVENT
UID:week20@reference
SUMMARY:Monday of week 20
DTSTART;VALUE=DATE:20260518
RRULE:FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO
END:VEVENT
BEGIN:VEVENT
UID:shifts@reference
SUMMARY:Shift change
DTSTART:20270327T180000Z
RRULE:FREQ=HOURLY;INTERVAL=6;COUNT=8
END:VEVENT
BEGIN:VEVENT
UID:quarterly@reference
SUMMARY:Quarterly on the 31st where there is one
DTSTART;TZID=America/New_York:20260131T080000
RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=31,-1
END:VEVENT
BEGIN:VEVENT
UID:fortnight@reference
SUMMARY:Fortnightly from Sunday weeks
DTSTART;TZID=America/New_York:20260104T200000
RRULE:FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=SU,TU;UNTIL=20270301T000000Z
END:VEVENT
BEGIN:VEVENT
UID:tokyo@reference
SUMMARY:First working day in Tokyo, until a moment in UTC
DTSTART;TZID=Asia/Tokyo:20270101T080000
RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1;UNTIL=20270531T230000Z
END:VEVENT
BEGIN:VEVENT
UID:floating@reference
SUMMARY:Floating morning run
DTSTART:20260601T070000
RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SA;COUNT=20
END:VEVENT
"""

CALENDAR = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//reference//EN\r\n" + \
    EVENTS.strip().replace("\n", "\r\n") + "\r\nEND:VCALENDAR\r\n"


def wall(prop):
    """A property's value as a date, a naive floating time, or an aware time."""
    value = prop.dt
    if not isinstance(value, dt.datetime):
        return value
    tzid = prop.params.get("TZID")
    if tzid:
        return value.replace(tzinfo=None).replace(tzinfo=ZoneInfo(tzid))
    if value.tzinfo is not None:
        return value.astimezone(UTC)
    return value


def values(component, name):
    props = component.get(name)
    if props is None:
        return []
    if not isinstance(props, list):
        props = [props]
    out = []
    for p in props:
        tzid = p.params.get("TZID")
        for v in p.dts:
            value = v.dt
            if isinstance(value, dt.datetime):
                if tzid:
                    value = value.replace(tzinfo=None).replace(tzinfo=ZoneInfo(tzid))
                elif value.tzinfo is not None:
                    value = value.astimezone(UTC)
            out.append(value)
    return out


def key(value):
    if isinstance(value, dt.datetime) and value.tzinfo is not None:
        return value.astimezone(UTC)
    return value


def home(value):
    """An instant (aware) in New York time; a floating time is home time already."""
    if value.tzinfo is None:
        return value
    return value.astimezone(HOME)


def expand(text, year):
    cal = icalendar.Calendar.from_ical(text)
    events = [c for c in cal.walk("VEVENT")]
    overridden = {}
    for e in events:
        if e.get("RECURRENCE-ID") is not None:
            overridden.setdefault(str(e["UID"]), set()).add(key(wall(e["RECURRENCE-ID"])))
    rows = []
    for e in events:
        if str(e.get("STATUS", "")).upper() == "CANCELLED":
            continue
        start = wall(e["DTSTART"])
        if e.get("DTEND") is not None:
            length = key(wall(e["DTEND"])) - key(start)
        elif e.get("DURATION") is not None:
            length = e["DURATION"].dt
        else:
            length = dt.timedelta(days=1) if not isinstance(start, dt.datetime) else dt.timedelta(0)
        if e.get("RRULE") is not None and e.get("RECURRENCE-ID") is None:
            rule_start = start if isinstance(start, dt.datetime) else dt.datetime.combine(start, dt.time())
            rule = rrule.rrulestr(e["RRULE"].to_ical().decode(), dtstart=rule_start)
            lo = dt.datetime(year - 1, 12, 25, tzinfo=rule_start.tzinfo)
            hi = dt.datetime(year + 1, 1, 6, tzinfo=rule_start.tzinfo)
            # RFC 5545: DTSTART is the first instance whether or not the rule
            # gives it, and counts as one of COUNT (dateutil leaves it out).
            extra = []
            if next(iter(rule), None) != rule_start:
                if rule._count:
                    rule = rule.replace(count=rule._count - 1)
                if lo <= rule_start <= hi:
                    extra = [rule_start]
            instances = extra + list(rule.between(lo, hi, inc=True))
            if not isinstance(start, dt.datetime):
                instances = [i.date() for i in instances]
        else:
            instances = [start]
        instances += values(e, "RDATE")
        gone = {key(x) for x in values(e, "EXDATE")} | overridden.get(str(e["UID"]), set()) \
            if e.get("RECURRENCE-ID") is None else set()
        for i in instances:
            if key(i) in gone:
                continue
            if isinstance(i, dt.datetime):
                local = home(i)
                end = home(key(i) + length) if length else None
                if i.tzinfo is None and length:
                    end = i + length
                if local.year != year:
                    continue
                rows.append((local.date().isoformat(), local.strftime("%H:%M"),
                             end.strftime("%Y-%m-%d %H:%M") if end else None, str(e["SUMMARY"])))
            else:
                if i.year != year:
                    continue
                rows.append((i.isoformat(), None, (i + length).strftime("%Y-%m-%d 00:00"), str(e["SUMMARY"])))
    return sorted(rows, key=lambda r: (r[0], r[1] is not None, r[1] or "", r[3]))


def main():
    cli, factory = sys.argv[1], sys.argv[2]
    env = dict(os.environ)
    env.pop("ORVANE_NOW", None)
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "home")
        shutil.copytree(factory, folder)
        path = os.path.join(tmp, "reference.ics")
        with open(path, "w", newline="") as f:
            f.write(CALENDAR)

        def run(*args):
            return subprocess.run([cli, "--home-dir", folder, "--now", "2026-06-01 12:00:00", *args],
                                  capture_output=True, text=True, env=env)

        for args in (["home-set", "Memorised Locations", "4"], ["calendars", "add", "Reference", path]):
            r = run(*args)
            if r.returncode != 0:
                print("orvane-cli", *args, "failed:", r.stderr, file=sys.stderr)
                return 1
        for year in YEARS:
            r = run("agenda", f"{year}-01-01", f"{year}-12-31", "--json")
            if r.returncode != 0:
                print("agenda failed:", r.stderr, file=sys.stderr)
                return 1
            ours = [(i["date"], i["time"], i["end"], i["name"]) for i in json.loads(r.stdout)["items"]
                    if i["source"] == "subscription" and i["date"] >= f"{year}-01-01"]
            ours.sort(key=lambda r: (r[0], r[1] is not None, r[1] or "", r[3]))
            theirs = expand(CALENDAR, year)
            if ours != theirs:
                failures += 1
                print(f"{year}: orvane-cli and the reference differ", file=sys.stderr)
                for row in sorted(set(ours) - set(theirs)):
                    print("  only ours:  ", row, file=sys.stderr)
                for row in sorted(set(theirs) - set(ours)):
                    print("  only theirs:", row, file=sys.stderr)
            else:
                print(f"{year}: {len(ours)} occurrences agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
