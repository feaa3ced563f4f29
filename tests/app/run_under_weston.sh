#!/bin/sh
# Runs a test program on a headless weston of its own: QT_QPA_PLATFORM=wayland
# and WAYLAND_DISPLAY name it. Ends with 77 (skipped) when weston or Qt's
# Wayland platform plugin is not installed.
#   run_under_weston.sh QT_PLUGIN_DIR PROGRAM [ARGUMENTS ...]
set -u
plugins=$1
shift
if ! command -v weston >/dev/null 2>&1; then
    echo "weston is not installed: skipped"
    exit 77
fi
if [ ! -e "$plugins/platforms/libqwayland-generic.so" ]; then
    echo "Qt's Wayland platform plugin is not installed: skipped"
    exit 77
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket="orvane-test-$$"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
finish() {
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT

tries=0
while [ ! -S "$runtime/$socket" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston did not start:"
        cat "$runtime/weston.log"
        exit 1
    fi
    sleep 0.1
done

# In the sanitizer build the leak check is left to the offscreen tests: the
# compositor's client libraries (EGL, the cursor theme) keep memory to the end.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
