#!/bin/sh
# The window's fit test under the desktops people use (WindowFitTest.RealDesktops):
# one process per platform theme, run side by side, on an offscreen platform
# with a 1366x768 and a 1920x1080 screen. GNOME's processes take their font
# and palette from the gtk3 platform theme, which needs an X display for
# GTK: an Xvfb of their own. Exit 77 (skipped) where Xvfb or the gtk3
# platform theme is missing.
set -u
BIN=$1
PLUGINS=$(dirname "$(find /usr/lib -path '*qt6/plugins/platformthemes/libqgtk3.so' 2>/dev/null | head -1)" 2>/dev/null)
command -v Xvfb >/dev/null 2>&1 || { echo "run_desktop_fits: Xvfb missing"; exit 77; }
[ -n "$PLUGINS" ] || { echo "run_desktop_fits: the gtk3 platform theme (qt6-gtk-platformtheme) is missing"; exit 77; }

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

. "$(dirname "$0")/../../scripts/own_xvfb.sh"
own_xvfb "$WORK" 1366x768x24 || exit 1
n=${XVFB_DISPLAY#:}

cat >"$WORK/screens.json" <<JSON
{ "screens": [
  { "name": "1366x768", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96 },
  { "name": "1920x1080", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96 }
] }
JSON
# GNOME's font as GTK reads it where no settings daemon runs.
mkdir -p "$WORK/gnome/gtk-3.0"
printf '[Settings]\ngtk-font-name=Cantarell 11\n' >"$WORK/gnome/gtk-3.0/settings.ini"

run() {
    name=$1
    shift
    env -u QT_SCALE_FACTOR -u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME "$@" \
        QT_QPA_PLATFORM="offscreen:configfile=$WORK/screens.json" ORVANE_FIT_DESKTOP="$name" \
        "$BIN" --gtest_filter=WindowFitTest.RealDesktops --gtest_brief=1 >"$WORK/$name.log" 2>&1
    echo $? >"$WORK/$name.rc"
}
# GTK keeps what it allocates to the end: the sanitizer build's leak check
# is left to the other processes.
GTK_ASAN="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
run gnome ASAN_OPTIONS="$GTK_ASAN" DISPLAY=":$n" XDG_CONFIG_HOME="$WORK/gnome" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita &
p1=$!
run gnome-dark ASAN_OPTIONS="$GTK_ASAN" DISPLAY=":$n" XDG_CONFIG_HOME="$WORK/gnome" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark &
p2=$!
run kde XDG_CONFIG_HOME="$WORK/other" &
p3=$!
run xfce XDG_CONFIG_HOME="$WORK/other" &
p4=$!
wait $p1 $p2 $p3 $p4

status=0
for name in gnome gnome-dark kde xfce; do
    rc=$(cat "$WORK/$name.rc" 2>/dev/null || echo 1)
    if [ "$rc" != 0 ]; then
        echo "== $name: failed ($rc)"
        cat "$WORK/$name.log"
        status=1
    else
        echo "== $name: passed"
    fi
done
exit $status
