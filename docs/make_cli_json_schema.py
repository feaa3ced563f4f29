#!/usr/bin/env python3
"""Writes docs/cli-json.schema.json from the compact description below:
    python3 docs/make_cli_json_schema.py docs/cli-json.schema.json
Run it after a command's --json output changes; CliJson.EveryCommandMatchesTheSchema
holds every command's output against the file it writes."""
import json, sys

S = {"type": "string"}
I = {"type": "integer"}
N = {"type": "number"}
B = {"type": "boolean"}
def R(name): return {"$ref": "#/$defs/" + name}
def null(t): return {"anyOf": [t, {"type": "null"}]}
def arr(t, **kw): d = {"type": "array", "items": t}; d.update(kw); return d
def obj(props, required=None, extra=False):
    d = {"type": "object", "properties": props,
         "required": sorted(props.keys()) if required is None else required}
    if not extra:
        d["additionalProperties"] = False
    return d
def top(props, required=None):
    p = dict(props); p["version"] = R("version")
    return obj(p, None if required is None else required + ["version"])

defs = {
    "version": {"const": 1, "description": "the form of the output; changes only when a field is removed or changes meaning"},
    "date": {"type": "string", "pattern": r"^[0-9]{4}-[0-9]{2}-[0-9]{2}$", "description": "YYYY-MM-DD"},
    "moment": {"type": "string", "pattern": r"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}$",
               "description": "local time with its offset from UTC, YYYY-MM-DDTHH:MM:SS+HH:MM"},
    "utcMoment": {"type": "string", "pattern": r"^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-]00:00)$"},
    "monthNumber": {"type": "integer", "minimum": 1, "maximum": 12},
    "dayNumber": {"type": "integer", "minimum": 1, "maximum": 31},
    "weekday": {"type": "integer", "minimum": 0, "maximum": 6, "description": "0 Monday ... 6 Sunday"},
}
D, M = R("date"), R("moment")

gridCell = obj({"text": S, "colour": S, "date": D, "monthName": S, "year": I})
grid = {"title": S, "headers": arr(S, minItems=7, maxItems=7), "janFirst": R("weekday"), "firstWeekday": R("weekday"),
        "monthLength": I, "prevMonthLength": I, "firstShownDay": I, "weekNumbers": arr(I, minItems=6, maxItems=6),
        "selected": obj({"year": I, "month": R("monthNumber"), "day": R("dayNumber"), "date": D}),
        "selectedCell": I, "todayCell": null(I), "cells": arr(gridCell, minItems=42, maxItems=42)}
defs["monthGrid"] = obj(grid)

feast = obj({"offset": I, "date": D, "day": R("dayNumber"), "month": R("monthNumber"), "weekday": R("weekday")})
phase = obj({"kind": {"type": "integer", "minimum": 0, "maximum": 3}, "name": S, "time": M,
             "day": R("dayNumber"), "hour": I, "minute": I, "text": S}, extra=False)
nextPhase = obj({"kind": {"type": "integer", "minimum": 0, "maximum": 3}, "name": S, "time": M,
                 "day": R("dayNumber"), "month": R("monthNumber"), "year": I, "hour": I, "minute": I})
place = obj({"caption": S, "coordinates": S, "zoneCaption": S, "time": M, "offsetSeconds": I, "distance": I,
             "sunrise": null(M), "transit": null(M), "sunset": null(M), "sunLine": S, "twilight": S,
             "dateTime": S, "difference": S, "dayState": {"enum": ["day", "night", "morningTwilight", "eveningTwilight"]},
             "inDst": B, "difHour": I, "difMinute": I})
contact = obj({"record": I, "entry": S, "address": arr(S), "notes": S, "type": {"enum": ["personal", "business"]}}, extra=True)
contact["required"] = ["record", "entry", "address", "notes", "type"]
contact["additionalProperties"] = S  # the named fields, all text
diaryDay = obj({"date": D, "heading": S, "note": S, "editable": B, "file": S, "line": I}, required=["date", "heading", "note", "editable"])
eventLine = obj({"line": S, "name": S, "date": null(D), "category": S, "categoryNumber": I})
agendaItem = obj({"uid": S, "date": D, "time": null(S), "end": null(S), "allDay": B, "startTime": null(M), "endTime": null(M),
                  "endDate": null(D), "name": S, "calendar": S, "source": {"enum": ["scheme", "subscription"]}})
calendar = obj({"name": S, "source": S, "user": S, "kind": {"enum": ["file", "folder", "address"]}, "colour": S, "on": B,
                "refreshMinutes": I, "events": I, "lastRefresh": null(R("utcMoment")), "lastError": S, "reminders": B,
                "writable": B, "account": S, "remote": S},
               extra=True)
calendar["additionalProperties"] = True

cmds = {
    "month": top(grid),
    "easter": top({"year": I, "easter": obj({"date": D, "day": R("dayNumber"), "month": R("monthNumber")}), "feasts": arr(feast),
                   "advent": obj({"date": D, "day": R("dayNumber"), "month": R("monthNumber"), "weekday": R("weekday")})}),
    "nav": top({"date": D}),
    "day": top({"date": D, "dateLine": S, "reference": D, "days": I, "statistics": arr(S), "sunLineKind": S, "sunLine": S,
                "moonLine": S, "eventLine": S, "nextEventLine": S, "saintLine": S, "calendarSummary": S, "picture": S,
                "dstDays": obj({"start": I, "end": I, "startDate": null(D), "endDate": null(D)}),
                "diary": obj({"daily": S, "weekly": arr(S, minItems=7, maxItems=7)}),
                "miniTitle": S, "pickerText": S, "pickedFromGrid": B, "grid": R("monthGrid")}),
    "tick": top({"moment": M, "long": S, "short": S, "calendarDate": S, "status": S, "julianDate": S,
                 "calendarSummary": S, "monthCaption": S, "uptime": S, "sunLine": S, "dayState": S, "icon": S,
                 "compactCaption": S}),
    "riseset": top({"rise": null(M), "transit": null(M), "set": null(M), "status": I, "above": I,
                    "times": arr(arr(I, minItems=2, maxItems=2), minItems=3, maxItems=3), "riseAzimuth": N,
                    "setAzimuth": N, "declination": N, "hourAngle": N, "note": S}),
    "phases": top({"count": I, "phases": arr(phase), "next": nextPhase}),
    "seasons": top({"events": arr(obj({"name": S, "time": M, "month": R("monthNumber"), "day": R("dayNumber"), "hour": I, "minute": I}),
                                  minItems=4, maxItems=4)}),
    "nowtimes": top({"moment": M, "sunAltitude": N, "sunAzimuth": N, "moonAltitude": N, "moonAzimuth": N, "moonTilt": N,
                     "moonFraction": N}),
    "astro": top({"moment": M, "lines": arr(obj({"top": I, "text": S})),
                  "moonPicture": obj({"waxing": B, "tilt": N, "percent": N})}),
    "moonphases": top({"view": {"enum": ["month", "year"]},
                       "slots": arr(obj({"slot": I, "lines": arr(S, minItems=4, maxItems=4), "picture": S, "date": null(D)}))}),
    "locations": top({"region": S, "cities": arr(S)}),
    "location": top({"city": S, "country": S, "latitude": N, "longitude": N, "timeZone": I, "utcOffsetHours": null(N),
                     "dst": B, "dstStart": null(obj({"day": I, "weekday": I, "month": I})),
                     "dstEnd": null(obj({"day": I, "weekday": I, "month": I})), "slot": I, "place": S,
                     "lines": arr(S, minItems=15, maxItems=15)}),
    "dst": top({"start": I, "end": I, "startDate": null(D), "endDate": null(D), "hour": I, "date": D, "moved": B}),
    "clocks": top({"places": arr(place)}),
    "onthisday": top({"date": D, "dayNumber": I, "file": S, "path": S, "found": B, "fromSource": B, "scrollBar": B,
                      "lines": arr(S)}),
    "contacts": top({"filter": {"enum": ["personal", "business", "all"]}, "total": I, "contacts": arr(contact)}),
    "quote": top({"quotation": S, "author": S, "type": S, "index": I, "count": I, "counter": S}),
    "starsign": top({"date": D, "sign": S, "index": I, "dayOfYear": I, "page": S}),
    "convert": top({"outputs": arr(obj({"label": S, "text": S, "value": null(N)}))}),
    "events": top({"year": I, "scheme": I, "schemeName": S, "order": {"enum": ["name", "date"]}, "events": I, "active": I,
                   "lines": arr(eventLine)}),
    "calendars": top({"calendars": arr(calendar)}),
    "agenda": top({"items": arr(agendaItem)}),
}
cmds.update({
    "home-set": top({"city": S, "country": S, "place": S, "message": arr(S)}),
    "contact-add": top({"contact": contact, "status": S, "total": I}),
    "contact-edit": top({"contact": contact, "status": S, "total": I}),
    "contact-delete": top({"deleted": contact, "total": I}),
    "contacts-export": top({"path": S, "contacts": I}),
    "quote-add": top({"index": I, "count": I, "counter": S}),
    "event-add": top({"position": I, "description": S, "status": S}),
    "event-edit": top({"position": I, "description": S, "status": S}),
    "event-active": top({"position": I, "description": S, "status": S}),
    "event-delete": top({"deleted": S, "events": I}),
    "events-export": top({"file": S, "events": I, "years": S, "firstYear": I, "lastYear": I, "notExported": arr(S)}),
    "events-import": top({"file": S, "ok": B, "error": S, "components": I, "imported": I, "switchedOn": I,
                          "leftOut": arr(S), "switchedOff": arr(S), "notes": arr(S), "events": I,
                          "calendar": S, "intoCalendar": I},
                         required=["file", "ok", "error", "components", "imported", "switchedOn", "leftOut",
                                   "switchedOff", "notes", "events"]),
    "scheme-new": top({"scheme": I, "name": S, "events": I}),
    "scheme-use": top({"scheme": I, "name": S, "events": I}),
    "diagnostics": top({"path": S}),
    "backup": top({"message": S, "label": S}),
    "restore": top({"message": S}),
    "moonimage": top({"out": S, "width": I, "height": I, "rotation": N, "waxing": B}),
    "clockface": top({"png": S, "width": I, "height": I, "time": S}),
    "worldmap": top({"png": S, "width": I, "height": I, "dstNow": B, "moduleCalls": I, "nightPercent": N}),
    "report": top({"report": S, "pdf": S, "png": S, "pages": I}, required=["report", "pages"]),
})
syncOutcome = obj({"name": S, "ok": B, "error": S, "downloaded": I, "uploaded": I, "deletedHere": I,
                   "deletedOnServer": I, "conflicts": arr(S)})
cmds.update({
    "caldav-add": top({"account": S, "added": arr(S), "synced": arr(syncOutcome),
                       "calendars": arr(obj({"displayName": S, "colour": S, "address": S, "on": B}))}),
    "caldav-remove": top({"removed": S, "calendars": arr(S)}),
    "sync": top({"synced": arr(syncOutcome)}),
})
dateOrMoment = {"anyOf": [M, D]}
cmds.update({
    "appointment-add": top({"uid": S, "calendar": S}),
    "appointment": {"anyOf": [top({"uid": S, "calendar": S, "newUid": S}, required=["uid", "calendar"]),
                              top({"deleted": S, "calendar": S})]},
    "appointments": top({"appointments": arr(obj({"start": dateOrMoment, "end": null(dateOrMoment), "date": D,
                                                  "allDay": B, "title": S, "calendar": S, "uid": S,
                                                  "occurrence": null(D)}))}),
    "appointment-delete": top({"deleted": S}),
    "appointment-import": top({"imported": I, "notes": arr(S)}),
})
refreshed = top({"refreshed": arr(obj({"name": S, "ok": B, "changed": B, "events": I, "error": S}))})
cmds["calendars"] = {"anyOf": [top({"calendars": arr(calendar)}), refreshed,
                               top({"removed": S}), top({"name": S, "on": B}), top({"name": S, "reminders": B}),
                               top({"synced": arr(syncOutcome)}),
                               top({"name": S, "folder": S})]}
diary = top({"days": arr(diaryDay)})
cmds["diary"] = diary

for name, schema in cmds.items():
    defs[name] = schema

doc = {"$schema": "https://json-schema.org/draft/2020-12/schema",
       "$id": "https://orvane.example/cli-json.schema.json",
       "title": "orvane-cli --json output",
       "description": "One definition per command under $defs, named after the command. See cli-json.md.",
       "$defs": defs}
json.dump(doc, open(sys.argv[1], "w"), indent=1, sort_keys=False)
open(sys.argv[1], "a").write("\n")
