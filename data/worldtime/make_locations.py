#!/usr/bin/python3
"""Writes the location files of the factory program folder:

  Data/TimeZones.TXT           one line per standard offset, from tzdata
  Data/<region>.TXT            the most populous cities of nine regions, from
                               the GeoNames city list shipped in libgeonames0
  Data/User Defined.TXT        eight sample user-defined places
  Data/Memorised Locations.TXT the eight world-clock places (home: London)
  Data/Zones.TXT               the zone identifier of every place above, one
                               line each: region file, city, country and zone,
                               separated by tabs

Run with Debian's /usr/bin/python3 after
  apt-get install libgeonames0 libglib2.0-bin python3-gi gir1.2-glib-2.0 tzdata
  data/worldtime/make_locations.py [OUTPUT_HOME]   (default: data/home)

Every zone is named as the zone database names it now: a name that is a
link there (Europe/Kiev, which some time-zone readers do not list) is
replaced by the zone it links to, and the few places whose zone in the city
list predates a zone of their own (PLACE_ZONES) are given that zone.

Daylight-saving rules are derived from the zone database: every change of
offset between 2026 and 2030 is dated in local standard time and described
as an nth or last weekday of its month; a zone gets a rule when one pair of
such descriptions holds in every one of the five years.
"""

import collections
import datetime
import os
import subprocess
import sys
import zoneinfo

from gi.repository import GLib

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "home")
CITIES_PER_REGION = 50
YEARS = range(2026, 2031)
LIB = "/usr/lib/x86_64-linux-gnu/libgeonames.so.0"

REGIONS = [
    ("UK.TXT", {"GB"}),
    ("Europe.TXT", set("AD AL AT AX BA BE BG BY CH CY CZ DE DK EE ES FI FO FR GG GI GR HR HU IE IM IS IT JE "
                       "LI LT LU LV MC MD ME MK MT NL NO PL PT RO RS RU SE SI SJ SK SM UA VA XK".split())),
    ("North America.TXT", set("US CA MX GL PM BM BZ CR GT HN NI PA SV".split())),
    ("South America.TXT", set("AR BO BR CL CO EC GF GY PE PY SR UY VE FK".split())),
    ("Africa.TXT", set("AO BF BI BJ BW CD CF CG CI CM CV DJ DZ EG EH ER ET GA GH GM GN GQ GW KE KM LR LS LY "
                       "MA MG ML MR MU MW MZ NA NE NG RE RW SC SD SH SL SN SO SS ST SZ TD TF TG TN TZ UG YT "
                       "ZA ZM ZW".split())),
    ("Middle East.TXT", set("AE BH IL IQ IR JO KW LB OM PS QA SA SY TR YE".split())),
    ("Asia.TXT", set("AF AM AZ BD BN BT CN GE HK ID IN JP KG KH KP KR KZ LA LK MM MN MO MV MY NP PH PK SG "
                     "TH TJ TL TM TW UZ VN".split())),
    ("Australasia.TXT", set("AS AU CK FJ FM GU KI MH MP NC NR NU NZ PF PG PW SB TO TV VU WF WS".split())),
    ("Caribbean.TXT", set("AG AI AW BB BQ BS CU CW DM DO GD GP HT JM KN KY LC MQ MS PR SX TC TT VC VG "
                          "VI".split())),
]

# Country names the location fields show in at most 15 characters.
SHORT_COUNTRY = {
    "Antigua and Barbuda": "Antigua", "Bosnia and Herzegovina": "Bosnia-Herzeg.",
    "Caribbean Netherlands": "Carib. Neth.", "Central African Republic": "C. African Rep.",
    "Dominican Republic": "Dominican Rep.", "Equatorial Guinea": "Eq. Guinea",
    "French Polynesia": "Fr. Polynesia", "French Southern Territories": "Fr. S. Terr.",
    "Hashemite Kingdom of Jordan": "Jordan", "Marshall Islands": "Marshall Is.",
    "Northern Mariana Islands": "N. Mariana Is.", "Papua New Guinea": "Papua N. Guinea",
    "Principality of Monaco": "Monaco", "Republic of Korea": "South Korea",
    "Republic of Lithuania": "Lithuania", "Republic of Moldova": "Moldova",
    "Saint Pierre and Miquelon": "St Pierre", "St Kitts and Nevis": "St Kitts-Nevis",
    "St Vincent and Grenadines": "St Vincent", "Svalbard and Jan Mayen": "Svalbard",
    "São Tomé and Príncipe": "São Tomé", "Trinidad and Tobago": "Trinidad",
    "U.S. Virgin Islands": "US Virgin Is.", "United Arab Emirates": "UAE",
    "United States of America": "USA", "Wallis and Futuna": "Wallis-Futuna",
    "Hong Kong S.A.R": "Hong Kong", "Northern Ireland": "N. Ireland",
}


# Places whose zone in the city list is older than the zone database's zone
# for them: Ciudad Juarez kept Mountain time in 2022, when the rest of
# Chihuahua's border (America/Ojinaga) moved to Central time.
PLACE_ZONES = {
    ("MX", "Ciudad Ju\u00e1rez"): "America/Ciudad_Juarez",
}


def zone_links():
    """alias -> target of the zone database's "L target alias" lines."""
    links = {}
    with open("/usr/share/zoneinfo/tzdata.zi", encoding="utf-8") as f:
        for line in f:
            if line.startswith("L "):
                _, target, alias = line.split()
                links[alias] = target
    return links


LINKS = zone_links()


def current_zone(zone):
    """The zone a name stands for, following the database's links."""
    for _ in range(8):
        if zone not in LINKS:
            break
        zone = LINKS[zone]
    return zone


def load_cities():
    raw = subprocess.run(["gresource", "extract", LIB, "/com/lomiri/geonames/cities.compiled"],
                         check=True, capture_output=True).stdout
    variant = GLib.Variant.new_from_bytes(GLib.VariantType.new("a(sssssssudd)"), GLib.Bytes.new(raw), False)
    cities = []
    for gid, name, _a1code, a1name, iso, country, zone, population, lat, lon in variant.unpack():
        zone = PLACE_ZONES.get((iso, name), current_zone(zone))
        cities.append(dict(name=name, admin1=a1name, iso=iso, country=country, zone=zone,
                           population=population, lat=lat, lon=lon))
    return cities


def standard_offset(zone):
    tz = zoneinfo.ZoneInfo(zone)
    offsets = [datetime.datetime(2026, m, 15, 12, tzinfo=tz).utcoffset() for m in (1, 7)]
    return min(offsets).total_seconds() / 3600.0


def offset_text(hours):
    sign = "-" if hours < 0 else "+"
    h = abs(hours)
    return "%s%02d.%02d" % (sign, int(h), round((h - int(h)) * 100))


def utc_text(hours):
    sign = "-" if hours < 0 else "+"
    h = abs(hours)
    return "UTC%s%02d:%02d" % (sign, int(h), round((h - int(h)) * 60))


def describe(date):
    """The nth/last weekday descriptions (day index, weekday 0 Monday, month) of a date."""
    w = date.weekday()
    out = set()
    nth = (date.day - 1) // 7 + 1
    if nth <= 4:
        out.add((nth, w, date.month))
    nxt = date + datetime.timedelta(days=7)
    if nxt.month != date.month:
        out.add((0, w, date.month))
    return out


def dst_rule(zone, std):
    """(start, end) descriptions valid in every year, or None."""
    tz = zoneinfo.ZoneInfo(zone)
    starts, ends = [], []
    for year in YEARS:
        s, e = set(), set()
        day = datetime.datetime(year, 1, 1, tzinfo=datetime.timezone.utc)
        prev = day.astimezone(tz).utcoffset()
        found_s = found_e = None
        for _ in range(366 if year % 4 == 0 else 365):
            nxt = day + datetime.timedelta(days=1)
            off = nxt.astimezone(tz).utcoffset()
            if off != prev:
                # Find the hour of the change, and date it in local standard time.
                t = day
                while (t + datetime.timedelta(hours=1)).astimezone(tz).utcoffset() == prev:
                    t += datetime.timedelta(hours=1)
                # The change's moment in local standard time, dated by the
                # nearest 02:00 (a change at 23:00 on Saturday belongs to Sunday).
                moment = t + datetime.timedelta(hours=1) + datetime.timedelta(hours=std)
                local = (moment + datetime.timedelta(hours=10)).date()
                if off > prev:
                    found_s = local
                else:
                    found_e = local
                prev = off
            day = nxt
        if not found_s or not found_e:
            return None
        starts.append(describe(found_s))
        ends.append(describe(found_e))
    # The description that holds in the most years; a rule needs one that
    # holds in at least four of the five (zones such as Jerusalem's, whose
    # rule is "the Friday before the last Sunday", get the nearest fit).
    def best(per_year):
        counts = collections.Counter(d for year in per_year for d in year)
        top = max(counts.values())
        options = [d for d, n in counts.items() if n == top]
        return sorted(options, key=lambda d: (d[0] != 0, d[0]))[0], top

    (s, ns), (e, ne) = best(starts), best(ends)
    if min(ns, ne) < len(YEARS) - 1:
        return None
    return s, e


def is_london_district(c):
    """The list has London itself; its boroughs and districts are not cities of their own."""
    if c["iso"] != "GB" or c["name"] == "London":
        return False
    return abs(c["lat"] - 51.507) < 0.25 and abs(c["lon"] + 0.128) < 0.4


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        for line in lines:
            f.write(line + "\r\n")


def record_lines(name, country, lat, lon, zone_index, rule, slot):
    lines = [name, country, "%.2f" % abs(lat), "S" if lat < 0 else "N", "%.2f" % abs(lon),
             "E" if lon > 0 else "W", str(zone_index)]
    if rule:
        (sd, sw, sm), (ed, ew, em) = rule
        lines += ["Yes", str(sd), str(sw), str(sm), str(ed), str(ew), str(em)]
    else:
        lines += ["No"] + ["0"] * 6
    lines.append(str(slot))
    return lines


def main():
    cities = load_cities()
    population_of_country = collections.Counter()
    for c in cities:
        population_of_country[c["country"]] += c["population"]

    # Time zones: one line per standard offset, with the most populous
    # countries that keep it.
    zone_std = {}
    iso_names = {}
    for line in open("/usr/share/zoneinfo/iso3166.tab", encoding="utf-8"):
        if not line.startswith("#"):
            code, name = line.rstrip("\n").split("\t")
            iso_names[code] = name
    countries_at = collections.defaultdict(set)
    for line in open("/usr/share/zoneinfo/zone.tab", encoding="utf-8"):
        if line.startswith("#"):
            continue
        code, _coords, zone = line.rstrip("\n").split("\t")[:3]
        std = standard_offset(zone)
        zone_std[zone] = std
        countries_at[std].add(code)
    for c in cities:
        if c["zone"] not in zone_std:
            zone_std[c["zone"]] = standard_offset(c["zone"])
    countries_at.setdefault(-12.0, set())
    geo_names = {c["iso"]: c["country"] for c in cities}
    by_code_pop = collections.Counter()
    for c in cities:
        by_code_pop[c["iso"]] += c["population"]
    zone_lines = []
    offsets = sorted(countries_at)
    for std in offsets:
        codes = sorted(countries_at[std], key=lambda k: -by_code_pop[k])
        names = [SHORT_COUNTRY.get(geo_names.get(k, iso_names.get(k, k)), geo_names.get(k, iso_names.get(k, k)))
                 for k in codes[:5]]
        if std == -12.0:
            names = ["Baker Island", "Howland Island"]
        zone_lines.append("(%s) %s %s" % (offset_text(std), utc_text(std), ", ".join(names)))
    zone_index = {std: i + 1 for i, std in enumerate(offsets)}
    write_lines(os.path.join(OUT, "Data", "TimeZones.TXT"), zone_lines)

    rules = {}

    def rule_of(zone):
        if zone not in rules:
            rules[zone] = dst_rule(zone, zone_std[zone])
        return rules[zone]

    def country_of(c):
        if c["iso"] == "GB":
            name = c["admin1"] or "United Kingdom"
            return SHORT_COUNTRY.get(name, name)
        return SHORT_COUNTRY.get(c["country"], c["country"])

    summary = []
    zone_of_place = []
    for file_name, codes in REGIONS:
        chosen, seen = [], set()
        for c in sorted((c for c in cities if c["iso"] in codes), key=lambda c: -c["population"]):
            if c["name"] in seen or is_london_district(c):
                continue
            seen.add(c["name"])
            chosen.append(c)
            if len(chosen) == CITIES_PER_REGION:
                break
        chosen.sort(key=lambda c: c["name"])
        lines = [str(len(chosen)), ""]
        with_rule = 0
        for c in chosen:
            rule = rule_of(c["zone"])
            with_rule += rule is not None
            lines += record_lines(c["name"], country_of(c), c["lat"], c["lon"],
                                  zone_index[zone_std[c["zone"]]], rule, 0)
            zone_of_place.append((file_name, c["name"], country_of(c), c["zone"]))
        write_lines(os.path.join(OUT, "Data", file_name), lines)
        summary.append("%-18s %3d cities, %3d with a rule" % (file_name, len(chosen), with_rule))

    def place(name, country, lat, lon, zone, slot):
        return record_lines(name, country, lat, lon, zone_index[zone_std.get(zone) or standard_offset(zone)],
                            rule_of(zone) if zone in zone_std else dst_rule(zone, standard_offset(zone)), slot)

    # The eight world-clock places; London (slot 8) is the home.
    memorised = [
        ("Cairo", "Egypt", 30.06, 31.25, "Africa/Cairo", 3),
        ("London", "England", 51.51, -0.13, "Europe/London", 8),
        ("Los Angeles", "USA", 34.05, -118.24, "America/Los_Angeles", 5),
        ("Moscow", "Russia", 55.75, 37.62, "Europe/Moscow", 2),
        ("New York City", "USA", 40.71, -74.01, "America/New_York", 7),
        ("Rio de Janeiro", "Brazil", -22.91, -43.18, "America/Sao_Paulo", 4),
        ("Sydney", "Australia", -33.87, 151.21, "Australia/Sydney", 1),
        ("Tokyo", "Japan", 35.69, 139.69, "Asia/Tokyo", 6),
    ]
    lines = [str(len(memorised)), ""]
    for m in memorised:
        lines += place(*m) + [""]
        zone_of_place.append(("Memorised Locations.TXT", m[0], m[1], m[4]))
    write_lines(os.path.join(OUT, "Data", "Memorised Locations.TXT"), lines)

    # Eight sample places of one's own, ages 1 (oldest) to 8.
    user = [
        ("Ben Nevis", "Scotland", 56.80, -5.00, "Europe/London", 4),
        ("Greenwich Obs.", "England", 51.48, 0.00, "Europe/London", 8),
        ("Mount Everest", "Nepal", 27.99, 86.93, "Asia/Kathmandu", 2),
        ("North Cape", "Norway", 71.17, 25.78, "Europe/Oslo", 7),
        ("Stonehenge", "England", 51.18, -1.83, "Europe/London", 6),
        ("Tromso", "Norway", 69.65, 18.96, "Europe/Oslo", 5),
        ("Ushuaia", "Argentina", -54.80, -68.30, "America/Argentina/Ushuaia", 1),
        ("Uluru", "Australia", -25.34, 131.04, "Australia/Darwin", 3),
    ]
    lines = [str(len(user)), ""]
    for u in sorted(user):
        lines += place(*u) + [""]
        zone_of_place.append(("User Defined.TXT", u[0], u[1], u[4]))
    write_lines(os.path.join(OUT, "Data", "User Defined.TXT"), lines)

    # The records keep their 15 and 16 lines; the zone identifiers stand
    # beside them so that older readers of the lists are not disturbed.
    write_lines(os.path.join(OUT, "Data", "Zones.TXT"), ["\t".join(z) for z in zone_of_place])

    print("%d zone lines; %d zones, %d with a rule" % (len(zone_lines), len(rules),
                                                       sum(r is not None for r in rules.values())))
    print("\n".join(summary))


if __name__ == "__main__":
    main()
