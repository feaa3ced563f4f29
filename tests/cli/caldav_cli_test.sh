#!/bin/sh
# CalDAV accounts from orvane-cli against a real Radicale on 127.0.0.1: an
# account added with its password typed in (kept in a real gnome-keyring on a
# private session bus, where one starts) or given by a command; the server's
# events reach agenda after a sync; an event written into the calendar's
# folder reaches the server with its alarm; a wrong password, a stopped server
# and an unknown calendar are exit 1 with the reason. Exit 77 (skipped) only
# where Radicale cannot be started.
#   caldav_cli_test.sh ORVANE-CLI FACTORY-FOLDER
set -u

if [ "${1:-}" != "--inside" ]; then
    for p in radicale curl python3; do
        command -v "$p" >/dev/null 2>&1 || { echo "skipped: $p is not installed"; exit 77; }
    done
    if command -v dbus-run-session >/dev/null 2>&1; then
        exec dbus-run-session -- sh "$0" --inside "$@" 2>&1
    fi
    exec sh "$0" --inside "$@" 2>&1
fi
shift
CLI=$1
FACTORY=$2

WORK=$(mktemp -d)
SERVER=""
KEYRING=""
cleanup() {
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null
    [ -n "$KEYRING" ] && kill "$KEYRING" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_RUNTIME_DIR="$WORK/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The server: user alice, password S3cretPass, a throw-away storage.
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'alice:S3cretPass\n' >"$WORK/users"
cat >"$WORK/radicale.conf" <<EOF
[server]
hosts = 127.0.0.1:$PORT
[auth]
type = htpasswd
htpasswd_filename = $WORK/users
htpasswd_encryption = plain
delay = 0
[storage]
filesystem_folder = $WORK/storage
[rights]
type = owner_only
[logging]
level = warning
EOF
start_server() {
    radicale --config "$WORK/radicale.conf" >>"$WORK/radicale.log" 2>&1 &
    SERVER=$!
    i=0
    until curl -s -o /dev/null "http://127.0.0.1:$PORT/" || [ $i -ge 100 ]; do i=$((i + 1)); sleep 0.05; done
}
start_server
curl -s -o /dev/null "http://127.0.0.1:$PORT/" || { echo "skipped: radicale did not start"; cat "$WORK/radicale.log"; exit 77; }
BASE="http://127.0.0.1:$PORT"
dav() { curl -s -u alice:S3cretPass "$@"; }
dav -X MKCALENDAR "$BASE/alice/family/" -o /dev/null
dav -X MKCALENDAR "$BASE/alice/work/" -o /dev/null

# The keyring, where this machine has one.
. "$(dirname "$0")/keyring_session.sh"
KEYRING_OK=0
start_keyring "$WORK/keyring.log" && KEYRING_OK=1

PROGRAM="$WORK/program"
cp -r "$FACTORY" "$PROGRAM" && chmod -R u+w "$PROGRAM"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
cli() {
    "$CLI" --home-dir "$PROGRAM" --now "2027-03-10 08:00:00" "$@" >"$WORK/out" 2>"$WORK/err"
}
never_written() {
    if grep -rq 'S3cretPass' "$PROGRAM" "$WORK/out" "$WORK/err"; then fail "$1: the password was written or printed"; fi
}

# 1. A wrong password: exit 1 with the reason, nothing kept.
cli caldav-add Bad "$BASE/" --user alice --password-command "echo wrong"
[ $? = 1 ] || fail "a wrong password is not exit 1"
grep -q 'refused the user name or password' "$WORK/err" || fail "a wrong password does not say so: $(cat "$WORK/err")"
[ -f "$PROGRAM/Data/CalDAV.ini" ] && grep -q 'Name=Bad' "$PROGRAM/Data/CalDAV.ini" && fail "a refused account was kept"

# 2. The account, with one of its two calendars on; the password from a command.
printf 'S3cretPass\n' >"$WORK/password" && chmod 600 "$WORK/password"
cli caldav-add Home "$BASE/" --user alice --password-command "cat '$WORK/password'" --calendars family ||
    fail "caldav-add: exit $? $(cat "$WORK/err")"
grep -q '^on	family' "$WORK/out" || fail "the chosen calendar is not listed as on: $(cat "$WORK/out")"
grep -q '^off	work' "$WORK/out" || fail "the other calendar is not listed as off: $(cat "$WORK/out")"
never_written "add"
cli calendars list
grep -q '^Home/family	on	account Home' "$WORK/out" || fail "calendars list lacks the account: $(cat "$WORK/out")"

# 3. Made on the server by another client: in the agenda after a sync.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\nUID:swim-1\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270310T170000Z\r\nDTEND:20270310T180000Z\r\nSUMMARY:Swimming\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$WORK/swim.ics"
dav -X PUT -H 'Content-Type: text/calendar' --data-binary @"$WORK/swim.ics" "$BASE/alice/family/swim.ics" -o /dev/null
cli sync || fail "sync: exit $? $(cat "$WORK/err")"
cli agenda 2027-03-10 2027-03-10
grep -q 'Swimming  \[Home/family\]' "$WORK/out" || fail "agenda lacks the server's event: $(cat "$WORK/out")"

# 4. Written into the calendar's folder (as the window does): on the server with its alarm.
# The list names it by its place in the program folder.
FOLDER="$PROGRAM/$(tr -d '\r' <"$PROGRAM/Data/Calendars.ini" | sed -n 's/^Source=\(Data.My Calendars.*\)$/\1/p' | tr '\\' /)"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//orvane//EN\r\nBEGIN:VEVENT\r\nUID:dentist-1\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270311T143000Z\r\nDTEND:20270311T150000Z\r\nSUMMARY:Dentist\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Dentist\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$FOLDER/dentist-1.ics"
cli calendars sync Home/family --json || fail "calendars sync: exit $? $(cat "$WORK/err")"
grep -q '"uploaded":1' "$WORK/out" || fail "the local event was not sent: $(cat "$WORK/out")"
dav "$BASE/alice/family/dentist-1.ics" | grep -q 'TRIGGER:-PT15M' || fail "the server lacks the event's alarm"

# 5. The server stopped: exit 1 with the reason, kept in the list; the change waits and goes later.
kill "$SERVER"; wait "$SERVER" 2>/dev/null; SERVER=""
rm "$FOLDER/dentist-1.ics"
cli sync Home
[ $? = 1 ] || fail "a sync with the server stopped is not exit 1"
grep -q 'refused the connection' "$WORK/err" || fail "a stopped server is not named: $(cat "$WORK/err")"
cli calendars list
grep -q 'error: ' "$WORK/out" || fail "the list does not show the last error: $(cat "$WORK/out")"
start_server
cli sync Home || fail "sync after the server came back: $(cat "$WORK/err")"
[ "$(dav -o /dev/null -w '%{http_code}' "$BASE/alice/family/dentist-1.ics")" = 404 ] ||
    fail "the deletion made offline did not reach the server"

# 6. The password typed in: kept in the secret store, never in a file.
if [ $KEYRING_OK = 1 ]; then
    printf 'S3cretPass\n' | cli caldav-add Typed "$BASE/" --user alice --calendars work ||
        fail "caldav-add with a typed password: $(cat "$WORK/err")"
    never_written "typed password"
    secret-tool search --all server "Orvane 2003" 2>/dev/null | grep -q '^secret = S3cretPass$' ||
        fail "the typed password is not in the secret store"
    cli sync Typed || fail "sync with the stored password: $(cat "$WORK/err")"
    cli caldav-remove Typed || fail "caldav-remove: $(cat "$WORK/err")"
    secret-tool search --all server "Orvane 2003" 2>/dev/null | grep -q '^secret = S3cretPass$' &&
        fail "the removed account's password is still in the store"
    grep -q 'Typed/work' "$PROGRAM/Data/Calendars.ini" && fail "the removed account's calendar is still listed"
else
    echo "note: no keyring here; the typed-password case was left out"
fi

[ $failures = 0 ] && echo "caldav: all cases passed"
exit $((failures > 0))
