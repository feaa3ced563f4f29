# Sourced by the CLI test scripts that need a desktop secret store: starts
# gnome-keyring-daemon on the session bus of the script (a private one, from
# dbus-run-session), its login keyring unlocked without a prompt, and waits
# until it answers. Sets KEYRING to the daemon's process id (for the
# script's clean-up) and returns 0 when a secret can be stored and read
# back, else 1 (the daemon's messages are in $1).
#   . keyring_session.sh; start_keyring "$WORK/keyring.log" || ...
start_keyring() {
    command -v gnome-keyring-daemon >/dev/null 2>&1 && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
    printf 'test-keyring' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$1" 2>&1 &
    KEYRING=$!
    keyring_owned() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
    }
    i=0
    while ! keyring_owned && [ $i -lt 100 ]; do i=$((i + 1)); sleep 0.05; done
    keyring_owned && printf probe | secret-tool store --label=probe orvane-test probe 2>/dev/null &&
        [ "$(secret-tool lookup orvane-test probe 2>/dev/null)" = probe ]
}
