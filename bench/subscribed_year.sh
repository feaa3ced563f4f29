#!/bin/sh
# A year of a 5,000-event subscribed calendar (bench/make_calendars.py year)
# read and expanded by the program's own code and by libical's own expansion
# of the same file, each in a process of its own: least CPU time, peak
# resident memory and their ratios. Target: at most 1.5 times libical in both.
#
#   bench/subscribed_year.sh [BUILD_DIR] [EVENTS]
set -eu
build=$(cd "${1:-build}" && pwd)
events=${2:-5000}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target subscribed_year_bench >/dev/null
python3 bench/make_calendars.py year "$work/year.ics" "$events"
echo "$(wc -c <"$work/year.ics") bytes, $events events"
bench=$build/bin/subscribed_year_bench
[ -x "$bench" ] || bench=$build/bench/subscribed_year_bench
"$bench" "$work/year.ics" 2027
