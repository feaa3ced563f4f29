#!/bin/sh
# The idle window's resident memory beside a small Qt Widgets program's (the
# peer, bench/bare_widgets_peer.cpp), both under the same Xvfb in one run:
# orvane on a copy of the factory program folder (not its first run), its
# VmRSS after start-up, then after every page was shown once (Ctrl+PgDn
# through the seventeen pages), and its CPU time over 30 s of ticks.
# Targets: 45 MB after start, 50 MB after every page, 0.1 s of CPU a minute.
#
#   bench/idle_memory.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "idle_memory: $tool is not installed"; exit 77; }
done
peer="$build/bin/bare_widgets_peer"
[ -x "$peer" ] || peer="$build/bench/bare_widgets_peer"
[ -x "$peer" ] || { echo "idle_memory: build the peer first (cmake --build $build --target bare_widgets_peer)"; exit 2; }
work=$(mktemp -d)
pid="" xvfb="" peerpid=""
trap 'kill $pid $peerpid 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cp -r data/home "$work/home"
sed -i 's/^Times OV Used:.*/Times OV Used: =7/; s/^Show At Startup:.*/Show At Startup: =1/' "$work/home/OV600.INI"
mkdir -m 700 "$work/runtime" "$work/user"
. scripts/own_xvfb.sh
own_xvfb "$work" 1280x1024x24 || exit 1
xvfb=$XVFB_PID
export DISPLAY="$XVFB_DISPLAY" QT_QPA_PLATFORM=xcb HOME="$work/user" XDG_CONFIG_HOME="$work/user/.config" \
       XDG_DATA_HOME="$work/user/.local/share" XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY
for _ in $(seq 1 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

rss() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }

ORVANE_HOME="$work/home" "$build/bin/orvane" >"$work/orvane.log" 2>&1 &
pid=$!
sleep 6 # start-up and the first full refresh
started=$(rss "$pid")
window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
[ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
for _ in $(seq 1 17); do
    xdotool key ctrl+Next
    sleep 0.4
done
sleep 2
visited=$(rss "$pid")
ticks=$(getconf CLK_TCK)
c0=$(cpu "$pid")
sleep 30
c1=$(cpu "$pid")
kill "$pid"
pid=""

"$peer" >/dev/null 2>&1 &
peerpid=$!
sleep 4
bare=$(rss "$peerpid")
kill "$peerpid"
peerpid=""

echo "resident memory (VmRSS), MB"
echo "  orvane after start:              $started   peer $bare   ratio $(echo "scale=2; $started / $bare" | bc)   (target <= 45 MB)"
echo "  orvane after every page shown:   $visited   peer $bare   ratio $(echo "scale=2; $visited / $bare" | bc)   (target <= 50 MB)"
echo "idle CPU: $(echo "scale=3; ($c1 - $c0) * 2 / $ticks" | bc) s per minute (measured over 30 s; target 0.1 s)"
