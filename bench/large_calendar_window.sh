#!/bin/sh
# The window's start with a 100,000-event subscribed calendar, under Xvfb,
# beside its start without it (the peer): seconds until the window is
# visible, and its peak and resident memory after SECONDS (default 40), with
# a screenshot of the screen then (the calendar's occurrences are filled in
# once the worker thread has read it). Target: the window visible as soon
# with the calendar as without.
#
#   bench/large_calendar_window.sh [BUILD_DIR] [SECONDS] [SCREENSHOT.png]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-40}
shot=${3:-}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
pid=""
xvfb=""
trap 'kill $pid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
python3 bench/make_calendars.py large "$work/large.ics"
cp -r data/home "$work/home"
sed -i 's/^Times OV Used:.*/Times OV Used: =7/; s/^Show At Startup:.*/Show At Startup: =1/' "$work/home/OV600.INI"
. scripts/own_xvfb.sh
own_xvfb "$work" 1280x900x24 || exit 1
xvfb=$XVFB_PID
display=$XVFB_DISPLAY

# LABEL WAIT [SCREENSHOT]: starts the window, says when it is visible and,
# WAIT seconds later, its peak and resident memory; then closes it.
window() {
    start=$(date +%s.%N)
    DISPLAY=$display ORVANE_HOME="$work/home" XDG_CONFIG_HOME="$work/config" ORVANE_NOW="2027-03-10 10:00:00" \
        "$build/bin/orvane" >/dev/null 2>&1 &
    pid=$!
    DISPLAY=$display timeout 120 xdotool search --sync --onlyvisible --name "Orvane" >/dev/null
    visible=$(echo "$(date +%s.%N) - $start" | bc)
    sleep "$2"
    [ -n "${3:-}" ] && DISPLAY=$display import -window root "$3"
    printf '%-34s visible after %5.2f s; after %s s: peak %s MB, resident %s MB\n' "$1" "$visible" "$2" \
        "$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status")" \
        "$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
}

window "without a subscribed calendar" 5
"$build/bin/orvane-cli" --home-dir "$work/home" --now "2027-03-10 10:00:00" calendars add Large "$work/large.ics" >/dev/null
window "with 100,000 events" "$seconds" "$shot"
