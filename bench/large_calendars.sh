#!/bin/sh
# Large and endless subscribed calendars, measured with /usr/bin/time -v:
# a 100,000-event calendar (some 15 MB) added, listed in an agenda and shown
# for a day, and a calendar of five repeat rules no date meets (each a full
# walk of libical's iterator), beside libical's own read and walk of the same
# files (the peer). Prints wall time and peak resident memory of each.
# Targets: the five rules within the calendar's 2 s budget per command; the
# large calendar in at most 1.5 times libical's memory.
#
#   bench/large_calendars.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/make_calendars.py large "$work/large.ics"
python3 bench/make_calendars.py never "$work/never.ics"
cp -r data/home "$work/home"
cli="$build/bin/orvane-cli"
[ -x "$cli" ] || cli="$build/cli/orvane-cli"
peer="$build/bin/libical_year_peer"
[ -x "$peer" ] || peer="$build/bench/libical_year_peer"

measure() { # LABEL COMMAND...: "LABEL  wall s  peak MB"
    label=$1
    shift
    /usr/bin/time -v "$@" >"$work/out" 2>"$work/time" || true
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
    rss=$(awk -F': ' '/Maximum resident set size/ {print int($2 / 1024)}' "$work/time")
    printf '%-44s %10s  %5s MB\n' "$label" "$wall" "$rss"
}

echo "$(wc -c <"$work/large.ics") bytes, 100000 events"


measure "calendars add (100,000 events)" "$cli" --home-dir "$work/home" --now "2027-03-10 08:00:00" calendars add Large "$work/large.ics"
measure "agenda 2027-03-01..31 (100,000 events)" "$cli" --home-dir "$work/home" --now "2027-03-10 08:00:00" agenda 2027-03-01 2027-03-31
measure "day (100,000 events)" "$cli" --home-dir "$work/home" --now "2027-03-10 08:00:00" day
if [ -x "$peer" ]; then
    measure "peer: libical read + walk of 2027" "$peer" "$work/large.ics" 2027
fi
"$cli" --home-dir "$work/home" calendars remove Large >/dev/null
measure "calendars add (five rules never met)" "$cli" --home-dir "$work/home" --now "2026-01-10 08:00:00" calendars add Never "$work/never.ics"
measure "agenda 2026-01-01..2026-02-01 (never)" "$cli" --home-dir "$work/home" --now "2026-01-10 08:00:00" agenda 2026-01-01 2026-02-01
measure "day (never)" "$cli" --home-dir "$work/home" --now "2026-01-10 08:00:00" day
if [ -x "$peer" ]; then
    measure "peer: libical walk of 2026 (never)" "$peer" "$work/never.ics" 2026
fi
