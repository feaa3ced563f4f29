#!/usr/bin/python3
"""Writes zone_changes.csv: the local time and offset of ten zones at the
minutes around each of their changes of 2026 and 2027, as Python's zoneinfo
(the system's tzdata) gives them. The world-clock tests compare the program's
clocks with these values.

  /usr/bin/python3 tests/worldtime/data/make_zone_changes.py > tests/worldtime/data/zone_changes.csv
"""

import datetime
import zoneinfo

ZONES = ["Europe/London", "America/New_York", "America/Los_Angeles", "Australia/Sydney",
         "America/Santiago", "Africa/Cairo", "Asia/Tehran", "Australia/Lord_Howe",
         "Asia/Kathmandu", "Pacific/Chatham"]
UTC = datetime.timezone.utc
STEP = datetime.timedelta(minutes=15)
AROUND = [-61, -31, -1, 0, 1, 29, 59, 60, 61]


def changes(tz):
    t = datetime.datetime(2026, 1, 1, tzinfo=UTC)
    end = datetime.datetime(2028, 1, 1, tzinfo=UTC)
    prev = t.astimezone(tz).utcoffset()
    while t < end:
        nxt = t + STEP
        off = nxt.astimezone(tz).utcoffset()
        if off != prev:
            m = t
            while (m + datetime.timedelta(minutes=1)).astimezone(tz).utcoffset() == prev:
                m += datetime.timedelta(minutes=1)
            yield m + datetime.timedelta(minutes=1)
            prev = off
        t = nxt


print("zone,utc,local,offset_minutes,dst")
for name in ZONES:
    tz = zoneinfo.ZoneInfo(name)
    instants = {datetime.datetime(2026, 1, 15, 12, tzinfo=UTC), datetime.datetime(2027, 7, 15, 12, tzinfo=UTC)}
    for c in changes(tz):
        instants.update(c + datetime.timedelta(minutes=d) for d in AROUND)
    for t in sorted(instants):
        local = t.astimezone(tz)
        dst = local.dst() is not None and local.dst() != datetime.timedelta(0)
        print("%s,%s,%s,%d,%d" % (name, t.strftime("%Y-%m-%d %H:%M"), local.strftime("%Y-%m-%d %H:%M"),
                                  local.utcoffset() // datetime.timedelta(minutes=1), dst))
