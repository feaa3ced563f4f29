#!/usr/bin/env python3
"""Writes the calendars the subscribed-calendar measurements use.

  make_calendars.py large FILE [EVENTS]  a calendar of EVENTS (100,000) events,
                                         about 130 bytes each: one-off timed
                                         and all-day events over three years,
                                         every twentieth one repeating
  make_calendars.py never FILE           five repeat rules no date can meet
                                         (each passes the cheap day checks),
                                         beside a few ordinary events
  make_calendars.py year FILE [EVENTS]   EVENTS (5,000) events of 2027, one in
                                         ten repeating (weekly with a date left
                                         out, monthly on the last Friday, every
                                         thirty days, yearly), in three zones
                                         and all-day: some 8,000 occurrences
"""
import datetime
import sys

ZONES = ["Europe/Berlin", "America/New_York", "Europe/London"]


def large(out, count):
    out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//bench//EN\r\n")
    first = datetime.date(2026, 1, 1)
    for i in range(count):
        day = first + datetime.timedelta(days=i % 1095)
        d = day.strftime("%Y%m%d")
        out.write("BEGIN:VEVENT\r\nUID:%d@example.org\r\nSUMMARY:Meeting %d\r\n" % (i, i))
        if i % 20 == 0:
            out.write("DTSTART;TZID=%s:%sT090000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\n" % (ZONES[i % 3], d))
        elif i % 4 == 0:
            nxt = (day + datetime.timedelta(days=1)).strftime("%Y%m%d")
            out.write("DTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\n" % (d, nxt))
        else:
            z = ZONES[i % 3]
            out.write("DTSTART;TZID=%s:%sT%02d1500\r\nDTEND;TZID=%s:%sT%02d4500\r\n" % (z, d, 8 + i % 10, z, d, 8 + i % 10))
        out.write("END:VEVENT\r\n")
    out.write("END:VCALENDAR\r\n")


NEVER = [
    # The fifth Monday that is also the first of the month.
    "FREQ=MONTHLY;BYDAY=5MO;BYMONTHDAY=1",
    # Week 53 in June.
    "FREQ=YEARLY;BYWEEKNO=53;BYMONTH=6",
    # The 60th day of the year in March's last week, and Sunday.
    "FREQ=YEARLY;BYYEARDAY=60;BYMONTH=3;BYDAY=SU;BYMONTHDAY=31",
    # A Friday the 13th in week 1 of February.
    "FREQ=DAILY;BYWEEKNO=1;BYMONTH=2;BYMONTHDAY=13;BYDAY=FR",
    # The 5th Friday of February in a year whose 1 February is not a Friday... only leap years with it.
    "FREQ=YEARLY;BYMONTH=4;BYDAY=5FR;BYMONTHDAY=1",
]


def never(out):
    out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//bench//EN\r\n")
    for i, rule in enumerate(NEVER):
        out.write("BEGIN:VEVENT\r\nUID:never-%d@example.org\r\nSUMMARY:Never %d\r\n"
                  "DTSTART:20260105T090000Z\r\nRRULE:%s\r\nEND:VEVENT\r\n" % (i, i, rule))
    out.write("BEGIN:VEVENT\r\nUID:plain@example.org\r\nSUMMARY:Plain\r\nDTSTART;VALUE=DATE:20261216\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n")


def year(out, count):
    out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvane//bench//EN\r\n")
    first = datetime.date(2027, 1, 1)
    for i in range(count):
        day = first + datetime.timedelta(days=i % 365)
        d = day.strftime("%Y%m%d")
        z = ZONES[i % 3]
        out.write("BEGIN:VEVENT\r\nUID:%d@bench\r\nSUMMARY:Event %d\r\n" % (i, i))
        if i % 10 == 0:
            # The repeating ones, begun the year before.
            start = datetime.date(2026, 1 + i % 12, 1 + i % 28).strftime("%Y%m%d")
            out.write("DTSTART;TZID=%s:%sT093000\r\nDURATION:PT1H\r\n" % (z, start))
            kind = i // 10 % 25
            if kind < 2:
                out.write("RRULE:FREQ=WEEKLY;BYDAY=TU\r\nEXDATE;TZID=%s:%sT093000\r\n" % (z, start))
            elif kind < 7:
                out.write("RRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n")
            elif kind == 7:
                out.write("RRULE:FREQ=DAILY;INTERVAL=30;COUNT=20\r\n")
            else:
                out.write("RRULE:FREQ=YEARLY\r\n")
        elif i % 3 == 0:
            end = (day + datetime.timedelta(days=1 + i % 3)).strftime("%Y%m%d")
            out.write("DTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\n" % (d, end))
        else:
            out.write("DTSTART;TZID=%s:%sT%d1500\r\nDTEND;TZID=%s:%sT%d0000\r\n" % (z, d, 10 + i % 12, z, d, 11 + i % 12))
        out.write("END:VEVENT\r\n")
    out.write("END:VCALENDAR\r\n")


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "w", newline="") as f:
        if kind == "large":
            large(f, int(sys.argv[3]) if len(sys.argv) > 3 else 100000)
        elif kind == "year":
            year(f, int(sys.argv[3]) if len(sys.argv) > 3 else 5000)
        else:
            never(f)
