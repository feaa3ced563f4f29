# Sourced by the scripts that need an X display of their own (tests,
# benchmarks, the keyboard walk).
#
# own_xvfb WORK GEOMETRY [XVFB ARGUMENTS...]
# starts Xvfb on a display number the server picks and locks itself
# (-displayfd), so scripts started side by side never take the same number:
# with "the first free number" two of them could both find one free, one
# server would give up, and its script would use, and lose, the other's.
# Sets XVFB_PID and XVFB_DISPLAY (":N") once the server accepts clients; on
# failure prints the server's log and returns 1.
own_xvfb() {
    _xvfb_work=$1
    _xvfb_geometry=$2
    shift 2
    rm -f "$_xvfb_work/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "$_xvfb_geometry" -nolisten tcp "$@" \
        3>"$_xvfb_work/xvfb.display" >"$_xvfb_work/xvfb.log" 2>&1 &
    XVFB_PID=$!
    _xvfb_tries=0
    # The number is written, with a line end, when the server is ready.
    while ! grep -q '^[0-9][0-9]*$' "$_xvfb_work/xvfb.display" 2>/dev/null; do
        if [ "$_xvfb_tries" -ge 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start:" >&2
            cat "$_xvfb_work/xvfb.log" >&2
            return 1
        fi
        sleep 0.1
        _xvfb_tries=$((_xvfb_tries + 1))
    done
    XVFB_DISPLAY=":$(head -n 1 "$_xvfb_work/xvfb.display")"
}
