#!/usr/bin/env python3
"""Writes the six factory event schemes and their factory copies.

    make_event_schemes.py [--check] HOME_DIR

HOME_DIR is the factory program folder (data/home). Written:
    Data/Scheme301.TXT ... Scheme306.TXT      the six schemes
    Backups/Data/Scheme300.TXT                a copy of scheme 1
    Backups/Data/Scheme301.TXT ... 306.TXT    copies of the six schemes
    Backups/Data/Scheme307.TXT ... 309.TXT    empty schemes
all in the "3.00" event file format (CR LF, UTF-8), records in name order.

--check compares, for 2026-2045, the public holidays of each country with
python3-workalendar 17 (Expat licence; a generator-only package) after
placing every record on its date the way the program does (fixed dates
moved off weekends by their rule, nth or last weekday of a month, Easter
offsets). What the record format cannot express is set aside in IGNORE_THEIRS
and IGNORE_OURS with the reason; anything else that differs is printed and
the exit status is 1.

The holidays were classified from workalendar's rules and the countries'
official calendars; the weekend rules ("0" don't adjust, "1" previous
Friday, "2" next Monday, "3" next Tuesday, "4" closest work day, "5" two
days later) were chosen by hand so that the set of days off is right in
every year. A holiday keeps its own day, and the day off that stands in for
it when it lands on a weekend is a record of its own with a substitute rule
("6"-"10": rules 1-5 applied only to a weekend date, the record falling on
the moved day alone, across the year's end too): "Christmas Day" and
"Christmas Day Holiday (UK)", "Independence Day (US)" and "Independence Day
Holiday (US)". Where two neighbouring holidays are moved together
(Christmas and Boxing Day on a weekend) both substitutes move two days
later (rule 10), which gives the right two days.
"""
import datetime as dt
import sys
from pathlib import Path

# Categories (index into the program's category table).
ANNIVERSARY, ASTRONOMY, FIXED_EVENT, PUBLIC_HOLIDAY, RELIGIOUS = 0, 1, 11, 14, 15
DATE = 7
MON, TUE, WED, THU, FRI, SAT, SUN = range(7)
LAST = 0
JAN, FEB, MAR, APR, MAY, JUN, JUL, AUG, SEP, OCT, NOV, DEC = range(1, 13)


class Record:
    def __init__(self, name, day, weekday, month, rule=0, category=PUBLIC_HOLIDAY, active=True, calculated=False,
                 check=()):
        self.name, self.day, self.weekday, self.month = name, day, weekday, month
        self.rule, self.category, self.active, self.calculated = rule, category, active, calculated
        self.check = set(check)  # countries whose public holiday this record is

    def fields(self):
        return [self.name, str(self.day), str(self.weekday), str(self.month - 1), str(self.rule), "0",
                "True" if self.active else "False", "True" if self.calculated else "False",
                str(self.category), "False", "2002"]


def fixed(name, day, month, rule=0, category=PUBLIC_HOLIDAY, active=True, check=()):
    return Record(name, day, 7, month, rule, category, active, False, check)


def nth(name, ordinal, weekday, month, category=PUBLIC_HOLIDAY, active=True, check=()):
    return Record(name, ordinal, weekday, month, 0, category, active, False, check)


def substitute(name, day, month, rule, check=()):
    """The day off standing in for a weekend date: weekend rule `rule` (1-5)
    in its substitute form."""
    return Record(name, day, 7, month, rule + 5, PUBLIC_HOLIDAY, True, False, check)


def calc(name, code, category=RELIGIOUS, active=True, check=()):
    return Record(name, code, 7, 1, 0, category, active, True, check)


def seasons():
    return [calc(n, c, ASTRONOMY) for n, c in
            [("Spring Begins", 47), ("Summer Begins", 48), ("Autumn Begins", 49), ("Winter Begins", 50)]]


def church_year(active_codes):
    """The Easter feasts and Advent; codes not in active_codes are stored switched off."""
    feasts = [("Shrove Tuesday", 33), ("Ash Wednesday", 34), ("Palm Sunday", 36), ("Maundy Thursday", 37),
              ("Good Friday", 38), ("Easter Saturday", 39), ("Easter Sunday", 40), ("Ascension Day", 42),
              ("Whit Sunday", 43), ("Whit Monday", 44), ("Trinity Sunday", 45), ("Corpus Christi", 46),
              ("Advent Sunday", 51)]
    return [calc(n, c, RELIGIOUS, c in active_codes) for n, c in feasts]


def great_britain():
    uk = ("GB",)
    r = church_year({33, 34, 36, 37, 38, 40, 42, 43, 45, 51}) + seasons()
    r += [
        calc("Mothering Sunday", 35, ANNIVERSARY),
        calc("Easter Monday", 41, PUBLIC_HOLIDAY, check=uk),
        fixed("New Year's Day", 1, JAN, 0, check=uk),
        substitute("New Year Holiday (UK)", 1, JAN, 2, check=uk),
        # Scotland's 2 January moves with New Year's Day.
        fixed("New Year Holiday (Sco)", 2, JAN, 5),
        fixed("Burns Night (Sco)", 25, JAN, 0, FIXED_EVENT),
        fixed("Valentine's Day", 14, FEB, 0, DATE),
        fixed("St David's Day (Wal)", 1, MAR, 0, FIXED_EVENT),
        fixed("St Patrick's Day (NI)", 17, MAR, 2),
        nth("BST Begins", LAST, SUN, MAR, ASTRONOMY),
        fixed("St George's Day (Eng)", 23, APR, 0, FIXED_EVENT),
        nth("May Day Bank Holiday (Eng)", 1, MON, MAY, check=uk),
        nth("Spring Bank Holiday (UK)", LAST, MON, MAY, check=uk),
        nth("Father's Day (UK)", 3, SUN, JUN, ANNIVERSARY),
        fixed("Orangeman's Day (NI)", 12, JUL, 2),
        nth("August Holiday (Sco)", 1, MON, AUG),
        nth("August Bank Holiday (Eng)", LAST, MON, AUG, check=uk),
        nth("BST Ends", LAST, SUN, OCT, ASTRONOMY),
        fixed("Halloween", 31, OCT, 0, FIXED_EVENT),
        fixed("Guy Fawkes Night", 5, NOV, 0, FIXED_EVENT),
        fixed("Remembrance Day (UK)", 11, NOV, 0, RELIGIOUS),
        nth("Remembrance Sunday (UK)", 2, SUN, NOV, RELIGIOUS),
        fixed("St Andrew's Day (Sco)", 30, NOV, 2),
        fixed("Christmas Eve", 24, DEC, 0, RELIGIOUS),
        fixed("Christmas Day", 25, DEC, 0, RELIGIOUS),
        # Christmas and Boxing Day on a weekend: each day off is two days
        # later, so the Monday and Tuesday keep the holidays' order.
        substitute("Christmas Day Holiday (UK)", 25, DEC, 5, check=uk),
        fixed("Boxing Day (UK)", 26, DEC, 0, check=uk),
        substitute("Boxing Day Holiday (UK)", 26, DEC, 5, check=uk),
        fixed("New Year's Eve", 31, DEC, 0, FIXED_EVENT),
    ]
    # Easter Sunday is among workalendar's days for the United Kingdom.
    for x in r:
        if x.name in ("Easter Sunday", "Good Friday", "Christmas Day"):
            x.check = set(uk)
    return r


def usa():
    us = ("US",)
    r = church_year({34, 36, 38, 40, 51}) + seasons()
    r += [
        fixed("New Year's Day", 1, JAN, 0, check=us),
        # A Saturday 1 January's day off is Friday 31 December.
        substitute("New Year's Day Holiday (US)", 1, JAN, 4, check=us),
        nth("Martin Luther King Day (US)", 3, MON, JAN, check=us),
        fixed("Groundhog Day", 2, FEB, 0, FIXED_EVENT),
        fixed("Valentine's Day", 14, FEB, 0, DATE),
        nth("Presidents' Day (US)", 3, MON, FEB, check=us),
        nth("US DST Begins (02:00, US)", 2, SUN, MAR),
        fixed("St Patrick's Day", 17, MAR, 0, FIXED_EVENT),
        nth("Mother's Day (US)", 2, SUN, MAY, ANNIVERSARY),
        nth("Memorial Day (US)", LAST, MON, MAY, check=us),
        fixed("Flag Day (US)", 14, JUN, 0),
        nth("Father's Day (US)", 3, SUN, JUN, ANNIVERSARY),
        fixed("Juneteenth (US)", 19, JUN, 0, check=us),
        substitute("Juneteenth Holiday (US)", 19, JUN, 4, check=us),
        fixed("Independence Day (US)", 4, JUL, 0, check=us),
        substitute("Independence Day Holiday (US)", 4, JUL, 4, check=us),
        nth("Labor Day (US)", 1, MON, SEP, check=us),
        nth("Columbus Day (US)", 2, MON, OCT, check=us),
        fixed("Halloween", 31, OCT, 0, FIXED_EVENT),
        nth("US DST Ends (02:00, US)", 1, SUN, NOV),
        fixed("Veterans Day", 11, NOV, 0, check=us),
        substitute("Veterans Day Holiday (US)", 11, NOV, 4, check=us),
        nth("Thanksgiving (US)", 4, THU, NOV, check=us),
        fixed("Christmas Eve", 24, DEC, 0, RELIGIOUS),
        fixed("Christmas Day", 25, DEC, 0, RELIGIOUS, check=us),
        substitute("Christmas Day Holiday (US)", 25, DEC, 4, check=us),
        fixed("New Year's Eve", 31, DEC, 0, FIXED_EVENT),
    ]
    return r


def australasia():
    au, nz, both = ("AU",), ("NZ",), ("AU", "NZ")
    r = church_year({34, 36, 38, 39, 40, 51}) + seasons()
    for x in r:
        if x.name == "Good Friday":
            x.check = set(both)
    r += [
        calc("Easter Monday", 41, PUBLIC_HOLIDAY, check=both),
        fixed("New Year's Day", 1, JAN, 0, check=both),
        substitute("New Year Holiday (Aus)", 1, JAN, 2, check=au),
        # New Year's Day and the day after move together in New Zealand.
        substitute("New Year Holiday (NZ)", 1, JAN, 5, check=nz),
        fixed("Day after New Year's Day (NZ)", 2, JAN, 0, check=nz),
        substitute("Day after New Year Holiday (NZ)", 2, JAN, 5, check=nz),
        fixed("Australia Day (Aus)", 26, JAN, 0, check=au),
        substitute("Australia Day Holiday (Aus)", 26, JAN, 2, check=au),
        fixed("Waitangi Day (NZ)", 6, FEB, 0, check=nz),
        substitute("Waitangi Day Holiday (NZ)", 6, FEB, 2, check=nz),
        fixed("Valentine's Day", 14, FEB, 0, DATE),
        nth("Daylight Saving Ends (Aus)", 1, SUN, APR, ASTRONOMY),
        nth("Daylight Saving Ends (NZ)", 1, SUN, APR, ASTRONOMY),
        fixed("ANZAC Day (Aus)", 25, APR, 0, check=au),
        fixed("ANZAC Day (NZ)", 25, APR, 0, check=nz),
        substitute("ANZAC Day Holiday (NZ)", 25, APR, 2, check=nz),
        nth("Mother's Day", 2, SUN, MAY, ANNIVERSARY),
        nth("King's Birthday (NZ)", 1, MON, JUN, check=nz),
        nth("King's Birthday (Aus)", 2, MON, JUN),
        # The Friday the law fixes for each year from 2022 (calculation code 54).
        calc("Matariki (NZ)", 54, PUBLIC_HOLIDAY, check=nz),
        nth("Father's Day", 1, SUN, SEP, ANNIVERSARY),
        nth("Daylight Saving Begins (NZ)", LAST, SUN, SEP, ASTRONOMY),
        nth("Daylight Saving Begins (Aus)", 1, SUN, OCT, ASTRONOMY),
        nth("Labour Day (NZ)", 4, MON, OCT, check=nz),
        nth("Melbourne Cup Day (Vic)", 1, TUE, NOV, FIXED_EVENT),
        fixed("Remembrance Day", 11, NOV, 0, RELIGIOUS),
        fixed("Christmas Eve", 24, DEC, 0, RELIGIOUS),
        fixed("Christmas Day", 25, DEC, 0, RELIGIOUS, check=both),
        substitute("Christmas Day Holiday", 25, DEC, 5, check=both),
        fixed("Boxing Day", 26, DEC, 0, check=both),
        substitute("Boxing Day Holiday", 26, DEC, 5, check=both),
        fixed("New Year's Eve", 31, DEC, 0, FIXED_EVENT),
    ]
    return r


def europe():
    de, fr, it, es, ie = "DE", "FR", "IT", "ES", "IE"
    r = church_year({33, 34, 36, 37, 38, 40, 42, 43, 44, 46, 51}) + seasons()
    checks = {"Good Friday": (de, es), "Ascension Day": (de, fr), "Whit Monday": (de, fr)}
    for x in r:
        x.check = set(checks.get(x.name, ()))
    r += [
        calc("Easter Monday", 41, PUBLIC_HOLIDAY, check=(de, fr, it, ie)),
        fixed("New Year's Day", 1, JAN, 0, check=(de, fr, it, es, ie)),
        substitute("New Year Holiday (Eire)", 1, JAN, 2, check=(ie,)),
        # The first Monday of February, or 1 February when that is a Friday.
        calc("St Brigid's Day (Eire)", 53, PUBLIC_HOLIDAY),
        fixed("Epiphany", 6, JAN, 0, RELIGIOUS, check=(it, es)),
        fixed("Valentine's Day", 14, FEB, 0, DATE),
        fixed("St Patrick's Day (Eire)", 17, MAR, 0, check=(ie,)),
        substitute("St Patrick's Day Holiday (Eire)", 17, MAR, 2, check=(ie,)),
        nth("Summer Time Begins (EU)", LAST, SUN, MAR, ASTRONOMY),
        fixed("Liberation Day (It)", 25, APR, 0, check=(it,)),
        fixed("Labour Day", 1, MAY, 0, check=(de, fr, it, es)),
        nth("May Holiday (Eire)", 1, MON, MAY, check=(ie,)),
        fixed("Victory in Europe Day (Fr)", 8, MAY, 0, check=(fr,)),
        fixed("Europe Day", 9, MAY, 0, FIXED_EVENT),
        fixed("Republic Day (It)", 2, JUN, 0, check=(it,)),
        nth("June Holiday (Eire)", 1, MON, JUN, check=(ie,)),
        fixed("Bastille Day (Fr)", 14, JUL, 0, check=(fr,)),
        nth("August Holiday (Eire)", 1, MON, AUG, check=(ie,)),
        fixed("The Assumption", 15, AUG, 0, RELIGIOUS, check=(fr, it, es)),
        fixed("Day of German Unity (De)", 3, OCT, 0, check=(de,)),
        fixed("Hispanic Day (Es)", 12, OCT, 0, check=(es,)),
        nth("October Holiday (Eire)", LAST, MON, OCT, check=(ie,)),
        nth("Summer Time Ends (EU)", LAST, SUN, OCT, ASTRONOMY),
        fixed("All Saints Day", 1, NOV, 0, RELIGIOUS, check=(fr, it, es)),
        fixed("All Souls Day", 2, NOV, 0, RELIGIOUS),
        fixed("Armistice Day (Fr)", 11, NOV, 0, check=(fr,)),
        fixed("Constitution Day (Es)", 6, DEC, 0, check=(es,)),
        fixed("The Immaculate Conception", 8, DEC, 0, RELIGIOUS, check=(it, es)),
        fixed("Christmas Eve", 24, DEC, 0, RELIGIOUS),
        fixed("Christmas Day", 25, DEC, 0, RELIGIOUS, check=(de, fr, it, es, ie)),
        substitute("Christmas Day Holiday (Eire)", 25, DEC, 5, check=(ie,)),
        fixed("St Stephen's Day", 26, DEC, 0, RELIGIOUS, check=(de, it, ie)),
        substitute("St Stephen's Day Holiday (Eire)", 26, DEC, 5, check=(ie,)),
        fixed("New Year's Eve", 31, DEC, 0, FIXED_EVENT),
    ]
    return r


def canada():
    ca = ("ON",)
    r = church_year({34, 36, 38, 40, 51}) + seasons()
    for x in r:
        if x.name == "Good Friday":
            x.check = set(ca)
    r += [
        calc("Easter Monday", 41, PUBLIC_HOLIDAY, active=False),
        fixed("New Year's Day", 1, JAN, 0, check=ca),
        substitute("New Year Holiday (Can)", 1, JAN, 2, check=ca),
        nth("Family Day (Ont)", 3, MON, FEB, check=ca),
        fixed("Valentine's Day", 14, FEB, 0, DATE),
        nth("Commonwealth Day (Can)", 2, MON, MAR),
        nth("DST Begins (Can)", 2, SUN, MAR, ASTRONOMY),
        fixed("St Patrick's Day", 17, MAR, 0, FIXED_EVENT),
        nth("Mother's Day", 2, SUN, MAY, ANNIVERSARY),
        # The Monday before 25 May, a calculated date of its own.
        calc("Victoria Day (Can)", 52, PUBLIC_HOLIDAY, check=ca),
        nth("Father's Day", 3, SUN, JUN, ANNIVERSARY),
        fixed("St-Jean-Baptiste Day (Qc)", 24, JUN, 0),
        fixed("Canada Day (Can)", 1, JUL, 0, check=ca),
        substitute("Canada Day Holiday (Can)", 1, JUL, 2, check=ca),
        nth("Civic Holiday (Ont)", 1, MON, AUG, check=ca),
        nth("Labour Day (Can)", 1, MON, SEP, check=ca),
        fixed("Truth and Reconciliation Day (Can)", 30, SEP, 2),
        nth("Thanksgiving (Can)", 2, MON, OCT, check=ca),
        fixed("Halloween", 31, OCT, 0, FIXED_EVENT),
        nth("DST Ends (Can)", 1, SUN, NOV, ASTRONOMY),
        fixed("Remebrance Day (Can)", 11, NOV, 0, RELIGIOUS),
        fixed("Christmas Eve", 24, DEC, 0, RELIGIOUS),
        fixed("Christmas Day", 25, DEC, 0, RELIGIOUS, check=ca),
        substitute("Christmas Day Holiday (Can)", 25, DEC, 5, check=ca),
        fixed("Boxing Day (Can)", 26, DEC, 0, check=ca),
        substitute("Boxing Day Holiday (Can)", 26, DEC, 5, check=ca),
        fixed("New Year's Eve", 31, DEC, 0, FIXED_EVENT),
    ]
    return r


def world():
    r = church_year({34, 36, 38, 40, 42, 43, 51}) + seasons()
    r += [
        calc("Easter Monday", 41, PUBLIC_HOLIDAY),
        fixed("New Year's Day", 1, JAN, 0),
        fixed("Epiphany", 6, JAN, 0, RELIGIOUS),
        fixed("Australia Day (Aus)", 26, JAN, 0),
        fixed("Waitangi Day (NZ)", 6, FEB, 0),
        fixed("Valentine's Day", 14, FEB, 0, DATE),
        fixed("International Women's Day", 8, MAR, 0, FIXED_EVENT),
        fixed("St Patrick's Day", 17, MAR, 0, FIXED_EVENT),
        fixed("April Fools' Day", 1, APR, 0, FIXED_EVENT),
        fixed("World Health Day", 7, APR, 0, FIXED_EVENT),
        fixed("Earth Day", 22, APR, 0, FIXED_EVENT),
        fixed("ANZAC Day", 25, APR, 0),
        fixed("International Workers' Day", 1, MAY, 0),
        fixed("Europe Day", 9, MAY, 0, FIXED_EVENT),
        nth("Mother's Day (US)", 2, SUN, MAY, ANNIVERSARY),
        fixed("World Environment Day", 5, JUN, 0, FIXED_EVENT),
        nth("Father's Day (US)", 3, SUN, JUN, ANNIVERSARY),
        fixed("Canada Day (Can)", 1, JUL, 0),
        fixed("Independence Day (US)", 4, JUL, 0),
        fixed("Bastille Day (Fr)", 14, JUL, 0),
        fixed("International Day of Peace", 21, SEP, 0, FIXED_EVENT),
        fixed("Day of German Unity (De)", 3, OCT, 0),
        fixed("United Nations Day", 24, OCT, 0, FIXED_EVENT),
        fixed("Halloween", 31, OCT, 0, FIXED_EVENT),
        fixed("All Saints Day", 1, NOV, 0, RELIGIOUS),
        fixed("Remembrance Day", 11, NOV, 0, RELIGIOUS),
        nth("Thanksgiving (US)", 4, THU, NOV),
        fixed("Human Rights Day", 10, DEC, 0, FIXED_EVENT),
        fixed("Christmas Eve", 24, DEC, 0, RELIGIOUS),
        fixed("Christmas Day", 25, DEC, 0, RELIGIOUS),
        fixed("Boxing Day", 26, DEC, 0),
        fixed("New Year's Eve", 31, DEC, 0, FIXED_EVENT),
    ]
    return r


SCHEMES = [("Great Britain", great_britain), ("U.S.A.", usa), ("Australasia", australasia), ("Europe", europe),
           ("Canada", canada), ("World", world)]

# What workalendar lists that no record of the format can give, by country.
IGNORE_THEIRS = {
    # ANZAC Day is not moved off a weekend in most states.
    "AU": lambda d, name, year: name == "Anzac Day" and d.day != 25,
}
# Days of ours that workalendar cannot confirm, by country.
IGNORE_OURS = {
    # ANZAC Day on its day (see above).
    "AU": lambda d: (d.month, d.day) == (4, 25),
}
# Holidays newer than workalendar 17, added by hand from the official
# calendars (not checked): Juneteenth (US, 2021), St Brigid's Day (Ireland,
# 2023; the first Monday of February, or 1 February when that is a Friday:
# calculation code 53), Matariki (New Zealand, 2022; the dates of the Te
# Kahui o Matariki Public Holiday Act 2022: calculation code 54).

def easter(year):
    """Gregorian Easter Sunday (anonymous computus)."""
    a, b, c = year % 19, year // 100, year % 100
    d, e = b // 4, b % 4
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = c // 4, c % 4
    l_ = (32 + 2 * e + 2 * i - h - k) % 7
    m = (a + 11 * h + 22 * l_) // 451
    month = (h + l_ - 7 * m + 114) // 31
    day = (h + l_ - 7 * m + 114) % 31 + 1
    return dt.date(year, month, day)


EASTER_OFFSETS = {33: -47, 34: -46, 35: -21, 36: -7, 37: -3, 38: -2, 39: -1, 40: 0, 41: 1, 42: 39, 43: 49,
                  44: 50, 45: 56, 46: 60}
WEEKEND_SHIFT = {1: (-1, -2), 2: (2, 1), 3: (3, 2), 4: (-1, 1), 5: (2, 2)}
MATARIKI = {2022: (6, 24), 2023: (7, 14), 2024: (6, 28), 2025: (6, 20), 2026: (7, 10), 2027: (6, 25),
            2028: (7, 14), 2029: (7, 6), 2030: (6, 21), 2031: (7, 11), 2032: (7, 2), 2033: (6, 24),
            2034: (7, 7), 2035: (6, 29), 2036: (7, 18), 2037: (7, 10), 2038: (6, 25), 2039: (7, 15),
            2040: (7, 6), 2041: (7, 19), 2042: (7, 11), 2043: (7, 3), 2044: (6, 24), 2045: (7, 7),
            2046: (6, 29), 2047: (7, 19), 2048: (7, 3), 2049: (6, 25), 2050: (7, 15), 2051: (6, 30),
            2052: (6, 21)}


def occurrence(rec, year):
    """The record's date in the year, as the program places it; None for
    seasons and for a substitute or Matariki without a date that year."""
    if rec.calculated:
        if rec.day in EASTER_OFFSETS:
            return easter(year) + dt.timedelta(days=EASTER_OFFSETS[rec.day])
        if rec.day == 51:
            christmas = dt.date(year, 12, 25)
            return christmas - dt.timedelta(days=christmas.weekday() + 1 + 21)
        if rec.day == 52:
            may24 = dt.date(year, 5, 24)
            return may24 - dt.timedelta(days=may24.weekday())
        if rec.day == 53:
            feb1 = dt.date(year, 2, 1)
            return feb1 if feb1.weekday() == FRI else feb1 + dt.timedelta(days=(7 - feb1.weekday()) % 7)
        if rec.day == 54 and year in MATARIKI:
            return dt.date(year, *MATARIKI[year])
        return None
    if rec.weekday <= 6:
        days = [dt.date(year, rec.month, d) for d in range(1, 32)
                if d <= _month_length(year, rec.month) and dt.date(year, rec.month, d).weekday() == rec.weekday]
        return days[rec.day - 1] if 1 <= rec.day <= 4 else days[-1]
    if rec.rule > 5:
        # A substitute: the moved day of a weekend date of this year or a neighbour's.
        for y in (year - 1, year, year + 1):
            date = dt.date(y, rec.month, min(rec.day, _month_length(y, rec.month)))
            if date.weekday() >= SAT:
                moved = date + dt.timedelta(days=WEEKEND_SHIFT[rec.rule - 5][date.weekday() - SAT])
                if moved.year == year:
                    return moved
        return None
    day = min(rec.day, _month_length(year, rec.month))
    date = dt.date(year, rec.month, day)
    if date.weekday() >= SAT and rec.rule in WEEKEND_SHIFT:
        date += dt.timedelta(days=WEEKEND_SHIFT[rec.rule][date.weekday() - SAT])
        date = min(max(date, dt.date(year, 1, 1)), dt.date(year, 12, 31))
    return date


def _month_length(year, month):
    return ((dt.date(year + month // 12, month % 12 + 1, 1)) - dt.timedelta(days=1)).day


SHIFT_SUFFIXES = (" (Observed)", " (Shift)", " Shift", " shift", " substitute")


def base_name(name):
    for suffix in SHIFT_SUFFIXES:
        if name.endswith(suffix):
            base = name[: -len(suffix)]
            return {"Christmas": "Christmas Day", "Saint Patrick": "Saint Patrick's Day", "New Year": "New year", "New Year's Day": "New year",
                    "New Years Day": "New year"}.get(base, base), True
    return name, False


def workalendar_days(country, year):
    """The days off of a country's year: a holiday moved off a weekend counts on its new day only."""
    from workalendar.america import Ontario
    from workalendar.europe import France, Germany, Ireland, Italy, Spain, UnitedKingdom
    from workalendar.oceania import Australia, NewZealand
    from workalendar.usa import UnitedStates
    cal = {"GB": UnitedKingdom, "US": UnitedStates, "AU": Australia, "NZ": NewZealand, "ON": Ontario,
           "DE": Germany, "FR": France, "IT": Italy, "ES": Spain, "IE": Ireland}[country]()
    days = cal.holidays(year)
    moved = {base for base, shifted in (base_name(n) for _, n in days) if shifted}
    return [(d, n) for d, n in days if not (n in moved and d.weekday() >= SAT)]


def check(schemes):
    problems = 0
    for scheme_name, records in schemes:
        for country in sorted({c for r in records for c in r.check}):
            ignore_theirs = IGNORE_THEIRS.get(country, lambda d, n, y: False)
            ignore_ours = IGNORE_OURS.get(country, lambda d: False)
            for year in range(2026, 2046):
                ours = {occurrence(r, year) for r in records if country in r.check} - {None}
                theirs = workalendar_days(country, year)
                theirs_days = {d for d, n in theirs if not ignore_theirs(d, n, year)}
                missing = sorted(theirs_days - ours)
                extra = sorted(d for d in ours - {d for d, _ in theirs} if not ignore_ours(d))
                if missing or extra:
                    problems += 1
                    print(f"{scheme_name} {country} {year}: missing {missing} extra {extra}")
    print(f"checked: {problems} differences", file=sys.stderr)
    return problems


def file_lines(records):
    records = sorted(records, key=lambda r: r.name)
    lines = ["3.00", str(len(records)), ""]
    for r in records:
        lines += r.fields() + [""]
    return lines


def write(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes("".join(line + "\r\n" for line in lines).encode("utf-8"))


def main():
    args = sys.argv[1:]
    do_check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 1:
        sys.exit(__doc__)
    home = Path(args[0])
    schemes = [(name, make()) for name, make in SCHEMES]
    for name, records in schemes:
        active = sum(r.active for r in records)
        assert active <= 50, f"{name}: {active} active records"
        assert len({r.name for r in records}) == len(records), f"{name}: a name twice"
    for n, (name, records) in enumerate(schemes, start=1):
        lines = file_lines(records)
        write(home / "Data" / f"Scheme3{n:02d}.TXT", lines)
        write(home / "Backups" / "Data" / f"Scheme3{n:02d}.TXT", lines)
        if n == 1:
            write(home / "Backups" / "Data" / "Scheme300.TXT", lines)
        holidays = sum(r.category == PUBLIC_HOLIDAY for r in records)
        print(f"Scheme3{n:02d} {name}: {len(records)} records, {sum(r.active for r in records)} active, "
              f"{holidays} public holidays", file=sys.stderr)
    for n in range(7, 10):
        write(home / "Backups" / "Data" / f"Scheme3{n:02d}.TXT", ["3.00", "0", ""])
    if do_check and check(schemes):
        sys.exit(1)


if __name__ == "__main__":
    main()
