#!/bin/sh
# The idle program's cost: starts orvane under Xvfb on a copy of the factory
# program folder (not its first run), lets it tick for SECONDS (default 60)
# and prints the CPU time it used and its resident memory.
# Targets: under 0.5 s of CPU per minute, under 80 MB resident.
#
#   bench/idle_usage.sh [BUILD_DIR] [SECONDS]
set -eu
build=${1:-build}
seconds=${2:-60}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
pid="" xvfb=""
trap 'kill "$pid" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r data/home "$work/home"
sed -i 's/^Times OV Used:.*/Times OV Used: =7/; s/^Show At Startup:.*/Show At Startup: =1/' "$work/home/OV600.INI"
. scripts/own_xvfb.sh
own_xvfb "$work" 1024x768x24 || exit 1
xvfb=$XVFB_PID
display=$XVFB_DISPLAY
DISPLAY=$display ORVANE_HOME="$work/home" XDG_CONFIG_HOME="$work/config" "$build/bin/orvane" >/dev/null 2>&1 &
pid=$!
sleep 5   # start-up and the first full refresh are not idle time
ticks=$(getconf CLK_TCK)
start=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep "$seconds"
end=$(awk '{print $14 + $15}' "/proc/$pid/stat")
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
echo "idle CPU over ${seconds} s: $(echo "scale=3; ($end - $start) / $ticks" | bc) s (target < 0.5 s per minute)"
echo "resident memory: $((rss / 1024)) MB (target < 80 MB)"
