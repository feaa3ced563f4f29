#!/bin/sh
# Runs a test program on a private session bus of its own, with a real
# notification server (dunst) on an Xvfb display of its own and no tray.
# Ends with 77 (skipped) when Xvfb, dbus-run-session or dunst is missing.
# The server's menu of a notice's buttons (what dunst shows when a notice
# with buttons is acted on) chooses the first line containing the text of
# $XDG_RUNTIME_DIR/menu_pick, as a user picking that button would, and keeps
# the lines it was offered in $XDG_RUNTIME_DIR/menu.log.
#   run_with_notification_server.sh PROGRAM [ARGUMENTS ...]
set -u
for tool in Xvfb dbus-run-session dbus-send dunst; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done

work=$(mktemp -d)
chmod 700 "$work"
XVFB_PID=""
finish() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
. "$(dirname "$0")/../../scripts/own_xvfb.sh"
own_xvfb "$work" 800x600x24 || exit 1
n=${XVFB_DISPLAY#:}

mkdir -p "$work/config/dunst"
cat >"$work/menu_pick.sh" <<'EOF'
#!/bin/sh
here=${0%/*}
tee -a "$here/menu.log" | grep -m 1 -F -- "$(cat "$here/menu_pick" 2>/dev/null)"
EOF
chmod 755 "$work/menu_pick.sh"
printf '[global]\n    dmenu = "%s"\n' "$work/menu_pick.sh" >"$work/config/dunst/dunstrc"

# No user configuration of dunst but its button menu, and the desktop bus
# library keeps a buffer to the end (the sanitizer build's leak check is left to the other tests).
DISPLAY=":$n" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" \
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    dbus-run-session -- sh -c '
work=$1
shift
dunst >"$work/dunst.log" 2>&1 &
dunst_pid=$!
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
        org.freedesktop.Notifications.GetServerInformation >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$dunst_pid" 2>/dev/null; then
        echo "dunst did not start:"
        cat "$work/dunst.log"
        exit 1
    fi
    sleep 0.1
done
"$@"
status=$?
kill "$dunst_pid" 2>/dev/null
exit "$status"
' sh "$work" "$@"
